# Data beyond memory: learn_weights() at its defaults on a file-backed FBM
# of doubles, a byte-coded genotype FBM and a sparse matrix, and the screen
# as futures over local workers.  Every run is made in a fresh R process,
# which reports its seconds, its anonymous memory (RssAnon of
# /proc/self/status) before the call and after it (after gc()), and its
# peak resident memory during the call (VmHWM, reset before it through
# /proc/self/clear_refs; the data are read with pread(), never mapped, so
# file pages do not count).  Prints Markdown tables.
#
#   Rscript bench/scale-inputs.R
#   QUILL_BENCH_QUICK=1 Rscript bench/scale-inputs.R     (small sizes, a minute)
#
# QUILL_SCALE_PARTS picks parts, any of fbm, genotype, sparse, futures
# (default all).  QUILL_BENCH_THREADS (default 4) is the threads of every
# run but the four-worker one, which runs 4 workers of one thread.
# QUILL_SCALE_DIR is where the files go (default a folder in tempdir(); an
# 8 GB FBM needs the room: check df -h first); they are deleted at the end
# unless QUILL_SCALE_KEEP=1, and kept files of the same size are used
# again.  quill comes from the library path (R_LIBS), with bigstatsr,
# Matrix, callr, future and ranger (for the sparse part).
#
# The sizes of the full run:
#   fbm       200 x 5,000,000 doubles (8 GB), beside 200 x 1,000,000 in memory
#   genotype  5,000 x 1,000,000 bytes of genotypes 0/1/2 (5 GB), beside
#             5,000 x 50,000 doubles in memory (the same zoom of 2,000)
#   sparse    10,000 x 20,000, 10 % non-zeros, quill and ranger on the same
#             dgCMatrix
#   futures   the screen of a 200 x 1,000,000 FBM on plan(sequential), one
#             thread, and on plan(multisession, workers = 4), one thread each
suppressPackageStartupMessages({
    library(quill)
    library(bigstatsr)
})
quick <- nzchar(Sys.getenv("QUILL_BENCH_QUICK"))
threads <- as.integer(Sys.getenv("QUILL_BENCH_THREADS", "4"))
parts <- strsplit(Sys.getenv("QUILL_SCALE_PARTS", "fbm,genotype,sparse,futures"),
                  ",")[[1L]]
keep <- nzchar(Sys.getenv("QUILL_SCALE_KEEP"))
dir <- Sys.getenv("QUILL_SCALE_DIR", file.path(tempdir(), "quill-scale"))
dir.create(dir, showWarnings = FALSE, recursive = TRUE)
say <- function(...) { cat(..., "\n", sep = ""); utils::flush.console() }

sizes <- if (quick) {
    list(fbm = c(200, 100000), fbmMemory = c(200, 50000), genotype = c(1000, 20000),
         genotypeMemory = c(1000, 5000), sparse = c(2000, 4000), futures = c(200, 100000))
} else {
    list(fbm = c(200, 5e6), fbmMemory = c(200, 1e6), genotype = c(5000, 1e6),
         genotypeMemory = c(5000, 50000), sparse = c(10000, 20000), futures = c(200, 1e6))
}
informative <- 20L

## The informative columns of V: spread over the whole matrix.
signalColumns <- function(V) as.integer(round(seq(V / 7, V - V / 11, length.out = informative)))

labels <- function(n) factor(rep(c("a", "b"), length.out = n))

## Doubles: N(0, 1), the informative columns shifted by 0.6 between classes.
doubleBlock <- function(n, columns, signal, y) {
    v <- matrix(stats::rnorm(n * length(columns)), n)
    hit <- which(columns %in% signal)
    shift <- 0.6 * (2 * (as.integer(y) - 1.5))
    for (j in hit) v[, j] <- v[, j] + shift
    v
}

## Genotypes: allele frequency 0.3; the informative columns' frequency is
## 0.2 in one class and 0.4 in the other.
genotypeBlock <- function(n, columns, signal, y) {
    v <- matrix(stats::rbinom(n * length(columns), 2, 0.3), n)
    hit <- which(columns %in% signal)
    freq <- ifelse(as.integer(y) == 1L, 0.2, 0.4)
    for (j in hit) v[, j] <- stats::rbinom(n, 2, freq)
    v
}

