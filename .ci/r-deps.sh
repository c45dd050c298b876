#!/usr/bin/env bash
# Installs, in one go on all cores, the R packages among the arguments that
# this machine lacks, from the repositories its R is configured with
# (options(repos = ...) in an Rprofile, R_PROFILE_USER, or R's own
# defaults); stops with a message saying how to configure one when none is.
#   .ci/r-deps.sh PACKAGE...
set -euo pipefail
has_pkg() { Rscript --no-init-file -e "quit(status = if (requireNamespace('$1', quietly = TRUE)) 0 else 1)" >/dev/null 2>&1; }
missing=""
for pkg in "$@"; do
    has_pkg "$pkg" || missing="$missing $pkg"
done
[ -n "$missing" ] || exit 0
echo "== installing R packages:$missing"
Rscript -e '
    pkgs <- strsplit(commandArgs(TRUE)[1], " ")[[1]]
    pkgs <- pkgs[nzchar(pkgs)]
    repos <- getOption("repos")
    repos <- repos[!is.na(repos) & nzchar(repos) & repos != "@CRAN@"]
    if (!length(repos)) {
        message("No package repository is configured for R, so the missing ",
                "packages (", paste(pkgs, collapse = ", "), ") cannot be ",
                "installed. Set one, for example in ~/.Rprofile:\n",
                "    options(repos = c(CRAN = \"<address of a CRAN mirror>\"))\n",
                "or install those packages yourself, then run this again.")
        quit(status = 1)
    }
    install.packages(pkgs, repos = repos,
                     Ncpus = max(1L, parallel::detectCores()))' "$missing"
for pkg in $missing; do
    has_pkg "$pkg" || { echo "could not install $pkg" >&2; exit 1; }
done
