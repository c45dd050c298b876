#!/usr/bin/env bash
# R CMD build + R CMD check --as-cran on the tarball, with the incoming checks
# that need the network turned off. Fails on any ERROR or WARNING, and on any
# compiler warning for our own sources under -Wall -Wextra.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/quill"
(cd "$root" && tar --exclude=.git --exclude='*.o' --exclude='*.so' \
    --exclude='*.Rcheck' --exclude='quill_*.tar.gz' -cf - .) | tar -C "$work/quill" -xf -

base="$(R CMD config CXX17FLAGS)"
cat >"$work/Makevars" <<MAKEVARS
CFLAGS = $(R CMD config CFLAGS) -Wall -Wextra
CXXFLAGS = $(R CMD config CXXFLAGS) -Wall -Wextra
CXX11FLAGS = $base -Wall -Wextra
CXX14FLAGS = $base -Wall -Wextra
CXX17FLAGS = $base -Wall -Wextra
CXX20FLAGS = $base -Wall -Wextra
MAKEVARS

cd "$work"
echo "== R CMD build"
R CMD build --no-manual quill
tarball="$(ls quill_*.tar.gz)"

echo "== R CMD check --as-cran $tarball"
set +e
env _R_CHECK_CRAN_INCOMING_REMOTE_=false \
    _R_CHECK_CRAN_INCOMING_USE_ASPELL_=false \
    _R_CHECK_FUTURE_FILE_TIMESTAMPS_=false \
    _R_CHECK_SYSTEM_CLOCK_=false \
    _R_CHECK_URLS_=false \
    _R_CHECK_CRAN_INCOMING_CHECK_URLS_IN_PARALLEL_=false \
    R_MAKEVARS_USER="$work/Makevars" \
    R CMD check --as-cran --no-manual "$tarball"
status=$?
set -e

log="quill.Rcheck/00check.log"
failed=0
if [ ! -f "$log" ]; then
    echo "check: no check log" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "check: R CMD check exited with $status" >&2
    failed=1
fi
if grep -qE '\.\.\. (WARNING|ERROR)$|^Status: .*(WARNING|ERROR)' "$log"; then
    echo "== check found problems:" >&2
    grep -nE -A12 '\.\.\. (WARNING|ERROR)$' "$log" >&2 || true
    failed=1
fi
# Test output of a failing run, when there was one.
if ls quill.Rcheck/tests/*.Rout.fail >/dev/null 2>&1; then
    tail -n 60 quill.Rcheck/tests/*.Rout.fail >&2
    failed=1
fi

install_log="quill.Rcheck/00install.out"
# Our sources compile with paths relative to src/ (or ../inst/include);
# warnings located in R's or the system's headers (absolute paths) are not ours.
if grep -E '^[^/[:space:]][^:[:space:]]*:[0-9]+(:[0-9]+)?: warning:' "$install_log" >"$work/warnings"; then
    echo "== compiler warnings (-Wall -Wextra) in our sources:" >&2
    cat "$work/warnings" >&2
    failed=1
fi
if [ "$failed" -ne 0 ]; then
    echo "check: FAILED" >&2
    exit 1
fi
grep -E '^Status:' "$log" || true
echo "check: no ERROR, no WARNING, no compiler warning"
