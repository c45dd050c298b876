# Installs the forest packages the benchmark compares against, and mlbench
# for its Sonar data, into a private library, so that they never leak into
# the package's own tests.
#   Rscript bench/install-peers.R LIBDIR
args <- commandArgs(trailingOnly = TRUE)
lib <- if (length(args)) args[[1L]] else stop("usage: install-peers.R LIBDIR")
dir.create(lib, recursive = TRUE, showWarnings = FALSE)
.libPaths(c(lib, .libPaths()))
peers <- c("ranger", "randomForest", "mlbench")
have <- vapply(peers, function(p) requireNamespace(p, lib.loc = .libPaths(),
                                                   quietly = TRUE), logical(1))
todo <- peers[!have]
if (length(todo)) {
    cat("installing", paste(todo, collapse = ", "), "into", lib, "\n")
    ncpus <- max(1L, min(8L, parallel::detectCores(), na.rm = TRUE))
    install.packages(todo, lib = lib, Ncpus = ncpus, quiet = TRUE)
}
ok <- vapply(peers, function(p) requireNamespace(p, quietly = TRUE), logical(1))
for (p in peers)
    cat(sprintf("%-13s %s\n", p, if (ok[[p]]) as.character(packageVersion(p))
                                  else "NOT AVAILABLE"))
if (!all(ok)) quit(status = 1L)
