#include <chrono>
#include <cstdio>
#include <Rinternals.h>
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

// Through R's message(), so that suppressMessages() and the caller's
// handlers see the line; a handler may leave the run, as an interrupt does.
void messageLine(const char *line)
{
    SEXP call = PROTECT(Rf_lang2(Rf_install("message"), Rf_mkString(line)));
    Rf_eval(call, R_BaseEnv);
    UNPROTECT(1);
}

void messageIterationLine(void *, int iteration)
{
    char line[64];
    std::snprintf(line, sizeof line, "iteration %5d", iteration);
    messageLine(line);
}

void messageStableLine(void *, int count)
{
    char line[64];
    std::snprintf(line, sizeof line, "  stable variables:  %5d", count);
    messageLine(line);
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
    char line[96];
    std::snprintf(line, sizeof line, "iteration %d of %d, about %.0f s left", iteration,
                  iterationCount, left);
    messageLine(line);
}

} // namespace

RunHooks learnWeightsHooks(bool verbose, bool drawsFromR, ProgressReport *report)
{
    RunHooks hooks = rConsoleHooks(false, drawsFromR);
    if (verbose) {
        report->startSeconds = secondsNow();
        report->lastReportSeconds = report->startSeconds;
        hooks.context = report;
        hooks.iterationStarts = &messageIterationLine;
        hooks.stableCount = &messageStableLine;
        hooks.iterationDone = &reportIteration;
    }
    return hooks;
}

} // namespace quill
