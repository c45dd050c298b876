# Pieces shared by the selection benchmark's scripts (bench/selection-*.R):
# the cache of finished runs, the peers' runs (Boruta, VSURF), the checksum
# of the installed quill, the wide designs and the stability measures.
# Sourced by the scripts; it loads nothing itself.
#
# QUILL_BENCH_CACHE=DIR keeps every finished run in DIR as an RDS file
# named by its label.  The peers' labels name the data, the seed and the
# threads they were given; quill's also hold the checksum of the installed
# package, so that a changed quill runs again while the peers' runs, which
# do not depend on it, are read back.

say <- function(...) { cat(..., "\n", sep = ""); utils::flush.console() }

benchCache <- Sys.getenv("QUILL_BENCH_CACHE")

## A run's value from the cache, or the run itself (then cached).
cached <- function(label, run) {
    file <- if (nzchar(benchCache)) file.path(benchCache, paste0(label, ".rds"))
    if (!is.null(file) && file.exists(file)) return(readRDS(file))
    value <- run()
    if (!is.null(file)) {
        dir.create(benchCache, recursive = TRUE, showWarnings = FALSE)
        saveRDS(value, file)
    }
    value
}

## The installed quill's R code and compiled code, as one checksum.
quillBuild <- function() {
    home <- find.package("quill")
    files <- c(file.path(home, "R", "quill.rdb"),
               list.files(file.path(home, "libs"), full.names = TRUE))
    sums <- tempfile()
    on.exit(unlink(sums))
    writeLines(unname(tools::md5sum(files)), sums)
    substr(unname(tools::md5sum(sums)), 1L, 12L)
}

## Boruta at its defaults, its forest on `threads` threads: the confirmed
## variables, the tentative ones and the seconds.
runBoruta <- function(x, y, seed, threads) {
    set.seed(seed)
    t <- system.time(b <- Boruta::Boruta(x, y, num.threads = threads))
    list(selected = Boruta::getSelectedAttributes(b),
         tentative = names(b$finalDecision)[b$finalDecision == "Tentative"],
         seconds = t[["elapsed"]])
}

## VSURF at its defaults on `threads` cores: its interpretation set (the
## variables with evidence) and its prediction set (the small set), and
## the seconds.  NULL when VSURF is not installed.
runVsurf <- function(x, y, seed, threads) {
    if (!requireNamespace("VSURF", quietly = TRUE)) return(NULL)
    set.seed(seed)
    t <- system.time(v <- suppressMessages(suppressWarnings(
        VSURF::VSURF(x, y, parallel = threads > 1L, ncores = threads,
                     clusterType = "FORK", verbose = FALSE))))
    vars <- colnames(x)
    list(interp = vars[v$varselect.interp], pred = vars[v$varselect.pred],
         seconds = t[["elapsed"]])
}

## Mean pairwise Jaccard index of a list of sets (two empty sets agree).
meanJaccard <- function(sets) {
    if (length(sets) < 2L) return(NA_real_)
    pairs <- utils::combn(length(sets), 2L)
    mean(apply(pairs, 2L, function(ij) {
        a <- sets[[ij[1L]]]; b <- sets[[ij[2L]]]
        u <- length(union(a, b))
        if (u == 0L) 1 else length(intersect(a, b)) / u
    }))
}

## ---- wide designs --------------------------------------------------------
## Few samples and tens of thousands of variables, as in gene expression.
## Every maker returns x (samples in rows), the labels y and the informative
## variables; a shift of `shift` means that an informative variable's
## second class lies `shift` within-class standard deviations above the
## first.

## Independent standard normal variables; `informative` of them shifted.
wideShift <- function(n, V, seed, informative = 10L, shift = 1) {
    s <- quill::simulate_wide(n = n, p = V, informative = informative,
                              effect = shift / 2, seed = seed)
    list(x = s$x, y = s$y, informative = s$informative)
}

## The same without signal: the labels drawn apart from the data.
wideNull <- function(n, V, seed) {
    d <- wideShift(n, V, seed, informative = 0L)
    set.seed(seed + 1000L)
    d$y <- factor(sample(rep_len(levels(d$y), n)))
    d
}

## Every variable in a block of `block` variables correlated `rho` (a shared
## normal part), as co-expressed genes are; `informative` variables, each
## in its own block, shifted.  Their block-mates are not shifted, so that
## they carry no signal of their own, and a noise block whose shared part
## follows the labels by chance moves all its members together.
wideBlocks <- function(n, V, seed, informative = 10L, shift = 1, block = 10L,
                       rho = 0.6) {
    set.seed(seed)
    y <- factor(sample(rep_len(c("class1", "class2"), n)))
    blocks <- ceiling(V / block)
    member <- (seq_len(V) - 1L) %/% block + 1L
    x <- sqrt(1 - rho) * matrix(stats::rnorm(n * V), n, V)
    x <- x + sqrt(rho) * matrix(stats::rnorm(n * blocks), n, blocks)[, member]
    colnames(x) <- sprintf("V%d", seq_len(V))
    picked <- sample.int(blocks, informative)
    vars <- (picked - 1L) * block + 1L + sample.int(block, informative,
                                                    replace = TRUE) - 1L
    vars <- pmin(vars, V)
    second <- as.integer(y) == 2L
    x[second, vars] <- x[second, vars] + shift
    list(x = x, y = y, informative = colnames(x)[sort(vars)])
}

## The wide designs of the benchmark by name, each a maker of (seed).
wideDesigns <- list(
    `1 sd, n=60, V=50k` = function(seed) wideShift(60L, 50000L, seed),
    `1.5 sd, n=60, V=50k` = function(seed) wideShift(60L, 50000L, seed,
                                                    shift = 1.5),
    `1 sd, n=100, V=20k` = function(seed) wideShift(100L, 20000L, seed),
    `blocks 1 sd, n=60, V=50k` = function(seed) wideBlocks(60L, 50000L, seed),
    `blocks 1.5 sd, n=60, V=50k` = function(seed)
        wideBlocks(60L, 50000L, seed, shift = 1.5),
    `2 sd, n=40, V=100k` = function(seed) wideShift(40L, 100000L, seed,
                                                   shift = 2),
    `no signal, n=60, V=50k` = function(seed) wideNull(60L, 50000L, seed))

## The label of a design in file names.
designLabel <- function(name) gsub("[^A-Za-z0-9]+", "-", name)
