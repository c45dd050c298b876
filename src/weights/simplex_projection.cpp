#include "quill.h"
#include "weights/simplex_projection.h"

namespace quill {

namespace {

// Clips every entry at or below zero and spreads what the clipped mass
// changed over the entries still positive. Returns whether an entry fell
// below zero, which calls for another pass.
bool clipAndRedistribute(double *values, int count)
{
    int clipped = 0;
    double positiveSum = 0.0;
    for (int i = 0; i < count; i++) {
        if (values[i] <= 0.0) {
            values[i] = 0.0;
            clipped++;
        } else {
            positiveSum += values[i];
        }
    }
    if (clipped < count) {
        double increment = (1.0 - positiveSum) / (count - clipped);
        for (int i = 0; i < count; i++)
            if (values[i] > 0.0)
                values[i] += increment;
    }
    for (int i = 0; i < count; i++)
        if (values[i] < 0.0)
            return true;
    return false;
}

} // namespace

void projectOntoSimplex(double *values, int count)
{
    if (count < 1)
        return;
    double sum = 0.0;
    for (int i = 0; i < count; i++)
        sum += values[i];
    double shift = (sum - 1.0) / count;
    for (int i = 0; i < count; i++)
        values[i] -= shift;
    // Each repetition clips at least one more entry, so this ends.
    while (clipAndRedistribute(values, count)) {
    }
}

} // namespace quill

extern "C" void simplexe(double *proba, int *varCount)
{
    quill::projectOntoSimplex(proba, *varCount);
}
