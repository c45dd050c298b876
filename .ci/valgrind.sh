#!/usr/bin/env bash
# Run the small tour of every entry point (.ci/valgrind.R) under valgrind
# memcheck; fails unless valgrind reports "ERROR SUMMARY: 0 errors".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
command -v valgrind >/dev/null 2>&1 || {
    echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Light optimisation keeps valgrind's stack traces readable.
"$root/.ci/makevars.sh" "$work/Makevars" "-O1 -g -fno-omit-frame-pointer"
echo "== installing quill into $work/lib"
R_MAKEVARS_USER="$work/Makevars" "$root/.ci/install.sh" "$work/lib"

echo "== valgrind memcheck on .ci/valgrind.R"
cd "$root"
set +e
R_LIBS="$work/lib${R_LIBS:+:$R_LIBS}" \
    R --vanilla --no-echo \
      -d "valgrind --tool=memcheck --error-exitcode=1 --leak-check=no --track-origins=yes" \
      -f .ci/valgrind.R 2>&1 | tee "$work/log"
status=${PIPESTATUS[0]}
set -e
summary="$(grep -E 'ERROR SUMMARY:' "$work/log" | tail -n 1 || true)"
echo "valgrind: ${summary#*== }"
if [ "$status" -ne 0 ] || ! grep -q 'ERROR SUMMARY: 0 errors' <<<"$summary"; then
    echo "valgrind: FAILED (exit $status)" >&2
    exit 1
fi
grep -q '^valgrind tour: ' "$work/log" || { echo "valgrind: the tour did not finish" >&2; exit 1; }
echo "valgrind: 0 errors"
