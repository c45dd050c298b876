#include <chrono>
#include <R_ext/Print.h>
#include "faces/calls/progress_report.h"
#include "faces/common/r_hooks.h"

namespace quill {

namespace {

// A run that has taken this long reports, and then again after this long.
const double FIRST_REPORT_SECONDS = 3.0;
const double REPORT_EVERY_SECONDS = 5.0;

double secondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void reportIteration(void *context, int iteration, int iterationCount)
{
    ProgressReport &report = *static_cast<ProgressReport *>(context);
    double now = secondsNow(), elapsed = now - report.startSeconds;
    if (elapsed < FIRST_REPORT_SECONDS || iteration >= iterationCount ||
        now - report.lastReportSeconds < REPORT_EVERY_SECONDS)
        return;
    report.lastReportSeconds = now;
    double left = elapsed / iteration * (iterationCount - iteration);
    Rprintf("iteration %d of %d, about %.0f s left\n", iteration, iterationCount, left);
}

} // namespace

RunHooks learnWeightsHooks(bool verbose, bool drawsFromR, ProgressReport *report)
{
    RunHooks hooks = rConsoleHooks(verbose, drawsFromR);
    if (verbose) {
        report->startSeconds = secondsNow();
        report->lastReportSeconds = report->startSeconds;
        hooks.context = report;
        hooks.iterationDone = &reportIteration;
    }
    return hooks;
}

} // namespace quill
