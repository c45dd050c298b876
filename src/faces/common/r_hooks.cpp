#include <R_ext/Error.h>
#include <R_ext/Print.h>
#include <R_ext/Random.h>
#include <R_ext/Utils.h>
#include "faces/common/r_hooks.h"

namespace quill {

namespace {

void checkInterrupt(void *) { R_CheckUserInterrupt(); }
void fetchRandomState(void *) { GetRNGstate(); }
void storeRandomState(void *) { PutRNGstate(); }
void printIterationLine(void *, int iteration) { Rprintf("iteration %5d \n", iteration); }
void printStableLine(void *, int count) { Rprintf("  stable variables:  %5d \n", count); }

} // namespace

RunHooks rConsoleHooks(bool printLines, bool drawsFromR)
{
    RunHooks hooks = {};
    hooks.checkInterrupt = &checkInterrupt;
    if (drawsFromR) {
        hooks.randomBegins = &fetchRandomState;
        hooks.randomEnds = &storeRandomState;
    }
    if (printLines) {
        hooks.iterationStarts = &printIterationLine;
        hooks.stableCount = &printStableLine;
    }
    return hooks;
}

void raiseFailure(const Failure &failure)
{
    switch (failure.kind) {
    case NO_BOOTSTRAP_SAMPLE:
        Rf_error("no bootstrap sample holding every class and leaving a sample out of bag "
                 "was found in %d tries",
                 failure.attempts);
    case NO_SPLITTING_TREE:
        Rf_error("no tree could split its root in %d attempts: the variables drawn never "
                 "separate the in-bag samples",
                 failure.attempts);
    case NO_SPLITTING_LIST:
        Rf_error("no tree could split its root (%d attempt%s): the variables of the lists "
                 "never separate the weighted training samples",
                 failure.attempts, failure.attempts == 1 ? "" : "s");
    default:
        Rf_error("the run failed");
    }
}

} // namespace quill
