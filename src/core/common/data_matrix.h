#ifndef QUILL_DATA_MATRIX_H
#define QUILL_DATA_MATRIX_H

#include <cstddef>

namespace quill {

// Data read in place: the value of sample s, variable v (both 0-based) lies
// at values[s * sampleStride + c * variableStride], where c is v's column:
// columnOf[v], or v itself when columnOf is null. An R matrix with the
// samples in rows is read by variable (sampleStride 1, variableStride n);
// the exported routines get each sample's values together (sampleStride V,
// variableStride 1). A column map lets a run read some columns of a matrix,
// or a test matrix whose columns come in another order, without a copy.
struct DataMatrix {
    const double *values;
    std::size_t sampleStride;
    std::size_t variableStride;
    int sampleCount;
    int varCount;
    const int *columnOf;
    std::size_t columnOffset(int variable) const
    {
        std::size_t column = static_cast<std::size_t>(columnOf ? columnOf[variable] : variable);
        return column * variableStride;
    }
    double at(int sample, int variable) const
    {
        return values[static_cast<std::size_t>(sample) * sampleStride + columnOffset(variable)];
    }
    const double *sampleStart(int sample) const
    {
        return values + static_cast<std::size_t>(sample) * sampleStride;
    }
};

inline DataMatrix sampleMajor(const double *values, int varCount, int sampleCount)
{
    return DataMatrix{values, static_cast<std::size_t>(varCount), 1, sampleCount, varCount,
                      nullptr};
}

inline DataMatrix variableMajor(const double *values, int varCount, int sampleCount)
{
    return DataMatrix{values, 1, static_cast<std::size_t>(sampleCount), sampleCount, varCount,
                      nullptr};
}

} // namespace quill

#endif
