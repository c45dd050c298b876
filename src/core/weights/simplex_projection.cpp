#include <cmath>
#include <cstring>
#include "core/weights/simplex_projection.h"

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

void michelotProjection(double *values, int count)
{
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

bool onSimplex(const double *values, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; i++) {
        if (!(values[i] >= 0.0) || !std::isfinite(values[i]))
            return false;
        sum += values[i];
    }
    // Loose on purpose: only a projection that lost its digits is redone,
    // never one that rounding over many entries moved a little.
    return std::fabs(sum - 1.0) <= 1e-6;
}

} // namespace

void projectOntoSimplex(double *values, int count, double *saved)
{
    if (count < 1)
        return;
    std::memcpy(saved, values, static_cast<size_t>(count) * sizeof(double));
    michelotProjection(values, count);
    if (onSimplex(values, count))
        return;
    // Entries far above 1 make the shift lose every digit (1e17 comes back as
    // 0). The projection does not change when a constant is taken from every
    // entry, and an entry 1 or more below the largest projects to 0, so the
    // entries are brought near 0 first and the rest clamped to -2.
    double largest = saved[0];
    for (int i = 0; i < count; i++) {
        if (!std::isfinite(saved[i]))
            return; // no projection of non-finite input
        if (saved[i] > largest)
            largest = saved[i];
    }
    for (int i = 0; i < count; i++) {
        double relative = saved[i] - largest;
        values[i] = relative < -2.0 ? -2.0 : relative;
    }
    michelotProjection(values, count);
}

} // namespace quill
