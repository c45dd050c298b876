#ifndef QUILL_DATA_MATRIX_H
#define QUILL_DATA_MATRIX_H

#include <cstddef>

namespace quill {

// Data read in place: the value of sample s, variable v (both 0-based) lies
// at values[s * sampleStride + v * variableStride]. An R matrix with the
// samples in rows is read by variable (sampleStride 1, variableStride n);
// the exported routines get each sample's values together (sampleStride V,
// variableStride 1).
struct DataMatrix {
    const double *values;
    std::size_t sampleStride;
    std::size_t variableStride;
    int sampleCount;
    int varCount;
    double at(int sample, int variable) const
    {
        return values[static_cast<std::size_t>(sample) * sampleStride +
                      static_cast<std::size_t>(variable) * variableStride];
    }
    const double *sampleStart(int sample) const
    {
        return values + static_cast<std::size_t>(sample) * sampleStride;
    }
};

inline DataMatrix sampleMajor(const double *values, int varCount, int sampleCount)
{
    return DataMatrix{values, static_cast<std::size_t>(varCount), 1, sampleCount, varCount};
}

inline DataMatrix variableMajor(const double *values, int varCount, int sampleCount)
{
    return DataMatrix{values, 1, static_cast<std::size_t>(sampleCount), sampleCount, varCount};
}

} // namespace quill

#endif
