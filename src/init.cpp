// Registration of every routine that R reaches through .C() and .Call().
// Argument counts come from the declarations, so a registration cannot
// disagree with the routine it names.
#include <R_ext/Rdynload.h>
#include "quill.h"
#include "faces/package_entries.h"
#include "faces/common/thread_pool.h"
#include "faces/testing/test_entries.h"

namespace {

// Deduces the parameter pack from the function's pointer type, so the argument itself is never
// used. For quill_test_zeroInt(int *, int *) the pack has two types and the result is 2. An
// overloaded name would leave the deduction ambiguous and fail to compile.
template <class Result, class... Arguments>
constexpr int argumentCount(Result (*)(Arguments...))
{
    return static_cast<int>(sizeof...(Arguments));
}

// Going through void (*)(void), the generic function pointer type, keeps the
// conversion free of -Wcast-function-type warnings.
template <class Function>
DL_FUNC entryPoint(Function *function)
{
    return reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)(void)>(function));
}

} // namespace

// Name string, address and count all come from one token, so they stay in step. The final nullptr
// is the argument type list; without it R checks the count but not the vector types.
#define ENTRY(name) {#name, entryPoint(&name), argumentCount(&name), nullptr}

// R receives no table length and reads rows until the null name, so new entries must go above that
// last row.
static const R_CMethodDef cMethods[] = {
    ENTRY(proba_init),
    ENTRY(simplexe),
    ENTRY(draw_omega),
    ENTRY(quill_draw_omega),
    ENTRY(findbestsplit),
    ENTRY(buildtree),
    ENTRY(movedata),
    ENTRY(classAgregTree),
    ENTRY(classLearn),
    ENTRY(quill_test_matrixMatrix),
    ENTRY(quill_test_matrixdoubleMatrix),
    ENTRY(quill_test_fromV),
    ENTRY(quill_test_fromVdouble),
    ENTRY(quill_test_matrixCopy),
    ENTRY(quill_test_matrixPrint),
    ENTRY(quill_test_matrixdoublePrint),
    ENTRY(quill_test_zeroInt),
    ENTRY(quill_test_zeroDouble),
    ENTRY(quill_test_pack),
    ENTRY(quill_test_unpack),
    ENTRY(quill_test_makeA),
    ENTRY(quill_test_presortColumn),
    ENTRY(quill_test_philox),
    ENTRY(quill_test_tree_stream),
    ENTRY(quill_test_modA),
    ENTRY(quill_test_findbestsplit),
    ENTRY(quill_test_buildtree),
    ENTRY(quill_test_growPacked),
    ENTRY(quill_test_Xtranslate),
    ENTRY(quill_test_predictClassTree),
    ENTRY(quill_test_oobTree),
    ENTRY(quill_test_oobTreeWeight),
    ENTRY(quill_test_TestSetError),
    ENTRY(quill_test_inbagError),
    ENTRY(quill_test_classForest),
    {nullptr, nullptr, 0, nullptr}};

// A .Call() definition has no type field, hence three members instead of four.
#define CALL_ENTRY(name) {#name, entryPoint(&name), argumentCount(&name)}

static const R_CallMethodDef callMethods[] = {
    CALL_ENTRY(quill_scan_columns),
    CALL_ENTRY(quill_rank_weights),
    CALL_ENTRY(quill_learn_weights),
    CALL_ENTRY(quill_screen),
    CALL_ENTRY(quill_read_columns),
    CALL_ENTRY(quill_screen_score),
    CALL_ENTRY(quill_learn_curves),
    CALL_ENTRY(quill_forest_class),
    {nullptr, nullptr, 0}};

// R looks this function up by the library's name when it loads it; C linkage keeps the symbol
// unmangled so that it is found.
extern "C" void R_init_quill(DllInfo *dll)
{
    // The two null tables are those for .Fortran() and .External().
    R_registerRoutines(dll, cMethods, callMethods, nullptr, nullptr);
    // Turns off the search of the library's exported symbols, so a routine missing from the tables
    // is not found by name.
    R_useDynamicSymbols(dll, FALSE);
}

extern "C" void R_unload_quill(DllInfo *)
{
    // Must happen before the library is unmapped, since a thread still executing its code would
    // then crash the R process.
    quill::stopThreadPool();
}
