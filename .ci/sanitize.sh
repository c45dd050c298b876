#!/usr/bin/env bash
# Build quill with AddressSanitizer and UndefinedBehaviorSanitizer and run the
# whole test suite with the sanitizer runtimes preloaded into R (R itself is
# not instrumented). Fails on a failing test or on any sanitizer report.
# Tests that cannot run under the preloaded runtime (e.g. ones that start
# further R sessions) can skip on QUILL_SANITIZER, which is set here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

asan="$(gcc -print-file-name=libasan.so)"
ubsan="$(gcc -print-file-name=libubsan.so)"
for rt in "$asan" "$ubsan"; do
    # -print-file-name echoes the bare name back when it finds nothing
    if [ "${rt#/}" = "$rt" ] || [ ! -e "$rt" ]; then
        echo "sanitizer runtime not found: $rt (install gcc's libasan/libubsan)" >&2
        exit 1
    fi
done

"$root/.ci/makevars.sh" "$work/Makevars" "-O1 -g -fsanitize=address,undefined -fno-omit-frame-pointer" \
    "-fsanitize=address,undefined"

echo "== installing an instrumented quill into $work/lib"
R_MAKEVARS_USER="$work/Makevars" "$root/.ci/install.sh" "$work/lib"
so="$work/lib/quill/libs/quill.so"
# (no grep -q on a pipe: under pipefail its early exit would fail nm)
if ! nm -D "$so" | grep '__asan_' >/dev/null; then
    echo "the installed $so is not instrumented" >&2
    exit 1
fi

echo "== running tests under ASan + UBSan"
cd "$root"
set +e
QUILL_SANITIZER=1 \
ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1:abort_on_error=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
LD_PRELOAD="$asan $ubsan" \
R_LIBS="$work/lib${R_LIBS:+:$R_LIBS}" \
    Rscript --no-init-file .ci/run-tests.R "${QUILL_TEST_DIR:-tests/testthat}" 2>&1 | tee "$work/log"
status=${PIPESTATUS[0]}
set -e

pattern='runtime error|ERROR: AddressSanitizer|AddressSanitizer:DEADLYSIGNAL|SUMMARY: (AddressSanitizer|UndefinedBehaviorSanitizer)'
if grep -qE "$pattern" "$work/log"; then
    echo "== sanitizer reports:" >&2
    grep -nE -A3 "$pattern" "$work/log" >&2
    echo "sanitize: FAILED (sanitizer report)" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "sanitize: FAILED (test run exited with $status)" >&2
    exit "$status"
fi
echo "sanitize: no sanitizer report"
