#!/usr/bin/env bash
# Install quill into a throw-away library and the peers (ranger,
# randomForest, Boruta, and the packages shipping the real data sets; see
# bench/install-peers.R) into their own library (kept in BENCH_LIB between
# runs), then run the benchmark's entry points (bench/README.md says what
# each writes into bench/results/ and how long it takes): speed
# (bench/run.R), ranking quality on simulated and real data
# (bench/quality.R), rankings on the kinds of data users bring
# (bench/kinds.R: 1 and 8 threads, randomForest only up to V = 1,000 so that
# this part stays under about half an hour), selection (bench/selection.R;
# bench/selection-wide.R, -real.R, -block.R and -time.R against Boruta and
# VSURF, whose runs QUILL_BENCH_CACHE=DIR keeps for the next run), data
# beyond memory (bench/scale-inputs.R: 8 GB and 5 GB files in
# QUILL_SCALE_DIR, deleted at the end), and the screen's kernel
# (bench/native/: its floor, the whole call against ranger at four sizes,
# the memory guard's estimate beside measured peaks; about 8 minutes).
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
QUILL_KINDS_THREADS="${QUILL_KINDS_THREADS:-1,8}" QUILL_KINDS_RF_MAX_V="${QUILL_KINDS_RF_MAX_V:-1000}" \
    QUILL_KINDS_LABEL="${QUILL_KINDS_LABEL:-bench}" \
    R_LIBS="$lib:$peers${R_LIBS:+:$R_LIBS}" Rscript --no-init-file bench/kinds.R
{
    echo "# select_variables() benchmark"
    echo
    echo "Made by \`make bench\` (bench/selection.R) on $(date -u '+%Y-%m-%d %H:%M') UTC."
    echo
    R_LIBS="$lib:$peers${R_LIBS:+:$R_LIBS}" Rscript --no-init-file bench/selection.R
    for part in wide real block time; do
        echo
        R_LIBS="$lib:$peers${R_LIBS:+:$R_LIBS}" Rscript --no-init-file "bench/selection-$part.R"
    done
} | tee bench/results/selection-results.md
{
    echo "# Data beyond memory"
    echo
    echo "Made by \`make bench\` (bench/scale-inputs.R) on $(date -u '+%Y-%m-%d %H:%M') UTC."
    echo
    R_LIBS="$lib:$peers${R_LIBS:+:$R_LIBS}" Rscript --no-init-file bench/scale-inputs.R
} | tee bench/results/scale-inputs.md
threads="${QUILL_BENCH_THREADS:-8}"
{
    echo "# The screen's native kernel: its floor, the whole call, memory"
    echo
    echo "Made by \`make bench\` (bench/native/, see its README) on $(date -u '+%Y-%m-%d %H:%M') UTC."
    echo
    echo "## The screen beside its floor (bench/native/screen-floor.R)"
    echo
    R_LIBS="$lib:$peers${R_LIBS:+:$R_LIBS}" Rscript --no-init-file bench/native/screen-floor.R \
        3 50000,1000000 "1,$threads"
    echo
    echo "## The whole call against ranger (bench/native/call-speed.R)"
    echo
    R_LIBS="$lib:$peers${R_LIBS:+:$R_LIBS}" Rscript --no-init-file bench/native/call-speed.R \
        3 200x10000,200x200000,200x1000000,100x500000 "1,$threads"
    echo
    echo "## The memory guard's estimate beside measured peaks (bench/native/memory-guard.R)"
    echo
    R_LIBS="$lib:$peers${R_LIBS:+:$R_LIBS}" Rscript --no-init-file bench/native/memory-guard.R
} | tee bench/results/native-results.md
