#!/usr/bin/env bash
# Build quill with ThreadSanitizer and run the whole test suite with the
# runtime preloaded into R (R itself is not instrumented, and it runs on one
# thread: only the library's workers can race). R runs without its front-end
# script, which a preloaded runtime would instrument too.
# Fails on a failing test or on any ThreadSanitizer report.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

tsan="$(gcc -print-file-name=libtsan.so)"
if [ "${tsan#/}" = "$tsan" ] || [ ! -e "$tsan" ]; then
    echo "ThreadSanitizer runtime not found: $tsan (install gcc's libtsan)" >&2
    exit 1
fi

"$root/.ci/makevars.sh" "$work/Makevars" "-O1 -g -fsanitize=thread -fno-omit-frame-pointer" \
    "-fsanitize=thread"

echo "== installing a ThreadSanitizer build of quill into $work/lib"
R_MAKEVARS_USER="$work/Makevars" "$root/.ci/install.sh" "$work/lib"
so="$work/lib/quill/libs/quill.so"
if ! nm -D "$so" | grep '__tsan_' >/dev/null; then
    echo "the installed $so is not instrumented" >&2
    exit 1
fi

tests="${QUILL_TEST_DIR:-tests/testthat}"

echo "== running the threaded tests under ThreadSanitizer"
cd "$root"
# The environment that R's front-end script would set up.
eval "$(Rscript --no-init-file -e 'e <- Sys.getenv(c("R_HOME", "R_SHARE_DIR", "R_INCLUDE_DIR", "R_DOC_DIR", "LD_LIBRARY_PATH", "R_LIBS_SITE")); cat(sprintf("export %s=%s\n", names(e), shQuote(e)), sep = "")')"
set +e
QUILL_SANITIZER=1 \
TSAN_OPTIONS="halt_on_error=0 report_signal_unsafe=0 suppressions=$root/.ci/tsan.supp" \
LD_PRELOAD="$tsan" \
R_LIBS="$work/lib${R_LIBS:+:$R_LIBS}" \
    "$R_HOME/bin/exec/R" --no-echo --no-restore --no-init-file \
        --file=.ci/run-tests.R --args "$tests" 2>&1 | tee "$work/log"
status=${PIPESTATUS[0]}
set -e

if grep -qE 'WARNING: ThreadSanitizer|ThreadSanitizer:DEADLYSIGNAL|SUMMARY: ThreadSanitizer' "$work/log"; then
    echo "== ThreadSanitizer reports:" >&2
    grep -nE -A20 'WARNING: ThreadSanitizer' "$work/log" | head -n 120 >&2
    echo "tsan: FAILED (ThreadSanitizer report)" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "tsan: FAILED (test run exited with $status)" >&2
    exit "$status"
fi
echo "tsan: no ThreadSanitizer report"
