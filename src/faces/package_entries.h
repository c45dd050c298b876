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

#ifdef __cplusplus
}
#endif

#endif
