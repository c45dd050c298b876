# The screen's settings on the weak sparse design of bench/scale-inputs.R
# (10,000 x 20,000 dgCMatrix, 10 % non-zeros per column, 20 informative
# columns whose non-zero values are `effect` higher in one of two equal
# classes): the default screen (out-of-bag error of grown one-variable
# trees) against a screen of Gini stumps, with the default zoom and with
# the zoom of the rule beyond two equal classes (stumps, balanced draws).
# Two equal classes keep the default, so this only measures what another
# two-class rule would gain.
#
#   bash .ci/install.sh /tmp/lib-q
#   R_LIBS=/tmp/lib-q Rscript bench/search/sparse-screen.R
#
# QUILL_SPARSE_SIZE (10000,20000), QUILL_SPARSE_EFFECT (0.3),
# QUILL_SPARSE_THREADS (5), QUILL_SPARSE_SEED (2, the seed of scale-inputs.R).

suppressPackageStartupMessages({library(quill); library(Matrix)})
size <- as.integer(strsplit(Sys.getenv("QUILL_SPARSE_SIZE", "10000,20000"), ",")[[1L]])
effect <- as.double(Sys.getenv("QUILL_SPARSE_EFFECT", "0.3"))
threads <- as.integer(Sys.getenv("QUILL_SPARSE_THREADS", "5"))
seed <- as.integer(Sys.getenv("QUILL_SPARSE_SEED", "2"))

# bench/scale-inputs.R's sparseData() and signalColumns(), with the seed
# as a setting.
signal <- as.integer(round(seq(size[2L] / 7, size[2L] - size[2L] / 11, length.out = 20L)))
sparseData <- function(n, V, signal, effect) {
    set.seed(seed)
    y <- factor(rep(c("a", "b"), length.out = n))
    per <- as.integer(n / 10)
    i <- unlist(lapply(seq_len(V), function(j) sort(sample.int(n, per))),
                use.names = FALSE) - 1L
    x <- stats::rnorm(length(i), 1)
    column <- rep(seq_len(V), each = per)
    hit <- column %in% signal
    x[hit] <- x[hit] + (as.integer(y)[i[hit] + 1L] - 1.5) * effect
    s <- methods::new("dgCMatrix", i = i, p = as.integer(c(0, cumsum(rep(per, V)))),
                      x = x, Dim = as.integer(c(n, V)),
                      Dimnames = list(NULL, sprintf("V%d", seq_len(V))))
    list(x = s, y = y)
}
d <- sparseData(size[1L], size[2L], signal, effect)
informative <- sprintf("V%d", signal)

ns <- asNamespace("quill")
packageChoice <- get("screenChoice", envir = ns)
giniStumps <- function(d, s)
    quill:::screenSettings(s$screen_listings, max_splits = 1L, score = "gini",
                           balanced_classes = s$class_prior == "balanced")
variants <- list(
    default = list(screen = NULL, args = list()),
    gini_stump_screen = list(screen = giniStumps, args = list()),
    gini_stump_screen_stump_zoom = list(screen = giniStumps,
                                        args = list(node_capacity = 3L,
                                                    class_prior = "balanced")))

for (name in names(variants)) {
    v <- variants[[name]]
    if (!is.null(v$screen))
        utils::assignInNamespace("screenChoice", v$screen, ns = "quill")
    set.seed(1)
    time <- system.time(fit <- do.call(learn_weights, c(list(d$x, d$y, threads = threads,
                                                            verbose = FALSE), v$args)))
    utils::assignInNamespace("screenChoice", packageChoice, ns = "quill")
    st <- fit$statistics
    cat(sprintf("%-30s recall %2d/20 in top 20, %2d/20 in top 100; in the zoom %2d/20; %.1f s\n",
                name, sum(informative %in% head(fit$ranking, 20)),
                sum(informative %in% head(fit$ranking, 100)),
                sum(informative %in% rownames(st)[st$stage == "weighting"]),
                time[["elapsed"]]))
}
