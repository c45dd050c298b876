#ifndef QUILL_DRAW_WEIGHT_H
#define QUILL_DRAW_WEIGHT_H

namespace quill {

// What a bootstrap draw of a sample of a class of `size` samples (among n,
// K classes) adds to the weights the trees split by: the class frequency
// size / n, the rule of the exported routines; or, with balanced classes,
// n / (K^2 size), which gives every class the expected bag total n / K^2
// that a class of n / K samples has under the first rule (the two agree on
// equal classes).
inline double drawWeightOf(int size, int n, int K, bool balanced)
{
    if (!balanced)
        return static_cast<double>(size) / n;
    return size > 0 ? static_cast<double>(n) / (static_cast<double>(K) * K * size) : 0.0;
}

} // namespace quill

#endif
