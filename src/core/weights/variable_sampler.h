#ifndef QUILL_VARIABLE_SAMPLER_H
#define QUILL_VARIABLE_SAMPLER_H

#include "core/common/random_source.h"

namespace quill {

// The weighted draw of a tree's variable list, split into the part that
// depends only on the weights (sorting and running sums, done once while the
// weights stay fixed) and the draws themselves.
struct VariableSampler {
    double *cumProba; // running sums of the weights in descending order
    int *varOrder;    // variable at each position of that order
    int varCount;
    bool nonDecreasing; // running sums never fall: binary search is exact
};

// Fills cumProba and varOrder from proba (varCount >= 1).
void prepareSampler(VariableSampler &sampler, const double *proba);

// The position drawn by u: the first of 0..varCount-2 whose running sum is at
// least u, else the last; returns the variable found there.
int sampledVariable(const VariableSampler &sampler, double u);

// Draws count variables into omega with one uniform number each.
void drawVariables(const VariableSampler &sampler, int *omega, int count, RandomSource &random);

} // namespace quill

#endif
