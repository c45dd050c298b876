#include <R_ext/Utils.h>
#include "core/weights/variable_sampler.h"

namespace quill {

void prepareSampler(VariableSampler &sampler, const double *proba)
{
    int n = sampler.varCount;
    for (int i = 0; i < n; i++) {
        sampler.cumProba[i] = proba[i];
        sampler.varOrder[i] = i;
    }
    // R's heapsort decides the order of equal weights, and with it which
    // variable a draw yields at the uniform start.
    revsort(sampler.cumProba, sampler.varOrder, n);
    bool nonDecreasing = true;
    for (int i = 1; i < n; i++) {
        sampler.cumProba[i] = sampler.cumProba[i - 1] + sampler.cumProba[i];
        if (!(sampler.cumProba[i] >= sampler.cumProba[i - 1]))
            nonDecreasing = false;
    }
    sampler.nonDecreasing = nonDecreasing;
    sampler.scale = 1.0;
}

void prepareIndexSampler(VariableSampler &sampler, const double *proba)
{
    const int n = sampler.varCount;
    double sum = 0.0;
    for (int i = 0; i < n; i++) {
        sum += proba[i];
        sampler.cumProba[i] = sum;
        sampler.varOrder[i] = i;
    }
    sampler.nonDecreasing = true;
    sampler.scale = sum;
}

int sampledVariable(const VariableSampler &sampler, double u)
{
    int last = sampler.varCount - 1;
    const double *cum = sampler.cumProba;
    u *= sampler.scale;
    if (!sampler.nonDecreasing) {
        // Negative weights make the sums fall somewhere: keep the plain scan.
        int i = 0;
        while (i < last && !(u <= cum[i]))
            i++;
        return sampler.varOrder[i];
    }
    // First i in [0, last) with u <= cum[i]; last when there is none.
    int low = 0, high = last;
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (u <= cum[middle])
            high = middle;
        else
            low = middle + 1;
    }
    return sampler.varOrder[low];
}

void drawVariables(const VariableSampler &sampler, int *omega, int count, RandomSource &random)
{
    for (int k = 0; k < count; k++)
        omega[k] = sampledVariable(sampler, random.uniform());
}

} // namespace quill
