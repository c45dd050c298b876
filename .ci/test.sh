#!/usr/bin/env bash
# Install the tree into a private library and run the whole test suite
# against the installed package.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
lib="${QUILL_LIB:-}"
if [ -z "$lib" ]; then
    lib="$(mktemp -d)"
    trap 'rm -rf "$lib"' EXIT
fi
echo "== installing quill into $lib"
"$root/.ci/install.sh" "$lib"
echo "== running tests"
cd "$root"
R_LIBS="$lib${R_LIBS:+:$R_LIBS}" Rscript --no-init-file .ci/run-tests.R tests/testthat