## A file-backed matrix of `size`, written a block of columns at a time (kept
## files of the same size are used again).
makeFbm <- function(name, size, block, coded = FALSE) {
    rds <- file.path(dir, paste0(name, ".rds"))
    if (file.exists(rds)) {
        X <- big_attach(rds)
        if (X$nrow == size[1L] && X$ncol == size[2L]) return(X)
    }
    unlink(file.path(dir, paste0(name, c(".rds", ".bk"))))
    n <- size[1L]
    V <- size[2L]
    X <- if (coded) FBM.code256(n, V, code = c(0, 1, 2, rep(NA_real_, 253)),
                                backingfile = file.path(dir, name))
         else FBM(n, V, backingfile = file.path(dir, name))
    y <- labels(n)
    signal <- signalColumns(V)
    set.seed(1)
    width <- max(1L, as.integer(2.5e7 %/% n))
    for (first in seq(1, V, by = width)) {
        cols <- first:min(V, first + width - 1)
        if (coded) X[, cols] <- as.raw(genotypeBlock(n, cols, signal, y))
        else X[, cols] <- doubleBlock(n, cols, signal, y)
    }
    X$save()
    X
}

## One call in a fresh process: `setup` makes the data there (untimed),
## `run` is timed.  The child reports seconds, RssAnon before and after the
## call (MB), the peak VmHWM above the resident memory before it, and
## whatever `run` returns in `value`.
inChild <- function(setup, run, args = list()) {
    callr::r(function(setup, run, args, threads) {
        suppressPackageStartupMessages({
            library(quill)
            library(bigstatsr)
        })
        status <- function(key) {
            line <- grep(paste0("^", key, ":"), readLines("/proc/self/status"), value = TRUE)
            as.numeric(gsub("[^0-9]", "", line)) / 1024
        }
        options(quill.threads = threads)
        data <- do.call(setup, args)
        invisible(gc())
        # the peak from here on: writing 5 to clear_refs resets VmHWM
        try(writeLines("5", "/proc/self/clear_refs"), silent = TRUE)
        anon0 <- status("RssAnon")
        rss0 <- status("VmRSS")
        seconds <- system.time(value <- run(data))[["elapsed"]]
        peak <- status("VmHWM") - rss0
        invisible(gc())
        list(seconds = seconds, anon = status("RssAnon") - anon0, peak = peak,
             before = anon0, value = value)
    }, args = list(setup = setup, run = run, args = args, threads = threads),
    libpath = .libPaths(), show = FALSE)
}

## The ranking's recall: informative variables among the first 20 and 100.
recall <- function(ranking, V, names = sprintf("V%d", signalColumns(V)))
    c(top20 = sum(names %in% ranking[seq_len(20)]),
      top100 = sum(names %in% ranking[seq_len(100)]))

## The run in the child: callr sends functions without their environment,
## so what they use comes as arguments or options.
rankRun <- function(d) {
    fit <- learn_weights(d$x, d$y, threads = getOption("quill.threads"), verbose = FALSE)
    list(ranking = head(fit$ranking, 100), screened = sum(fit$statistics$stage != "left out"))
}

rows <- list()
addRow <- function(what, size, r, perVariable = TRUE, extra = "") {
    V <- size[2L]
    rows[[length(rows) + 1L]] <<- data.frame(
        run = what, n = format(size[1L], big.mark = ",", scientific = FALSE),
        V = format(V, big.mark = ",", scientific = FALSE),
        seconds = round(r$seconds, 1),
        us_per_variable = if (perVariable) round(1e6 * r$seconds / V, 2) else NA,
        rss_anon_MB = round(r$anon), peak_MB = round(r$peak), note = extra)
}

