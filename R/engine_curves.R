## The internal entries of learn_curves(): forests on checked training
## data (from prepareTraining() or madeTraining()), a checked test set and
## a score lined up with the training columns.  learn_curves() and
## select_variables() both come here; neither calls the other.

## The quill_curves object of one forest.
curvesFit <- function(d, test, score, s)
    curvesResult(curvesRun(d, test, score, s), d, test, score, s)

## The test error of the whole forest for every top count in `counts`, and
## nothing else: one forest per count, on settings `a` (of askCurves()) at
## that count.
curvesErrors <- function(d, test, score, counts, a)
    vapply(counts, function(k) {
        s <- curvesSettings(d, test, atCount(a, k))
        curvesRun(d, test, score, s)$test_error[s$trees]
    }, double(1))

## Settings for a forest on the best `count` variables of the score.  A
## fixed vars_per_tree is capped at the count, since every tree would
## otherwise take the best vars_per_tree variables, more than the count
## under test.
atCount <- function(settings, count) {
    settings$top_count <- count
    if (!is.null(settings$vars_per_tree))
        settings$vars_per_tree <- min(settings$vars_per_tree, count)
    settings
}

## The native run.  It reads the settings it needs by name.  Its trees
## read only the best max(top_count, vars_per_tree) variables of the
## score: data read where they are give it those columns alone, in the
## order of the score (which then ranks them as they stand), and the
## result says which they are (`columns`).
curvesRun <- function(d, test, score, s) {
    if (!is.null(d$x) && !is.null(test$x))
        return(curvesCall(d$x, d$y, test$x, test$y, test$columns, d$K, score, s))
    top <- nativeRanking(score)[seq_len(max(s$top_count, s$vars_per_tree))]
    read <- function(m, columns) if (is.null(m$x))
        sourceColumns(m$source, columns, "the curves") else m$x[, columns, drop = FALSE]
    res <- curvesCall(read(d, top), d$y,
                      read(test, if (is.null(test$columns)) top else test$columns[top]),
                      test$y, NULL, d$K, as.double(rev(seq_along(top))), s)
    res$columns <- top
    res
}

curvesCall <- function(x, y, xtest, ytest, testColumns, K, score, s)
    .Call(quill_learn_curves, x, as.integer(y), xtest, as.integer(ytest),
          testColumns, K, score, unname(s$class_prior), unname(s$vote_divisor),
          unname(s$class_weights), c(s, sequential_rng = s$rng == "sequential"))

## The quill_curves object of a run.
curvesResult <- function(res, d, test, score, s) {
    classes <- levels(d$y)
    votes <- function(v, rows, names)
        matrix(v, nrow = rows, ncol = d$K, byrow = TRUE,
               dimnames = list(names, classes))
    asClass <- function(v) factor(classes[v], levels = classes)
    record <- treeTable(res, if (s$keep_forest) seq_len(s$trees) else s$trees,
                        s$node_capacity,
                        if (is.null(res$columns)) d$vars else d$vars[res$columns],
                        classes)
    structure(list(
        test_error = res$test_error,
        train_error = res$train_error,
        node_counts = res$node_counts,
        test_votes = votes(res$test_votes, test$n, test$rows),
        train_votes = votes(res$train_votes, d$n, d$rows),
        test_class = asClass(res$test_class),
        train_class = asClass(res$train_class),
        test_labels = test$y,
        train_labels = d$y,
        last_tree = `rownames<-`(record[record$tree == s$trees, , drop = FALSE],
                                 NULL),
        forest = if (s$keep_forest) record,
        vote_key = if (length(res$stream_key)) res$stream_key,
        score = score,
        ranking = d$vars[nativeRanking(score)],
        classes = classes,
        dims = c(samples = d$n, variables = d$p, test_samples = test$n),
        factors = fitFactors(d$factors),
        settings = s,
        call = NULL), class = "quill_curves")
}
