#include <cmath>
#include <cstring>
#include "core/weights/simplex_projection.h"

namespace quill {

namespace {

// Michelot's finite algorithm: shift the entries so that they sum to 1,
// then repeat a clip pass (every entry at or below zero set to 0) and a
// redistribution pass (what the clipping changed spread evenly over the
// entries still positive) while an entry is below zero. Each repetition
// clips at least one more entry, so this ends.
//
// The passes are fused so that the entries are walked once per repetition:
// the next clip pass runs with the redistribution. When no entry fell below
// zero the run stops there, and that clipping has changed nothing, since the
// only entries at or below zero left are the zeros of earlier clips.
struct ClipSums {
    int clipped;
    double positiveSum;
    bool below;
};

inline double clipped(double value, ClipSums &sums)
{
    if (value <= 0.0) {
        sums.clipped++;
        return 0.0;
    }
    sums.positiveSum += value;
    return value;
}

void michelotProjection(double *values, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; i++)
        sum += values[i];
    double shift = (sum - 1.0) / count;
    ClipSums sums = {0, 0.0, false};
    for (int i = 0; i < count; i++)
        values[i] = clipped(values[i] - shift, sums);
    while (sums.clipped < count) {
        double increment = (1.0 - sums.positiveSum) / (count - sums.clipped);
        ClipSums next = {0, 0.0, false};
        for (int i = 0; i < count; i++) {
            double value = values[i];
            if (value > 0.0)
                value += increment;
            next.below = next.below || value < 0.0;
            values[i] = clipped(value, next);
        }
        if (!next.below)
            return;
        sums = next;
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
