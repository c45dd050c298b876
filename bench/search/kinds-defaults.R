# Defaults by class count and class balance: candidate settings of the
# screen (its trees' size and score) and of the zoom (its score, its trees'
# size, class weighting) on the data-kinds designs of bench/lib/kinds-designs.R,
# beside ranger on the same data and threads. Recall is the count of
# informative variables in the top k, as bench/kinds.R counts it.
#
# A variant is a list: `screen`, settings of the screen kernel
# (quill:::screenSettings(): max_splits, score, node_size) put in place of
# the package's choice for the call (quill:::screenChoice, swapped in the
# namespace for the variant's calls only); `args`, arguments of
# learn_weights() (score, class_weighted, node_capacity, zoom_size, ...).
#
#   bash .ci/install.sh /tmp/lib-q
#   R_LIBS=/tmp/lib-q:$HOME/.cache/quill-bench-peers Rscript bench/search/kinds-defaults.R
#
# QUILL_DEFAULTS_DESIGNS (classes3,classes5,classes8,groups6,unequal80,
# unequal90,unequal95; also classes4, classes4_srbct, classes3_lymphoma,
# classes5_unequal, defined below), QUILL_DEFAULTS_V (1000,10000), QUILL_DEFAULTS_SEEDS
# (10), QUILL_DEFAULTS_THREADS (4), QUILL_DEFAULTS_VARIANTS (all),
# QUILL_DEFAULTS_OUT (bench/results/kinds-defaults/LABEL.csv),
# QUILL_DEFAULTS_LABEL (search).

suppressPackageStartupMessages(library(quill))
listed <- function(name, default) {
    value <- Sys.getenv(name, "")
    if (nzchar(value)) strsplit(value, ",")[[1L]] else default
}
designs <- listed("QUILL_DEFAULTS_DESIGNS",
                  c("classes3", "classes5", "classes8", "groups6", "unequal80",
                    "unequal90", "unequal95"))
widths <- as.integer(listed("QUILL_DEFAULTS_V", c("1000", "10000")))
seeds <- seq_len(as.integer(Sys.getenv("QUILL_DEFAULTS_SEEDS", "10")))
threads <- as.integer(Sys.getenv("QUILL_DEFAULTS_THREADS", "4"))
label <- Sys.getenv("QUILL_DEFAULTS_LABEL", "search")
out <- Sys.getenv("QUILL_DEFAULTS_OUT",
                  file.path("bench/results/kinds-defaults", paste0(label, ".csv")))
dir.create(dirname(out), recursive = TRUE, showWarnings = FALSE)

benchDir <- local({
    file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
    if (length(file)) dirname(dirname(normalizePath(file))) else "bench"
})
kinds <- new.env()
sys.source(file.path(benchDir, "lib", "kinds-designs.R"), envir = kinds)

# Designs that bench/kinds.R lacks: four classes, equal and of the shares
# of the SRBCT set (29, 11, 18 and 25 of 83 samples), three of the
# lymphoma set's (42, 9 and 11 of 62), and five unequal classes; each
# class shifted on its own 4 variables.
sharesAgainstRest <- function(n, V, seed, shares, perClass = 4L, shift = 0.95) {
    set.seed(seed)
    y <- kinds$classLabels(n, shares)
    x <- kinds$noiseMatrix(n, V)
    own <- matrix(sample.int(V, length(shares) * perClass), perClass)
    for (k in seq_along(shares)) {
        members <- as.integer(y) == k
        for (j in own[, k]) x[members, j] <- x[members, j] + shift
    }
    list(x = x, y = y, kinds = list(own = colnames(x)[as.vector(own)]))
}
kinds$kindDesigns$classes4 <- kinds$kindDesign(
    function(n, V, seed) sharesAgainstRest(n, V, seed, rep(1, 4)),
    "4 balanced classes, one against the rest (16)")
kinds$kindDesigns$classes4_srbct <- kinds$kindDesign(
    function(n, V, seed) sharesAgainstRest(n, V, seed, c(29, 11, 18, 25)),
    "4 classes of SRBCT's shares, one against the rest (16)")
