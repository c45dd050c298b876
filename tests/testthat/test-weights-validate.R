## Covers R/weights_validate.R, R/curves_validate.R, R/tree_validate.R,
## R/selection_validate.R.
## Objects changed by hand are refused where a method reads them, with a
## message naming the element, instead of looping, answering wrongly or
## failing in base R.

validateFits <- local({
    fits <- NULL
    function() {
        if (is.null(fits)) {
            sim <- simulate_wide(n = 45, p = 9, informative = 4, seed = 71)
            tr <- 1:30
            set.seed(1)
            w <- learn_weights(sim$x[tr, ], sim$y[tr], trees = 4, iterations = 2,
                               keep_all_trees = TRUE, verbose = FALSE)
            set.seed(2)
            cur <- learn_curves(sim$x[tr, ], sim$y[tr], sim$x[-tr, ], sim$y[-tr],
                                score = w, trees = 3, top_count = 6,
                                keep_forest = TRUE)
            fits <<- list(w = w, cur = cur, x = sim$x[-tr, ])
        }
        fits
    }
})

## The object with `expr` evaluated among its elements, class kept.
changed <- function(object, expr)
    structure(eval(call("within", unclass(object), substitute(expr))),
              class = class(object))

## Every case (a call, the element its message must name) refused as a
## changed object; a case's name, or its call, tells which failed.
expectMalformed <- function(cases) {
    env <- parent.frame()
    file <- tempfile(fileext = ".png")
    grDevices::png(file)
    on.exit({ grDevices::dev.off(); unlink(file) })
    labels <- names(cases) %||% character(length(cases))
    for (i in seq_along(cases))
        expect_error(capture.output(eval(cases[[i]][[1]], env)),
                     paste0("^object: its element ", cases[[i]][[2]], " .*changed after"),
                     info = if (nzchar(labels[i])) labels[i] else deparse(cases[[i]][[1]]))
}
`%||%` <- function(a, b) if (is.null(a)) b else a

## The first split node's left child pointed at the node itself.
selfLoop <- function(forest) {
    at <- which(forest$state == "split")[1L]
    forest$left[at] <- forest$node[at]
    forest
}

