# Installs what the benchmark compares against and measures on into a
# private library, so that none of it leaks into the package's own tests:
# the forest packages (ranger, randomForest), the selection peer (Boruta),
# and the packages that ship the real data sets (mlbench: Sonar;
# plsgenomics: Colon, leukemia, SRBCT; spls: lymphoma, prostate).
#   Rscript bench/install-peers.R LIBDIR
args <- commandArgs(trailingOnly = TRUE)
lib <- if (length(args)) args[[1L]] else stop("usage: install-peers.R LIBDIR")
dir.create(lib, recursive = TRUE, showWarnings = FALSE)
.libPaths(c(lib, .libPaths()))
peers <- c("ranger", "randomForest", "Boruta", "mlbench", "plsgenomics", "spls")
ncpus <- max(1L, min(8L, parallel::detectCores(), na.rm = TRUE))

# ranger grows its trees on missing cells from 0.17.0 on, and its impurity
# importance on them is right from 0.18.0 on (its NEWS); the data-kinds
# benchmark (bench/kinds.R) measures that, so an older one is replaced.
minimum <- c(ranger = "0.18.0")

installed <- function(p) {
    if (!requireNamespace(p, lib.loc = .libPaths(), quietly = TRUE)) return(FALSE)
    is.na(minimum[p]) || utils::packageVersion(p) >= minimum[[p]]
}

# Boruta's forest engine (fru) calls Rf_asBool, which older R headers lack.
# For that one build a user Makevars defines it from Rf_asLogical; every
# other package builds with the machine's own flags.
headersHaveAsBool <- function() {
    headers <- list.files(R.home("include"), pattern = "[.]h$",
                          full.names = TRUE, recursive = TRUE)
    any(vapply(headers, function(h) any(grepl("Rf_asBool", readLines(h,
                                        warn = FALSE), fixed = TRUE)), NA))
}

installBorutaEngine <- function() {
    if (installed("fru") || headersHaveAsBool()) return(invisible())
    makevars <- tempfile("fru-", fileext = ".mk")
    writeLines("CPPFLAGS += -D'Rf_asBool(x)=(Rf_asLogical(x)==1)'", makevars)
    old <- Sys.getenv("R_MAKEVARS_USER", unset = NA)
    Sys.setenv(R_MAKEVARS_USER = makevars)
    on.exit({
        if (is.na(old)) Sys.unsetenv("R_MAKEVARS_USER")
        else Sys.setenv(R_MAKEVARS_USER = old)
        unlink(makevars)
    })
    cat("installing fru (Boruta's forest engine) into", lib, "\n")
    install.packages("fru", lib = lib, Ncpus = ncpus, quiet = TRUE)
}

todo <- peers[!vapply(peers, installed, NA)]
if ("Boruta" %in% todo) installBorutaEngine()
if (length(todo)) {
    cat("installing", paste(todo, collapse = ", "), "into", lib, "\n")
    install.packages(todo, lib = lib, Ncpus = ncpus, quiet = TRUE)
}
ok <- vapply(peers, function(p) requireNamespace(p, quietly = TRUE), NA)
for (p in peers)
    cat(sprintf("%-13s %s\n", p, if (ok[[p]]) as.character(packageVersion(p))
                                  else "NOT AVAILABLE"))
if (!all(ok)) quit(status = 1L)
