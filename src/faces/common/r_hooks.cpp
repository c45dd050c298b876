/*
 * Connects the core's run hooks and failure records to R. Small adapters with the hook signature
 * ignore their context pointer and forward to R's interrupt, random-state and print functions. A
 * failed run is turned into message text and leaves as an R error.
 */
#include <cstdio>
#include <Rinternals.h>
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
    // Value-initialised, so a hook that is not assigned below stays null.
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

void raiseFailure(const Failure &failure, bool showCall)
{
    // A plain stack buffer, because R's errors leave by a long jump that runs no C++ destructors;
    // snprintf cuts a longer text to 255 characters.
    char message[256];
    switch (failure.kind) {
    case NO_BOOTSTRAP_SAMPLE:
        std::snprintf(message, sizeof message,
                      "no bootstrap sample holding every class and leaving a sample out of "
                      "bag was found in %d tries",
                      failure.attempts);
        break;
    case NO_SPLITTING_TREE:
        std::snprintf(message, sizeof message,
                      "no tree could split its root in %d attempts: the variables drawn never "
                      "separate the in-bag samples",
                      failure.attempts);
        break;
    case NO_SPLITTING_LIST:
        std::snprintf(message, sizeof message,
                      "no tree could split its root (%d attempt%s): the variables of the lists "
                      "never separate the weighted training samples",
                      failure.attempts, failure.attempts == 1 ? "" : "s");
        break;
    default:
        std::snprintf(message, sizeof message, "the run failed");
    }
    if (showCall)
        Rf_error("%s", message);
    // R_NilValue in place of a call keeps the call out of the printed error.
    Rf_errorcall(R_NilValue, "%s", message);
}

} // namespace quill