kinds$kindDesigns$classes3_lymphoma <- kinds$kindDesign(
    function(n, V, seed) sharesAgainstRest(n, V, seed, c(42, 9, 11)),
    "3 classes of the lymphoma set's shares, one against the rest (12)")
kinds$kindDesigns$classes5_unequal <- kinds$kindDesign(
    function(n, V, seed) sharesAgainstRest(n, V, seed, c(35, 25, 20, 12, 8)),
    "5 classes of 35, 25, 20, 12 and 8 % of the samples, one against the rest (20)")

screen <- function(max_splits, score, node_size = NULL)
    list(max_splits = max_splits, score = score, node_size = node_size)
variants <- list(
    default = list(),
    s3gini = list(screen = screen(3L, "gini")),
    s3gini_zgini = list(screen = screen(3L, "gini"), args = list(score = "gini")),
    s3gini_zerror = list(screen = screen(3L, "gini"), args = list(score = "error")),
    s1gini = list(screen = screen(1L, "gini")),
    s1gini_zerror = list(screen = screen(1L, "gini"), args = list(score = "error")),
    s1werr_zweighted = list(screen = screen(1L, "weighted_error"),
                            args = list(score = "error", class_weighted = TRUE)),
    s1gini_zstump = list(screen = screen(1L, "gini"),
                         args = list(score = "gini", node_capacity = 3L)),
    s3gini_z3split = list(screen = screen(3L, "gini"),
                          args = list(score = "error", node_capacity = 7L)),
    zweighted = list(args = list(score = "error", class_weighted = TRUE)),
    zweighted_k5 = list(args = list(score = "error", class_weighted = TRUE,
                                    vars_per_tree = 5L)),
    zweighted_k3 = list(args = list(score = "error", class_weighted = TRUE,
                                    vars_per_tree = 3L)),
    zweighted_stump = list(args = list(score = "error", class_weighted = TRUE,
                                       node_capacity = 3L)),
    zweighted_3split = list(args = list(score = "error", class_weighted = TRUE,
                                        node_capacity = 7L)),
    s1werr_zweighted_k5 = list(screen = screen(1L, "weighted_error"),
                               args = list(score = "error", class_weighted = TRUE,
                                           vars_per_tree = 5L)),
    s3werr_zweighted = list(screen = screen(3L, "weighted_error"),
                            args = list(score = "error", class_weighted = TRUE)),
    zweighted_2000 = list(args = list(score = "error", class_weighted = TRUE,
                                      zoom_size = 2000L)),
    s1gini_zweighted = list(screen = screen(1L, "gini"),
                            args = list(score = "error", class_weighted = TRUE)),
    bal = list(args = list(class_prior = "balanced")),
    bal_w = list(args = list(class_prior = "balanced", class_weighted = TRUE)),
    bal_s1gini = list(screen = screen(1L, "gini"), args = list(class_prior = "balanced")),
    bal_s1gini_zstump = list(screen = screen(1L, "gini"),
                             args = list(class_prior = "balanced", node_capacity = 3L)),
    bal_s3gini = list(screen = screen(3L, "gini"), args = list(class_prior = "balanced")),
    bal_zerror_w = list(args = list(class_prior = "balanced", score = "error",
                                    class_weighted = TRUE)),
    bal_2000 = list(args = list(class_prior = "balanced", zoom_size = 2000L)),
    zstump = list(args = list(node_capacity = 3L)),
    z3split = list(args = list(node_capacity = 7L)),
    zerror = list(args = list(score = "error")),
    k10 = list(args = list(vars_per_tree = 10L)),
    trees2 = list(args = list(trees = 11240L)),
    zerror_bal = list(args = list(score = "error", class_prior = "balanced")),
    zerror_3split = list(args = list(score = "error", node_capacity = 7L)),
    zerror_1000 = list(args = list(score = "error", zoom_size = 1000L)),
    zerror_bal_1000 = list(args = list(score = "error", class_prior = "balanced",
                                       zoom_size = 1000L)),
    zgini_bal = list(args = list(score = "gini", class_prior = "balanced")),
    zgini_freq = list(args = list(score = "gini", class_prior = "frequency")),
    zgrown_error_bal = list(args = list(score = "error", class_prior = "balanced",
                                        node_capacity = 399L)),
    zgrown_gini_bal = list(args = list(score = "gini", class_prior = "balanced",
                                       node_capacity = 399L)),
    z3split_bal = list(args = list(class_prior = "balanced", node_capacity = 7L)),
    blend_bal = list(args = list(class_prior = "balanced"), rerank = "blend"),
    zwerror_bal = list(args = list(score = "error", class_weighted = TRUE,
                                   class_prior = "balanced")))
