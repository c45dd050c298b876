#!/usr/bin/env bash
# Install quill into a throw-away library and the peers (ranger,
# randomForest, Boruta, and the packages shipping the real data sets; see
# bench/install-peers.R) into their own library (kept in BENCH_LIB between
# runs), then run the benchmark's entry points (bench/README.md says what
# each writes into bench/results/ and how long it takes): speed
# (bench/run.R), ranking quality on simulated and real data
# (bench/quality.R), selection (bench/selection.R, bench/selection-outer.R).
# The peers are never needed by the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
peers="${BENCH_LIB:-$HOME/.cache/quill-bench-peers}"
lib="$(mktemp -d)"
trap 'rm -rf "$lib"' EXIT
echo "== installing quill into $lib"
"$root/.ci/install.sh" "$lib"
echo "== benchmark peers in $peers"
Rscript --no-init-file "$root/bench/install-peers.R" "$peers" || \
    echo "warning: peers missing; their rows stay empty" >&2
cd "$root"
R_LIBS="$lib:$peers${R_LIBS:+:$R_LIBS}" Rscript --no-init-file bench/run.R
R_LIBS="$lib:$peers${R_LIBS:+:$R_LIBS}" Rscript --no-init-file bench/quality.R
{
    echo "# select_variables() benchmark"
    echo
    echo "Made by \`make bench\` (bench/selection.R) on $(date -u '+%Y-%m-%d %H:%M') UTC."
    echo
    R_LIBS="$lib:$peers${R_LIBS:+:$R_LIBS}" Rscript --no-init-file bench/selection.R
    echo
    echo "## Real sets: the selection's held-out error (bench/selection-outer.R)"
    echo
    R_LIBS="$lib:$peers${R_LIBS:+:$R_LIBS}" Rscript --no-init-file bench/selection-outer.R
} | tee bench/results/selection-results.md
