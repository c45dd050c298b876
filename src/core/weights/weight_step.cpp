/*
 * Adds each tree's error terms to a running gradient and moves the weights against it; the adding
 * comes first, because the step overwrites in place the weights that those terms divide by.
 */
#include "core/weights/simplex_projection.h"
#include "core/weights/weight_step.h"

namespace quill {

void addGradientTerms(double *gradient, const int *varList, int count, const double *weights,
                      double treeError, int iteration)
{
    for (int k = 0; k < count; k++) {
        int v = varList[k];
        gradient[v] += gradientTerm(treeError, weights[v], iteration);
    }
}

void takeWeightStep(double *weights, const double *gradient, int varCount, int iteration,
                    double *saved)
{
    for (int j = 0; j < varCount; j++)
        weights[j] = weights[j] - gradient[j] / (iteration + 1);
    projectOntoSimplex(weights, varCount, saved);
}

} // namespace quill
