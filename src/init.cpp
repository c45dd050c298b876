// Registration of every routine that R reaches through .C().
#include <R_ext/Rdynload.h>
#include "quill.h"

extern "C" {
void quill_draw_omega(double *, int *, int *, int *, double *, int *);
void quill_test_matrixMatrix(int *, int *, int *, int *);
void quill_test_matrixdoubleMatrix(int *, int *, int *, double *);
void quill_test_fromV(int *, int *, int *, int *, int *, int *);
void quill_test_fromVdouble(int *, int *, double *, int *, int *, double *);
void quill_test_matrixCopy(int *, int *, int *, int *);
void quill_test_matrixPrint(int *, int *, int *);
void quill_test_matrixdoublePrint(int *, int *, double *);
void quill_test_zeroInt(int *, int *);
void quill_test_zeroDouble(double *, int *);
void quill_test_pack(int *, int *, int *);
void quill_test_unpack(int *, int *);
void quill_test_makeA(double *, int *, int *, int *);
void quill_test_modA(int *, int *, int *, int *);
void quill_test_findbestsplit(int *, int *, int *, int *, int *, int *, int *, double *, int *,
                              double *, int *, int *, int *, double *, double *, double *,
                              int *);
void quill_test_buildtree(int *, int *, int *, int *, int *, int *, int *, int *, int *, int *,
                          double *, int *, int *, int *, double *, double *, int *, int *,
                          int *, int *, int *, int *, int *, int *, int *, double *, double *,
                          double *, int *, int *);
void quill_test_Xtranslate(double *, int *, int *, int *, int *, int *, int *, double *, int *,
                           int *);
void quill_test_predictClassTree(double *, int *, int *, int *, int *, double *, int *, int *,
                                 int *, int *);
void quill_test_oobTree(int *, int *, int *, int *, double *, int *);
void quill_test_oobTreeWeight(int *, int *, int *, int *, double *, int *, double *);
void quill_test_TestSetError(double *, int *, int *, int *, int *, int *, int *, double *,
                             double *, int *, double *);
void quill_test_inbagError(int *, int *, int *, int *, double *, int *, double *, int *, int *,
                           int *, double *);
void quill_test_classForest(double *, int *, int *, int *, int *, int *, int *, double *, int *,
                            int *, int *, int *, int *, int *, double *, double *, int *,
                            double *, double *, double *, double *, double *, double *, int *,
                            int *, int *, int *, int *, int *, int *, int *, int *, int *,
                            int *, int *, int *, int *, int *, double *, int *, double *, int *,
                            double *, double *, int *, int *, double *);
}

// Going through void (*)(void), the generic function pointer type, keeps the
// conversion free of -Wcast-function-type warnings.
#define ENTRY(name, count) {#name, reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)(void)>(&name)), count, nullptr}

static const R_CMethodDef cMethods[] = {
    ENTRY(proba_init, 2),
    ENTRY(simplexe, 2),
    ENTRY(draw_omega, 6),
    ENTRY(quill_draw_omega, 6),
    ENTRY(findbestsplit, 17),
    ENTRY(buildtree, 30),
    ENTRY(movedata, 11),
    ENTRY(classAgregTree, 20),
    ENTRY(classLearn, 28),
    ENTRY(quill_test_matrixMatrix, 4),
    ENTRY(quill_test_matrixdoubleMatrix, 4),
    ENTRY(quill_test_fromV, 6),
    ENTRY(quill_test_fromVdouble, 6),
    ENTRY(quill_test_matrixCopy, 4),
    ENTRY(quill_test_matrixPrint, 3),
    ENTRY(quill_test_matrixdoublePrint, 3),
    ENTRY(quill_test_zeroInt, 2),
    ENTRY(quill_test_zeroDouble, 2),
    ENTRY(quill_test_pack, 3),
    ENTRY(quill_test_unpack, 2),
    ENTRY(quill_test_makeA, 4),
    ENTRY(quill_test_modA, 4),
    ENTRY(quill_test_findbestsplit, 17),
    ENTRY(quill_test_buildtree, 30),
    ENTRY(quill_test_Xtranslate, 10),
    ENTRY(quill_test_predictClassTree, 10),
    ENTRY(quill_test_oobTree, 6),
    ENTRY(quill_test_oobTreeWeight, 7),
    ENTRY(quill_test_TestSetError, 11),
    ENTRY(quill_test_inbagError, 11),
    ENTRY(quill_test_classForest, 47),
    {nullptr, nullptr, 0, nullptr}};

extern "C" void R_init_quill(DllInfo *dll)
{
    R_registerRoutines(dll, cMethods, nullptr, nullptr, nullptr);
    R_useDynamicSymbols(dll, FALSE);
}
