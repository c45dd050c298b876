#ifndef QUILL_WEIGHT_STEP_H
#define QUILL_WEIGHT_STEP_H

namespace quill {

// The method's update of the variable weights, in one place.
//
// Every tree of iteration i adds, for each entry v of its variable list
// (a repeated entry counts again), the term
//     error / (GRADIENT_SCALE * w_v * (i + 1))
// to the gradient of v, where error is the tree's out-of-bag error and w_v
// the weight v was drawn with. The gradient is kept over the whole run.
// After the trees of iteration i, every weight moves against it with step
// size 1 / (i + 1) and the weights are projected back onto the probability
// simplex.
const double GRADIENT_SCALE = 10000.0;

inline double gradientTerm(double treeError, double weight, int iteration)
{
    return treeError / (GRADIENT_SCALE * weight * (iteration + 1));
}

void addGradientTerms(double *gradient, const int *varList, int count, const double *weights,
                      double treeError, int iteration);

// The step and the projection; saved is work space of varCount doubles.
void takeWeightStep(double *weights, const double *gradient, int varCount, int iteration,
                    double *saved);

} // namespace quill

#endif
