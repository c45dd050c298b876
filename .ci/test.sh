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
# What the package imports and the tests use, when this machine lacks it.
"$root/.ci/r-deps.sh" future future.apply parallelly progressr testthat callr knitr markdown
echo "== installing quill into $lib"
"$root/.ci/install.sh" "$lib"
# A test that asks for far too much memory should fail with R's "cannot
# allocate" error, naming the test, rather than be killed by the kernel.
vmem_kb="${QUILL_TEST_VMEM_KB:-16777216}"
if [ "$vmem_kb" != unlimited ]; then
    current="$(ulimit -v)"
    if [ "$current" = unlimited ] || [ "$current" -gt "$vmem_kb" ]; then
        ulimit -v "$vmem_kb"
    fi
fi
echo "== running tests"
cd "$root"
R_LIBS="$lib${R_LIBS:+:$R_LIBS}" Rscript --no-init-file .ci/run-tests.R "${QUILL_TEST_DIR:-tests/testthat}"
