#ifndef QUILL_VARIABLE_SAMPLER_H
#define QUILL_VARIABLE_SAMPLER_H

#include "core/common/random_source.h"

namespace quill {

// The weighted draw of a tree's variable list, split into the part that
// depends only on the weights (sorting and running sums, done once while the
// weights stay fixed) and the draws themselves.
struct VariableSampler {
    double *cumWeights; // running sums of the weights in the sampler's order
    int *varOrder;    // variable at each position of that order
    int varCount;
    bool nonDecreasing; // running sums never fall: binary search is exact
    double scale;       // a uniform number is scaled by this before the search
};

// Fills cumWeights and varOrder from weights (varCount >= 1) in descending
// weight order, as the exported draw_omega does: R's heapsort decides the
// order of equal weights, and a uniform number above the last running sum
// yields the last variable, whatever its weight.
void prepareSampler(VariableSampler &sampler, const double *weights);

// The same draw without the sort, for runs that need not repeat the
// exported routines: running sums in variable order, and uniform numbers
// scaled to their total, so that a variable of weight 0 is never drawn
// (its gradient term would divide by 0). weights must not be negative.
void prepareIndexSampler(VariableSampler &sampler, const double *weights);

// The position drawn by u: the first of 0..varCount-2 whose running sum is at
// least u (times the scale), else the last; returns the variable found there.
int sampledVariable(const VariableSampler &sampler, double u);

// Draws count variables into varList with one uniform number each.
void drawVariables(const VariableSampler &sampler, int *varList, int count, RandomSource &random);

} // namespace quill

#endif
