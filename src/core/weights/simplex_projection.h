#ifndef QUILL_SIMPLEX_PROJECTION_H
#define QUILL_SIMPLEX_PROJECTION_H

namespace quill {

// Replaces the count entries of values by their Euclidean projection onto
// the probability simplex (Michelot's finite algorithm). saved is work space
// of count doubles, which keeps the input for the rare second attempt.
void projectOntoSimplex(double *values, int count, double *saved);

} // namespace quill

#endif
