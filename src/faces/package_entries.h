#ifndef QUILL_PACKAGE_ENTRIES_H
#define QUILL_PACKAGE_ENTRIES_H

#include <Rinternals.h>

// Entries that the package's own R functions call, beside the exported
// library routines of quill.h.
#ifdef __cplusplus
extern "C" {
#endif

// draw_omega between GetRNGstate() and PutRNGstate(), for draw_variables().
void quill_draw_omega(double *proba, int *varCount, int *omega, int *varsPerTree,
                      double *cumProba, int *varOrder);

// Columns of a matrix or another column source: the first few holding a
// value that is not finite, and whether each takes a single value.
SEXP quill_scan_columns(SEXP x);

// Some columns of a column source as a double matrix.
SEXP quill_read_columns(SEXP storage, SEXP columns);

// The scores of a screen's figures joined from its parts.
SEXP quill_screen_score(SEXP listings, SEXP errorSum, SEXP giniSum, SEXP gini);

// 1-based positions by decreasing value, ties as the procedures rank them.
SEXP quill_rank_weights(SEXP values);

// The weighting run of learn_weights() on R's matrix, read in place.
SEXP quill_learn_weights(SEXP x, SEXP labels, SEXP classCount, SEXP columns, SEXP settings);

// The screen of learn_weights(): every variable's one-variable trees, over
// blocks of the columns of a column source.
SEXP quill_screen(SEXP x, SEXP labels, SEXP classCount, SEXP columns, SEXP settings);

// The curves run for learn_curves(), on R's matrices in place.
SEXP quill_learn_curves(SEXP x, SEXP labels, SEXP xtest, SEXP testLabels, SEXP testColumns,
                        SEXP classCount, SEXP score, SEXP classPrior, SEXP voteDivisor,
                        SEXP classWeight, SEXP settings);

// The classes a learn_curves() forest of treeCount trees chooses from a
// classes x samples matrix of votes, ties broken as for its test set.
SEXP quill_forest_class(SEXP votes, SEXP treeCount, SEXP voteDivisor, SEXP streamKey);

#ifdef __cplusplus
}
#endif

#endif
