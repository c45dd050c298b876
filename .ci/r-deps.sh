#!/usr/bin/env bash
# Installs from CRAN, in one go on all cores, the R packages among the
# arguments that this machine lacks.
#   .ci/r-deps.sh PACKAGE...
set -euo pipefail
has_pkg() { Rscript --no-init-file -e "quit(status = if (requireNamespace('$1', quietly = TRUE)) 0 else 1)" >/dev/null 2>&1; }
missing=""
for pkg in "$@"; do
    has_pkg "$pkg" || missing="$missing $pkg"
done
[ -n "$missing" ] || exit 0
echo "== installing R packages:$missing"
Rscript --no-init-file -e '
    pkgs <- strsplit(commandArgs(TRUE)[1], " ")[[1]]
    pkgs <- pkgs[nzchar(pkgs)]
    repos <- getOption("repos")
    if (is.null(repos) || identical(unname(repos["CRAN"]), "@CRAN@"))
        options(repos = c(CRAN = "https://cloud.r-project.org"))
    install.packages(pkgs, Ncpus = max(1L, parallel::detectCores()))' "$missing"
for pkg in $missing; do
    has_pkg "$pkg" || { echo "could not install $pkg" >&2; exit 1; }
done
