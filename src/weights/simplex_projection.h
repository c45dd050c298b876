#ifndef QUILL_SIMPLEX_PROJECTION_H
#define QUILL_SIMPLEX_PROJECTION_H

namespace quill {

// Replaces the count entries of values by their Euclidean projection onto
// the probability simplex (Michelot's finite algorithm).
void projectOntoSimplex(double *values, int count);

} // namespace quill

#endif
