## What the views of error curves say: the score as it was passed, every
## test error with its standard error, and a forest measured on its own
## training samples named as such.

curvesFits <- local({
    fits <- NULL
    function() {
        if (is.null(fits)) {
            sim <- simulate_wide(n = 45, p = 12, informative = 3, effect = 1.5,
                                 seed = 31)
            tr <- 1:30
            set.seed(1)
            gini <- learn_weights(sim$x[tr, ], sim$y[tr], trees = 40,
                                  verbose = FALSE)
            set.seed(1)
            byWeight <- learn_weights(sim$x[tr, ], sim$y[tr], score = "weights",
                                      trees = 10, iterations = 3,
                                      verbose = FALSE)
            curves <- function(score, ...) {
                set.seed(2)
                learn_curves(sim$x[tr, ], sim$y[tr], sim$x[-tr, ], sim$y[-tr],
                             score = score, trees = 8, top_count = 6, ...)
            }
            fits <<- list(sim = sim, gini = gini, byWeight = byWeight,
                          curves = curves)
        }
        fits
    }
})

## The rows of the table under `title` in printed lines, split into fields.
printedRows <- function(lines, title) {
    at <- grep(title, lines)
    rows <- lines[seq(at + 2L, length.out = 4L)]
    strsplit(trimws(rows), " +")
}

test_that("the curves show the score that was passed, by its own values", {
    f <- curvesFits()
    score <- setNames(seq(2, 0.9, by = -0.1), colnames(f$sim$x))
    cases <- list(
        list(score = f$gini, column = "score", values = f$gini$score,
             said = "the Gini score of a quill_weights fit"),
        list(score = f$byWeight, column = "weight", values = f$byWeight$weights,
             said = "the weights of a quill_weights fit"),
        list(score = score, column = "score", values = score,
             said = "the score given"),
        list(score = f$gini$ranking, column = NULL, values = NULL,
             said = "the ranking given"))
    for (cs in cases) {
        cur <- f$curves(cs$score)
        info <- cs$said
        top <- top_variables(cur, 4)
        expect_identical(names(top), c("variable", cs$column, "rank"), info = info)
        out <- capture.output(print(cur, top = 4))
        expect_true(any(startsWith(out, paste("  ranked by", cs$said))), info = info)
        rows <- printedRows(out, "^Top 4 variables")
        expect_identical(vapply(rows, `[`, "", 2L), top$variable, info = info)
        if (!is.null(cs$column)) {
            expect_identical(top[[cs$column]], unname(cs$values[top$variable]),
                             info = info)
            expect_equal(as.numeric(vapply(rows, `[`, "", 3L)),
                         unname(cs$values[top$variable]), tolerance = 1e-3,
                         info = info)
        } else {
            expect_identical(lengths(rows), rep(2L, 4L), info = info)
        }
    }
})

test_that("every printed test error comes with its binomial standard error", {
    ## whole lines: on a narrower console they wrap (test-view-console.R)
    local_reproducible_output(width = 200)
    f <- curvesFits()
    test <- f$sim$y[-(1:30)]
    weights <- c(class1 = 1, class2 = 3)
    w <- weights[as.integer(test)]
    cases <- list(
        list(args = list(), n = length(test), what = "error"),
        list(args = list(class_weighted = TRUE, class_weights = weights),
             n = sum(w)^2 / sum(w^2), what = "class-weighted error"))
    for (cs in cases) {
        cur <- do.call(f$curves, c(list(f$gini), cs$args))
        te <- cur$test_error
        se <- function(e) sqrt(e * (1 - e) / cs$n)
        low <- which.min(te)
        want <- c(
            sprintf("  test %s after 8 trees: %.4f (binomial se %.4f, %s test samples)",
                    cs$what, te[8], se(te[8]), format(signif(cs$n, 3))),
            sprintf("  lowest test %s: %.4f (se %.4f) after %d tree%s (optimistic: a minimum)",
                    cs$what, te[low], se(te[low]), low, if (low == 1) "" else "s"),
            sprintf("  training %s after 8 trees: %.4f (on the samples the trees grew on)",
                    cs$what, cur$train_error[8]))
        for (shown in list(capture.output(print(cur)),
                           capture.output(print(summary(cur)))))
            expect_true(all(want %in% shown), info = cs$what)
    }
})

test_that("the final forest of a selection says it was measured on its training samples", {
    d <- selData(n = 30, p = 8, informative = 3, effect = 2, seed = 4)
    future::plan(future::sequential)
    set.seed(3)
    sel <- select_variables(d$x, d$y, folds = 2, repeats = 1, shadows = 0,
                            top_counts = 1:4,
                            trees = 6, iterations = 2, verbose = FALSE,
                            curve_settings = list(trees = 5))
    expect_false(is.null(sel$forest))
    forest <- sel$forest
    expect_true(forest$test_is_training)
    out <- capture.output(print(summary(forest)))
    expect_false(any(grepl("test error|Test set", out)))
    expect_true(any(startsWith(out, "  training error after 5 trees: ")))
    expect_true(any(grepl("training samples, measured as the test set too", out)))
    expect_true("Training samples, observed against forest class:" %in% out)
    texts <- pdfTexts(function() plot(forest))
    expect_true("training samples" %in% texts)
    expect_false("test" %in% texts)
    ## a forest with a test set of its own keeps both curves
    f <- curvesFits()
    expect_true(all(c("test", "training") %in%
                    pdfTexts(function() plot(f$curves(f$gini)))))
})