if ("fbm" %in% parts) {
    say("## fbm: ", sizes$fbm[1L], " x ", format(sizes$fbm[2L], big.mark = ",", scientific = FALSE))
    X <- makeFbm("fbm-doubles", sizes$fbm, 1L)
    file <- X$rds
    r <- inChild(function(rds, n) list(x = bigstatsr::big_attach(rds), y = factor(rep(c("a", "b"), length.out = n))),
                 rankRun, list(rds = file, n = sizes$fbm[1L]))
    hits <- recall(r$value$ranking, sizes$fbm[2L])
    addRow("FBM of doubles, file-backed", sizes$fbm, r,
           extra = sprintf("recall %d/20 in top 20, %d/20 in top 100", hits[1], hits[2]))
    m <- inChild(function(n, V, signal, make) {
        set.seed(1)
        y <- factor(rep(c("a", "b"), length.out = n))
        list(x = make(n, seq_len(V), signal, y), y = y)
    }, rankRun, list(n = sizes$fbmMemory[1L], V = sizes$fbmMemory[2L],
                     signal = signalColumns(sizes$fbmMemory[2L]), make = doubleBlock))
    hits <- recall(m$value$ranking, sizes$fbmMemory[2L])
    addRow("double matrix in memory", sizes$fbmMemory, m,
           extra = sprintf("recall %d/20 in top 20, %d/20 in top 100", hits[1], hits[2]))
    say("fbm per variable / in memory per variable: ",
        round((r$seconds / sizes$fbm[2L]) / (m$seconds / sizes$fbmMemory[2L]), 2))
    if (!keep) unlink(file.path(dir, "fbm-doubles.*"))
}

if ("genotype" %in% parts) {
    say("## genotype: ", sizes$genotype[1L], " x ", format(sizes$genotype[2L], big.mark = ",", scientific = FALSE))
    X <- makeFbm("fbm-genotypes", sizes$genotype, 1L, coded = TRUE)
    r <- inChild(function(rds, n) list(x = bigstatsr::big_attach(rds), y = factor(rep(c("a", "b"), length.out = n))),
                 rankRun, list(rds = X$rds, n = sizes$genotype[1L]))
    hits <- recall(r$value$ranking, sizes$genotype[2L])
    addRow("FBM.code256 genotypes, file-backed", sizes$genotype, r,
           extra = sprintf("recall %d/20 in top 20, %d/20 in top 100", hits[1], hits[2]))
    m <- inChild(function(n, V, signal, make) {
        set.seed(1)
        y <- factor(rep(c("a", "b"), length.out = n))
        x <- make(n, seq_len(V), signal, y)
        storage.mode(x) <- "double"
        list(x = x, y = y)
    }, rankRun, list(n = sizes$genotypeMemory[1L], V = sizes$genotypeMemory[2L],
                     signal = signalColumns(sizes$genotypeMemory[2L]), make = genotypeBlock))
    hits <- recall(m$value$ranking, sizes$genotypeMemory[2L])
    addRow("genotypes as a double matrix in memory", sizes$genotypeMemory, m,
           extra = sprintf("recall %d/20 in top 20, %d/20 in top 100", hits[1], hits[2]))
    say("genotype FBM per variable / in memory per variable: ",
        round((r$seconds / sizes$genotype[2L]) / (m$seconds / sizes$genotypeMemory[2L]), 2))
    if (!keep) unlink(file.path(dir, "fbm-genotypes.*"))
}

## A sparse matrix: in each column 10 % of the samples, at random, hold a
## value N(1, 1); in the informative columns that value is `effect` higher
## in one class than in the other.  At 10,000 samples an effect of 0.3 is
## about 4 standard errors over the 1,000 samples that hold a value, near
## the best of 20,000 columns without signal; an effect of 1 is plain.
sparseData <- function(n, V, signal, effect) {
    set.seed(2)
    y <- factor(rep(c("a", "b"), length.out = n))
    per <- as.integer(n / 10)
    i <- unlist(lapply(seq_len(V), function(j) sort(sample.int(n, per))), use.names = FALSE) - 1L
    x <- stats::rnorm(length(i), 1)
    column <- rep(seq_len(V), each = per)
    hit <- column %in% signal
    x[hit] <- x[hit] + (as.integer(y)[i[hit] + 1L] - 1.5) * effect
    s <- methods::new("dgCMatrix", i = i, p = as.integer(c(0, cumsum(rep(per, V)))), x = x,
                      Dim = as.integer(c(n, V)),
                      Dimnames = list(NULL, sprintf("V%d", seq_len(V)))) # ranger needs names
    list(x = s, y = y)
}

