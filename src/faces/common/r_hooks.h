#ifndef QUILL_R_HOOKS_H
#define QUILL_R_HOOKS_H

#include "core/common/failure.h"
#include "core/common/run_hooks.h"

namespace quill {

// The hooks of a run on R's thread: R_CheckUserInterrupt between pieces of
// work, R's random state fetched and stored around the draws (when the run
// draws from R's generator), and, when printLines is set, the weighting
// run's progress lines on R's console.
RunHooks rConsoleHooks(bool printLines, bool drawsFromR = true);

// Stops the call with the R error that describes a failed run: with the
// call of the routine for the .C() routines, without it for the R
// functions' entries (their R function is the call a user made).
[[noreturn]] void raiseFailure(const Failure &failure, bool showCall = true);

} // namespace quill

#endif
