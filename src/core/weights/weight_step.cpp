/*
 * Collects each tree's error as gradient terms, then moves the weights against the gradient and
 * projects them back. All trees of an iteration come first, because the step overwrites the
 * weights their terms divide by.
 */
#include "core/weights/simplex_projection.h"
#include "core/weights/weight_step.h"

namespace quill {

void addGradientTerms(double *gradient, const int *omega, int count, const double *proba,
                      double treeError, int iteration)
{
    for (int k = 0; k < count; k++) {
        int v = omega[k];
        gradient[v] += gradientTerm(treeError, proba[v], iteration);
    }
}

void takeWeightStep(double *proba, const double *gradient, int varCount, int iteration,
                    double *saved)
{
    for (int j = 0; j < varCount; j++)
        proba[j] = proba[j] - gradient[j] / (iteration + 1);
    projectOntoSimplex(proba, varCount, saved);
}

} // namespace quill