test_that("a changed object is refused with the element it lacks", {
    f <- validateFits()
    w <- f$w
    cur <- f$cur
    x <- f$x
    cases <- list(
        "curves forest whose child points at itself" =
            list(quote(predict(changed(cur, forest <- selfLoop(forest)), x)), "forest"),
        "weights trees whose child points at itself" =
            list(quote(predict(changed(w, trees <- selfLoop(trees)), x)), "trees"),
        "curves forest without rows" =
            list(quote(predict(changed(cur, forest <- forest[0, ]), x)), "forest"),
        "curves forest of fewer trees" =
            list(quote(predict(changed(cur, forest <- forest[forest$tree != 2, ]), x)), "forest"),
        "curves forest without a column" =
            list(quote(predict(changed(cur, forest$left <- NULL), x)), "forest"),
        "curves forest splitting on an unknown variable" =
            list(quote(predict(changed(cur, forest$split_var[1] <- "nope"), x)), "forest"),
        "weights without weights" =
            list(quote(print(changed(w, weights <- NULL))), "weights"),
        "weights with NA weights" =
            list(quote(summary(changed(w, weights[1] <- NA))), "weights"),
        "weights with a short ranking" =
            list(quote(head(changed(w, ranking <- ranking[-1]))), "ranking"),
        "weights without settings" =
            list(quote(plot(changed(w, settings <- NULL))), "settings"),
        "weights without classes" =
            list(quote(predict(changed(w, classes <- NULL), x)), "classes"),
        "weights with a reversed ranking" =
            list(quote(plot(changed(w, ranking <- rev(ranking)))), "ranking"),
        "weights with a text error" =
            list(quote(plot(changed(w, mean_oob_error <- "a"))), "mean_oob_error"),
        "weights with an infinite error" =
            list(quote(plot(changed(w, mean_oob_error[1] <- Inf))), "mean_oob_error"),
        "weights with an error short of an iteration" =
            list(quote(print(changed(w, mean_oob_error <- mean_oob_error[-1]))),
                 "mean_oob_error"),
        "weights with a text score" =
            list(quote(plot(changed(w, score <- as.character(score)))), "score"),
        "weights with an infinite score" =
            list(quote(plot(changed(w, score[1] <- Inf))), "score"),
        "weights with no score at all" =
            list(quote(plot(changed(w, score[] <- NA))), "score"),
        "curves without a score" =
            list(quote(print(changed(cur, score <- NULL))), "score"),
        "curves with a short test error" =
            list(quote(plot(changed(cur, test_error <- test_error[-1]))),
             "test_error"),
        "curves without vote divisors" =
            list(quote(predict(changed(cur, settings$vote_divisor <- NULL), x)), "settings"),
        "curves with a short test class" =
            list(quote(summary(changed(cur, test_class <- test_class[-1]))),
             "test_votes"),
        "curves with a changed vote key" =
            list(quote(predict(changed(cur, vote_key <- "a"), x)),
             "vote_key"),
        "curves with an error above 1" =
            list(quote(plot(changed(cur, train_error[1] <- 2))), "train_error"),
        "curves with an NA error" =
            list(quote(print(changed(cur, test_error[2] <- NA))), "test_error"),
        "curves with a text score" =
            list(quote(plot(changed(cur, score <- as.character(score)))), "score"),
        "curves with an NA score from a vector" =
            list(quote(print(changed(cur, { score[1] <- NA; score_type <- "numeric" }))),
                 "score"))
    expectMalformed(cases)
    ## a changed fit passed back as a score is refused by the argument's name
    sim <- simulate_wide(n = 45, p = 9, informative = 4, seed = 71)
    expect_error(learn_curves(sim$x[1:30, ], sim$y[1:30], x, sim$y[-(1:30)],
                              score = changed(w, ranking <- rev(ranking)),
                              trees = 2),
                 "^score: its element ranking must order the variables by decreasing score")
})

test_that("the objects the functions make pass their checks", {
    f <- validateFits()
    expect_identical(quill:::validateWeights(f$w), f$w)
    expect_identical(quill:::validateCurves(f$cur), f$cur)
    expect_identical(quill:::validateForest(f$cur$forest, "forest", names(f$cur$score),
                                            f$cur$classes, 3L), f$cur$forest)
    expect_identical(quill:::validateForest(f$w$trees, "trees", names(f$w$weights),
                                            f$w$classes, 4L), f$w$trees)
})

test_that("a changed selection is refused with the element it lacks", {
    sim <- simulate_wide(n = 30, p = 8, informative = 3, effect = 2, seed = 72)
    set.seed(3)
    sel <- select_variables(sim$x, sim$y, trees = 6, iterations = 2, folds = 2,
                            repeats = 1, keep_forest = FALSE)
    expect_identical(quill:::validateSelection(sel), sel)
    cases <- list(
        list(quote(print(changed(sel, cv_error <- NULL))), "cv_error"),
        list(quote(summary(changed(sel, rule <- "best"))), "top_count"),
        list(quote(as.data.frame(changed(sel, frequency <- unname(frequency)))), "frequency"),
        list(quote(print(changed(sel, selected <- c(selected, "nope")))), "selected"),
        list(quote(plot(changed(sel, weights <- NULL))), "weights"),
        list(quote(print(changed(sel, no_information <- NULL))), "no_information"),
        list(quote(print(changed(sel, decision <- decision[-1, ]))), "decision"),
        list(quote(head(changed(sel, decision$p_value <- NULL))), "decision"),
        list(quote(print(changed(sel, decision <- NULL))), "decision"),
        list(quote(predict(changed(sel, weights$ranking <- NULL), sim$x)), "ranking"))
    expectMalformed(cases)
})