## QUILL_SCALE_SPARSE_EFFECTS: the effects of the sparse part (default 1
## and 0.3).
effects <- as.double(strsplit(Sys.getenv("QUILL_SCALE_SPARSE_EFFECTS", "1,0.3"), ",")[[1L]])
if ("sparse" %in% parts) for (effect in effects) {
    size <- sizes$sparse
    say("## sparse: ", size[1L], " x ", format(size[2L], big.mark = ",", scientific = FALSE),
        ", effect ", effect)
    signal <- signalColumns(size[2L])
    setup <- function(n, V, signal, effect, make) {
        suppressPackageStartupMessages(library(Matrix))
        make(n, V, signal, effect)
    }
    args <- list(n = size[1L], V = size[2L], signal = signal, effect = effect,
                 make = sparseData)
    q <- inChild(setup, rankRun, args)
    hits <- recall(q$value$ranking, size[2L])
    addRow(sprintf("dgCMatrix, effect %g, quill", effect), size, q,
           extra = sprintf("recall %d/20 in top 20, %d/20 in top 100; dense would be %s MB",
                           hits[1], hits[2], format(round(8 * prod(size) / 2^20), big.mark = ",")))
    rg <- inChild(setup, function(d) {
        fit <- ranger::ranger(x = d$x, y = d$y, num.threads = as.integer(getOption("quill.threads")),
                              importance = "impurity", seed = 1)
        imp <- fit$variable.importance
        list(ranking = names(imp)[order(-imp)][1:100])
    }, args)
    hits <- recall(rg$value$ranking, size[2L])
    addRow(sprintf("dgCMatrix, effect %g, ranger (impurity)", effect), size, rg,
           extra = sprintf("recall %d/20 in top 20, %d/20 in top 100", hits[1], hits[2]))
}

if ("futures" %in% parts) {
    size <- sizes$futures
    say("## futures: ", size[1L], " x ", format(size[2L], big.mark = ",", scientific = FALSE))
    X <- makeFbm("fbm-futures", size, 1L)
    screenRun <- function(d) {
        workers <- getOption("scale.workers")
        if (workers > 1L) future::plan(future::multisession, workers = workers)
        else future::plan(future::sequential)
        on.exit(future::plan(future::sequential))
        # the workers start and load quill before the clock: a session
        # keeps its plan
        if (workers > 1L)
            invisible(future.apply::future_lapply(seq_len(workers), function(i)
                requireNamespace("quill", quietly = TRUE), future.chunk.size = 1))
        # the checks' pass over the data runs in the calling process
        # whatever the plan, so the clock times the screen alone
        training <- quill:::prepareTraining(d$x, d$y)
        set.seed(3)
        t <- system.time(res <- quill:::screenColumns(
            training, which(!training$constant),
            quill:::screenSettings(5L, max_splits = nrow(d$x) - 1L), threads = 1L))[["elapsed"]]
        list(seconds = t, digest = sum(res$score * seq_along(res$score)),
             score = res$score[1:1000], listings = sum(res$listings))
    }
    old <- threads
    threads <- 1L
    setup <- function(rds, n, workers) {
        options(scale.workers = workers)
        list(x = bigstatsr::big_attach(rds), y = factor(rep(c("a", "b"), length.out = n)))
    }
    one <- inChild(setup, screenRun, list(rds = X$rds, n = size[1L], workers = 1L))
    four <- inChild(setup, screenRun, list(rds = X$rds, n = size[1L], workers = 4L))
    threads <- old
    same <- identical(one$value[c("digest", "score", "listings")],
                      four$value[c("digest", "score", "listings")])
    one$seconds <- one$value$seconds
    four$seconds <- four$value$seconds
    addRow("screen, plan(sequential), 1 thread", size, one)
    addRow("screen, plan(multisession, workers = 4), 1 thread each", size, four,
           extra = sprintf("identical: %s; %.2f x faster", same, one$seconds / four$seconds))
    if (!keep) unlink(file.path(dir, "fbm-futures.*"))
}

say("\n| run | n | V | seconds | us per variable | RssAnon after, MB | peak, MB | note |")
say("| --- | ---: | ---: | ---: | ---: | ---: | ---: | --- |")
for (r in rows)
    say(sprintf("| %s | %s | %s | %s | %s | %s | %s | %s |", r$run, r$n, r$V, r$seconds,
                r$us_per_variable, r$rss_anon_MB, r$peak_MB, r$note))
say(sprintf("\n%s threads (the four-worker run: 4 workers of 1); RssAnon after: the anonymous ",
            threads),
    "memory the call left above the session's before it, after gc(); peak: VmHWM above ",
    "the resident memory before the call.")
if (!keep) unlink(dir, recursive = TRUE)
