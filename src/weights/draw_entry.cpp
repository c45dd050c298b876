#include <R_ext/Random.h>
#include "quill.h"

extern "C" {

// The R-facing face of draw_omega: a draw from R must move R's random state.
void quill_draw_omega(double *proba, int *varCount, int *omega, int *varsPerTree,
                      double *cumProba, int *varOrder)
{
    GetRNGstate();
    draw_omega(proba, varCount, omega, varsPerTree, cumProba, varOrder);
    PutRNGstate();
}

} // extern "C"
