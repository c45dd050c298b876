## Covers R/engine_weights_settings.R and R/engine_curves_settings.R: the
## settings given by name to the formula methods and select_variables(),
## and the old name of check_size.

test_that("top_count still sets check_size, with a deprecation warning", {
    sim <- simulate_wide(n = 30, p = 8, informative = 2, seed = 4)
    df <- data.frame(Class = sim$y, sim$x)
    args <- list(score = "weights", trees = 6, iterations = 4, check_period = 1,
                 verbose = FALSE)
    fits <- list(
        matrix = function(...) learn_weights(sim$x, sim$y, ...),
        formula = function(...) learn_weights(Class ~ ., data = df, ...))
    for (name in names(fits)) {
        fit <- fits[[name]]
        set.seed(2)
        new <- do.call(fit, c(args, check_size = 3))
        set.seed(2)
        expect_warning(old <- do.call(fit, c(args, top_count = 3)),
                       "^top_count: is deprecated; use check_size",
                       class = "deprecatedWarning", info = name)
        new$call <- old$call <- NULL
        expect_identical(old, new, info = name)
        expect_identical(new$settings$check_size, 3L, info = name)
        expect_error(do.call(fit, c(args, top_count = 3, check_size = 3)),
                     "^top_count: is the old name of check_size", info = name)
    }
    future::plan(future::sequential)
    run <- function(...) {
        set.seed(5)
        suppressMessages(select_variables(sim$x, sim$y, folds = 2, repeats = 1,
                                          top_counts = 2, score = "weights",
                                          trees = 6, iterations = 4, ...))
    }
    new <- run(check_size = 3)
    expect_warning(old <- run(top_count = 3), "deprecated",
                   class = "deprecatedWarning")
    expect_identical(old$fold_error, new$fold_error)
    expect_identical(old$weights$weights, new$weights$weights)
})

test_that("settings given as dots are refused by name, as arguments are", {
    sim <- simulate_wide(n = 20, p = 4, informative = 1, seed = 1)
    df <- data.frame(Class = sim$y, sim$x)
    bad <- list(
        list(quote(learn_weights(Class ~ ., data = df, trees = 2, trees = 3)),
             "^trees: is given more than once"),
        list(quote(learn_weights(Class ~ ., data = df, ntree = 3)),
             "^unknown argument: ntree \\(did you mean trees\\?\\)"),
        list(quote(learn_curves(Class ~ ., df, df, 1:4, 3)),
             "^unknown argument: \\(unnamed\\)"),
        list(quote(learn_curves(Class ~ ., data = df, test_data = df,
                                score = 1:4, keep.forest = TRUE)),
             "^unknown argument: keep.forest \\(did you mean keep_forest\\?\\)"),
        list(quote(learn_curves(Class ~ ., data = df, test_data = df,
                                score = 1:4, trees = 2, trees = 2)),
             "^trees: is given more than once"),
        list(quote(learn_curves(Class ~ ., data = df, test_data = df)),
             "^score: is missing"),
        list(quote(select_variables(Class ~ ., data = df, folds = 2, folds = 3)),
             "^folds: is given more than once"))
    for (case in bad)
        expect_error(eval(case[[1]]), case[[2]], info = deparse(case[[1]]))
})

test_that("the zoom grows by the shadows' share without overflowing on millions of columns", {
    cases <- list(list(p = 12000L, shadows = 2000L, zoom = 1200L),
                  list(p = 2002000L, shadows = 2000L, zoom = 2002L))
    for (case in cases)
        expect_identical(quill:::defaultZoom(seq_len(10), case$p, "gini", case$shadows),
                         case$zoom, info = case$p)
})
