/*
 * Plain scans over the labels and the data cells that count class sizes and look for varying
 * variables and missing cells.
 */
#include "core/procedures/training_facts.h"

namespace quill {

void countClasses(const int *label, int count, int classCount, int *classSize)
{
    for (int k = 0; k < classCount; k++)
        classSize[k] = 0;
    // Labels start at 1: labels 1, 3, 3 with three classes give sizes 1, 0, 2.
    for (int i = 0; i < count; i++)
        classSize[label[i] - 1]++;
}

bool variableVaries(const DataMatrix &data, int v)
{
    // Read before the loop, so at least one sample is needed; a single one gives false.
    double first = data.at(0, v);
    for (int s = 1; s < data.sampleCount; s++)
        if (data.at(s, v) != first)
            return true;
    return false;
}

bool holdsMissing(const DataMatrix &data)
{
    // NaN alone differs from itself, which the inner loop tests; the scan ends after the first
    // column holding one.
    for (int v = 0; v < data.varCount; v++) {
        const double *column = data.values + data.columnOffset(v);
        bool missing = false;
        // Without an early exit within the column, so that the loop vectorises.
        for (int s = 0; s < data.sampleCount; s++)
            missing |= column[s * data.sampleStride] != column[s * data.sampleStride];
        if (missing)
            return true;
    }
    return false;
}

} // namespace quill