variants <- variants[listed("QUILL_DEFAULTS_VARIANTS", names(variants))]

ns <- asNamespace("quill")
packageChoice <- get("screenChoice", envir = ns)
withScreen <- function(choice, expr) {
    if (is.null(choice)) return(expr)
    utils::assignInNamespace("screenChoice", function(d, s)
        do.call(quill:::screenSettings, c(list(trees = s$screen_listings,
                                               balanced_classes = s$class_prior == "balanced"),
                                          choice)),
        ns = "quill")
    on.exit(utils::assignInNamespace("screenChoice", packageChoice, ns = "quill"))
    expr
}

# A variant with `rerank = "blend"` ranks the zoomed variables by the mean
# of their ranks under the Gini and the error score of the same fit
# (blendRanking() of bench/lib/quality-methods.R).
methods <- new.env()
sys.source(file.path(benchDir, "lib", "quality-methods.R"), envir = methods)
reranked <- function(fit, how)
    if (identical(how, "blend")) methods$blendRanking(fit) else fit$ranking

rangerRanking <- function(x, y)
    names(sort(-ranger::ranger(x = x, y = y, num.trees = 500,
                               importance = "impurity", num.threads = threads,
                               verbose = FALSE)$variable.importance))

rows <- list()
for (name in designs) for (V in widths) for (seed in seeds) {
    g <- kinds$kindDesigns[[name]]$make(200L, V, seed)
    informative <- unlist(g$kinds, use.names = FALSE)
    k <- length(informative)
    run <- function(method, rank) {
        set.seed(seed)
        time <- system.time(ranking <- rank())[["elapsed"]]
        data.frame(design = name, V = V, seed = seed, method = method,
                   recall = sum(head(ranking, k) %in% informative), k = k,
                   seconds = time)
    }
    rows[[length(rows) + 1L]] <- run("ranger", function() rangerRanking(g$x, g$y))
    for (v in names(variants))
        rows[[length(rows) + 1L]] <- run(v, function() withScreen(
            variants[[v]]$screen,
            reranked(do.call(learn_weights, c(list(g$x, g$y, threads = threads,
                                                   verbose = FALSE),
                                              variants[[v]]$args)),
                     variants[[v]]$rerank)))
    message(name, " V = ", V, " seed ", seed)
}
all <- do.call(rbind, rows)
utils::write.csv(all, out, row.names = FALSE)

# Mean recall (se) per variant, the paired difference to ranger, seconds.
for (name in designs) for (V in widths) {
    d <- all[all$design == name & all$V == V, ]
    r <- d[d$method == "ranger", ]
    cat(sprintf("\n## %s, V = %d (k = %d)\n", name, V, d$k[1]))
    for (m in unique(d$method)) {
        x <- d[d$method == m, ]
        diff <- x$recall - r$recall[match(x$seed, r$seed)]
        cat(sprintf("%-18s %5.1f (%.2f)  %+5.2f (%.2f)  %6.2f s\n", m,
                    mean(x$recall), stats::sd(x$recall) / sqrt(nrow(x)),
                    mean(diff), stats::sd(diff) / sqrt(length(diff)),
                    stats::median(x$seconds)))
    }
}
