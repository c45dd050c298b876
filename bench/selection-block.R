# A block of co-expressed genes without signal, added to a real set: does
# the selection bring its genes in?  The block is the 500 genes of the set
# that load most on its first principal component (they rise and fall
# together), copied and permuted over the samples with one permutation for
# all of them: the copies keep their co-expression and lose every tie with
# the classes, except a chance one that all of them share.  Ten seeds, a
# new permutation and a new selection each.  Per method: the block genes
# selected per seed (mean, total, most in one seed) and the set's own
# genes selected.
#
#   QUILL_BENCH_CACHE=DIR R_LIBS=LIB:PEERS Rscript bench/selection-block.R
#
# QUILL_BENCH_THREADS (default 6) threads per run; QUILL_BENCH_BLOCK_SET
# (default prostate) the set; QUILL_BENCH_METHODS any of quill, boruta,
# prototype (bench/search/selection-prototype.R).
suppressPackageStartupMessages({
    library(quill)
    library(future)
})
source("bench/lib/selection-common.R")
source("bench/lib/quality-sets.R")
threads <- as.integer(Sys.getenv("QUILL_BENCH_THREADS", "6"))
name <- Sys.getenv("QUILL_BENCH_BLOCK_SET", "prostate")
methods <- strsplit(Sys.getenv("QUILL_BENCH_METHODS", "quill,boruta"),
                    ",")[[1L]]
build <- quillBuild()
if ("prototype" %in% methods) {
    source("bench/search/selection-prototype.R")
    protoLabel <- substr(unname(tools::md5sum("bench/search/selection-prototype.R")),
                         1L, 8L)
}
plan(sequential)
options(quill.threads = threads)

d <- loadRealSet(name)
loading <- abs(stats::prcomp(d$x, rank. = 1L, scale. = TRUE)$rotation[, 1L])
blockGenes <- names(sort(loading, decreasing = TRUE))[1:500]
r <- stats::cor(d$x[, blockGenes])
say(sprintf("# %s + a permuted block of %d co-expressed genes (mean pairwise correlation %.2f); quill build %s, %d threads per run (machine shared)",
            name, length(blockGenes), mean(r[upper.tri(r)]), build, threads))

withBlock <- function(seed) {
    set.seed(seed)
    block <- d$x[sample.int(nrow(d$x)), blockGenes]
    colnames(block) <- paste0("block", seq_along(blockGenes))
    cbind(d$x, block)
}

rows <- list()
for (seed in 1:10) {
    x <- withBlock(seed)
    label <- sprintf("block-%s-%d", name, seed)
    picked <- list()
    if ("quill" %in% methods) {
        q <- cached(sprintf("block-quill-%s-%s", build, label), function() {
            set.seed(seed)
            sel <- suppressMessages(suppressWarnings(
                select_variables(x, d$y, keep_forest = FALSE,
                                 verbose = FALSE)))
            list(all = sel$selected,
                 small = if (!is.null(sel$predictive))
                     sel$predictive$variables)
        })
        picked$quill <- q$all
        if (!is.null(q$small)) picked$`quill predictive` <- q$small
    }
    if ("prototype" %in% methods) {
        r <- cached(sprintf("block-proto-%s-%s-%s", build, protoLabel, label),
                    function() protoSelect(x, d$y, seed, threads))
        picked$prototype <- r$selected
        picked$`prototype predictive` <- r$predictive
    }
    if ("boruta" %in% methods)
        picked$Boruta <- cached(sprintf("block-boruta-%s-t%d", label, threads),
                                function() runBoruta(x, d$y, seed,
                                                     threads))$selected
    for (m in names(picked)) {
        inBlock <- startsWith(picked[[m]], "block")
        rows[[length(rows) + 1L]] <- data.frame(seed = seed, method = m,
                                                block = sum(inBlock),
                                                own = sum(!inBlock))
    }
    say(sprintf("  seed %d: %s", seed, paste(sprintf("%s %d block / %d own",
        names(picked), vapply(picked, function(p) sum(startsWith(p, "block")), 0L),
        vapply(picked, function(p) sum(!startsWith(p, "block")), 0L)),
        collapse = ", ")))
}
all <- do.call(rbind, rows)
cat("\n## A permuted block of co-expressed genes added to", name, "\n\n")
cat("| method | block genes per seed | in all 10 seeds | most in one seed | seeds with any | own genes per seed |\n")
cat("| --- | --- | --- | --- | --- | --- |\n")
for (m in unique(all$method)) {
    g <- all[all$method == m, ]
    cat(sprintf("| %s | %.1f | %d | %d | %d | %.1f |\n", m, mean(g$block),
                sum(g$block), max(g$block), sum(g$block > 0L), mean(g$own)))
}
