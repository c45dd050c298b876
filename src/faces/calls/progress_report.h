#ifndef QUILL_PROGRESS_REPORT_H
#define QUILL_PROGRESS_REPORT_H

#include "core/common/run_hooks.h"

namespace quill {

// The progress of a weighting run as R messages, for runs long enough to
// wait for: beside the stability check's own lines, "iteration i of N"
// with an estimate of the time left, once a run has taken a few seconds and
// then every few seconds.
struct ProgressReport {
    double startSeconds, lastReportSeconds;
};

// The hooks of learn_weights(): R's interrupt and random-state hooks, and
// when verbose the stability check's lines and the progress report as
// messages; report is the caller's and lives as long as the run.
RunHooks learnWeightsHooks(bool verbose, bool drawsFromR, ProgressReport *report);

} // namespace quill

#endif
