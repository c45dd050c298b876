// The exported weight-vector routines: the uniform start, the projection
// onto the probability simplex and the weighted draw of a variable list.
#include <R_ext/Memory.h>
#include <R_ext/Random.h>
#include "quill.h"
#include "core/weights/simplex_projection.h"
#include "core/weights/variable_sampler.h"
#include "faces/common/r_random.h"
#include "faces/package_entries.h"

extern "C" {

void proba_init(double *proba, int *varCount)
{
    int count = *varCount;
    if (count < 1)
        return;
    double uniform = 1.0 / count;
    for (int i = 0; i < count; i++)
        proba[i] = uniform;
}

void simplexe(double *proba, int *varCount)
{
    int count = *varCount;
    if (count < 1)
        return;
    double *saved = reinterpret_cast<double *>(R_alloc(count, sizeof(double)));
    quill::projectOntoSimplex(proba, count, saved);
}

void draw_omega(double *proba, int *varCount, int *omega, int *varsPerTree, double *cumProba,
                int *varOrder)
{
    if (*varCount < 1)
        return; // no variable to draw from: nothing written, nothing drawn
    quill::VariableSampler sampler = {cumProba, varOrder, *varCount, true, 1.0};
    quill::prepareSampler(sampler, proba);
    quill::RandomSource random = quill::rUniformSource();
    quill::drawVariables(sampler, omega, *varsPerTree, random);
}

// The R-facing face of draw_omega: a draw from R must move R's random state.
void quill_draw_omega(double *proba, int *varCount, int *omega, int *varsPerTree,
                      double *cumProba, int *varOrder)
{
    GetRNGstate();
    draw_omega(proba, varCount, omega, varsPerTree, cumProba, varOrder);
    PutRNGstate();
}

} // extern "C"
