#include <R_ext/Utils.h>
#include "core/weights/variable_sampler.h"

namespace quill {

void prepareSampler(VariableSampler &sampler, const double *weights)
{
    int n = sampler.varCount;
    for (int i = 0; i < n; i++) {
        sampler.cumWeights[i] = weights[i];
        sampler.varOrder[i] = i;
    }
    // R's heapsort decides the order of equal weights, and with it which
    // variable a draw yields at the uniform start.
    revsort(sampler.cumWeights, sampler.varOrder, n);
    bool nonDecreasing = true;
    for (int i = 1; i < n; i++) {
        sampler.cumWeights[i] = sampler.cumWeights[i - 1] + sampler.cumWeights[i];
        if (!(sampler.cumWeights[i] >= sampler.cumWeights[i - 1]))
            nonDecreasing = false;
    }
    sampler.nonDecreasing = nonDecreasing;
    sampler.scale = 1.0;
}

void prepareIndexSampler(VariableSampler &sampler, const double *weights)
{
    const int n = sampler.varCount;
    double sum = 0.0;
    for (int i = 0; i < n; i++) {
        sum += weights[i];
        sampler.cumWeights[i] = sum;
        sampler.varOrder[i] = i;
    }
    sampler.nonDecreasing = true;
    sampler.scale = sum;
}

int sampledVariable(const VariableSampler &sampler, double u)
{
    int last = sampler.varCount - 1;
    const double *cum = sampler.cumWeights;
    const double unscaled = u;
    u *= sampler.scale;
    if (!sampler.nonDecreasing) {
        // Negative weights make the sums fall somewhere: keep the plain scan.
        int i = 0;
        while (i < last && !(u <= cum[i]))
            i++;
        return sampler.varOrder[i];
    }
    // First i in [0, last) with u <= cum[i]; last when there is none. The
    // sums never fall, so the test is false up to that i and true from it
    // on, and any search finds the same i. Near uniform weights it lies near
    // the uniform number's share of the positions: the search gallops out
    // from there to an interval that holds it, then halves the interval, a
    // few reads of a large sampler instead of one per halving.
    long low = 0, high = last;
    if (last > 0) {
        long guess = unscaled > 0.0 && unscaled < 1.0 ? static_cast<long>(unscaled * last) : 0;
        guess = guess > last - 1 ? last - 1 : guess;
        if (u <= cum[guess]) {
            high = guess;
            for (long step = 1; high - step >= low; step *= 2) {
                if (!(u <= cum[high - step])) {
                    low = high - step + 1;
                    break;
                }
                high -= step;
            }
        } else {
            low = guess + 1;
            for (long step = 1; low + step - 1 < high; step *= 2) {
                if (u <= cum[low + step - 1]) {
                    high = low + step - 1;
                    break;
                }
                low += step;
            }
        }
    }
    while (low < high) {
        long middle = low + (high - low) / 2;
        if (u <= cum[middle])
            high = middle;
        else
            low = middle + 1;
    }
    return sampler.varOrder[low];
}

void drawVariables(const VariableSampler &sampler, int *varList, int count, RandomSource &random)
{
    for (int k = 0; k < count; k++)
        varList[k] = sampledVariable(sampler, random.uniform());
}

} // namespace quill
