## Covers R/input_checks.R, R/input_training.R, R/engine_weights_settings.R,
## R/engine_curves_settings.R, R/data_simulate.R.
## Every input check of the R layer stops with a message naming the argument.

inputData <- function() {
    sim <- simulate_wide(n = 20, p = 6, informative = 2, seed = 3)
    list(x = sim$x, y = sim$y, xt = sim$x[1:5, ], yt = sim$y[1:5],
         df = data.frame(Class = sim$y, sim$x))
}

test_that("learn_weights refuses bad input", {
    d <- inputData()
    x <- d$x; y <- d$y
    xinf <- x; xinf[2, 4] <- -Inf
    dfdate <- as.data.frame(x); dfdate$V2 <- Sys.Date() + 1:20
    const <- matrix(1, 20, 6)
    bad <- list(
        list(quote(learn_weights(dfdate, y)),
             "^x: has columns that are neither numbers nor factors: V2 \\(Date\\)"),
        list(quote(learn_weights(matrix(letters[1:20], 10), y[1:10])),
             "^x: must be a numeric matrix"),
        list(quote(learn_weights(list(1, 2), y)), "^x: must be a numeric"),
        list(quote(learn_weights(xinf, y)),
             "^x: contains infinite values \\(columns V4\\); missing cells \\(NA, NaN\\) are taken"),
        list(quote(learn_weights(x, y[-1])), "^y: has 19 labels but x has 20"),
        list(quote(learn_weights(x, factor(rep("a", 20)))),
             "^y: needs at least two classes"),
        list(quote(learn_weights(x[1, , drop = FALSE], factor("a"))),
             "^x: needs at least 2 samples"),
        list(quote(learn_weights(x[1:2, ], factor(c("a", "b")))),
             "^x: needs more samples"),
        list(quote(learn_weights(x, replace(y, 4, NA))), "^y: .*missing"),
        list(quote(learn_weights(x, rep(c(1.5, 2), 10))), "^y: .*whole"),
        list(quote(learn_weights(x, as.list(y))), "^y: must be a factor"),
        list(quote(learn_weights(const, y)), "^x: every column is constant"),
        list(quote(learn_weights(x[, 0], y)), "^x: has no columns"),
        list(quote(learn_weights(x, y, trees = 0)), "^trees: must be at least 1"),
        list(quote(learn_weights(x, y, trees = 2.5)), "^trees: .*whole"),
        list(quote(learn_weights(x, y, iterations = -1)), "^iterations: "),
        list(quote(learn_weights(x, y, iterations = NA)), "^iterations: "),
        list(quote(learn_weights(x, y, vars_per_tree = 7)),
             "^vars_per_tree: must lie between 1 and 6"),
        list(quote(learn_weights(x, y, vars_per_tree = 0)), "^vars_per_tree: "),
        list(quote(learn_weights(x, y, check_size = 7)),
             "^check_size: must lie between 1 and 6"),
        list(quote(learn_weights(x, y, check_period = -2)), "^check_period: "),
        list(quote(learn_weights(x, y, node_capacity = 10)),
             "^node_capacity: must be odd"),
        list(quote(learn_weights(x, y, node_capacity = 1)), "^node_capacity: "),
        list(quote(learn_weights(x, y, keep_all_trees = NA)), "^keep_all_trees: "),
        list(quote(learn_weights(x, y, keep_bag_counts = "yes")),
             "^keep_bag_counts: "),
        list(quote(learn_weights(x, y, class_weighted = 1)), "^class_weighted: "),
        list(quote(learn_weights(x, y, verbose = c(TRUE, FALSE))), "^verbose: "),
        list(quote(learn_weights(x, y, tres = 5)), "unknown argument.*tres"),
        list(quote(learn_weights(~ V1, data = d$df)), "^formula: "),
        list(quote(learn_weights(Class ~ ., data = transform(d$df, V9 = "a"))),
             "^data: column V9 has a single value"),
        list(quote(learn_weights(Class ~ ., data = replace(d$df, "V1", NA),
                                 na.action = na.fail)),
             "^data: contains NA or NaN values \\(columns V1\\), which na.action = na.fail"))
    for (case in bad)
        expect_error(eval(case[[1]]), case[[2]], info = deparse(case[[1]]))
})

test_that("empty classes are dropped with a warning, the rest runs", {
    d <- inputData()
    y3 <- factor(d$y, levels = c(levels(d$y), "unused"))
    set.seed(1)
    expect_warning(fit <- learn_weights(d$x, y3, trees = 4, iterations = 2,
                                        verbose = FALSE),
                   "^y: dropping classes without samples: unused")
    expect_identical(fit$classes, levels(d$y))
    set.seed(1)
    ref <- learn_weights(d$x, d$y, trees = 4, iterations = 2, verbose = FALSE)
    expect_identical(fit$weights, ref$weights)
})

test_that("learn_curves refuses bad input", {
    d <- inputData()
    x <- d$x; y <- d$y; xt <- d$xt; yt <- d$yt
    sc <- setNames(6:1, colnames(x))
    xtinf <- xt; xtinf[2, 2] <- Inf
    xtren <- xt; colnames(xtren)[6] <- "W6"
    lc <- function(...) learn_curves(trees = 3, ...)
    bad <- list(
        list(quote(lc(x, y, xtinf, yt, sc)), "^xtest: contains infinite values \\(columns V2\\)"),
        list(quote(lc(x, y, xtren, yt, sc)), "^xtest: must have the columns of x; missing: V6; not in x: W6"),
        list(quote(lc(x, y, xt[, 1:5], yt, sc)), "^xtest: must have the columns of x; missing: V6"),
        list(quote(lc(x, y, unname(xt[, 1:5]), yt, sc)), "^xtest: has 5 columns but x has 6"),
        list(quote(lc(x, y, xt, yt[-1], sc)), "^ytest: has 4 labels but xtest has 5"),
        list(quote(lc(x, y, xt, factor(rep("other", 5)), sc)),
             "^ytest: has labels that are not classes of y: other"),
        list(quote(lc(x, y, xt, replace(yt, 1, NA), sc)), "^ytest: .*missing"),
        list(quote(lc(x, y, xt[0, ], yt[0], sc)), "^xtest: needs at least one sample"),
        list(quote(lc(x, y, as.data.frame(xt)[, -1], yt, sc)), "^xtest: must have the columns"),
        list(quote(lc(x, y[-1], xt, yt, sc)), "^y: has 19 labels"),
        list(quote(lc(x, y, xt, yt, sc[-1])), "^score: has no entry for the variables V1$"),
        list(quote(lc(x, y, xt, yt, c(sc, Z = 1))), "^score: names variables that x does not have: Z"),
        list(quote(lc(x, y, xt, yt, 1:5)), "^score: has 5 entries but x has 6"),
        list(quote(lc(x, y, xt, yt, replace(sc, 2, NA))), "^score: must not contain NA"),
        list(quote(lc(x, y, xt, yt, list(1))), "^score: must be a numeric vector of one score"),
        ## a ranking of names, and a named score, name each variable once
        list(quote(lc(x, y, xt, yt, "V1")), "^score: has no entry for the variables V2, V3"),
        list(quote(lc(x, y, xt, yt, replace(names(sc), 2, "bogus"))),
             "^score: names variables that x does not have: bogus$"),
        list(quote(lc(x, y, xt, yt, replace(names(sc), 2, "V1"))),
             "^score: names a variable more than once: V1$"),
        list(quote(lc(x, y, xt, yt, replace(names(sc), 2, NA))), "^score: has entries without a name"),
        list(quote(lc(x, y, xt, yt, setNames(sc, replace(names(sc), 2, "V1")))),
             "^score: names a variable more than once: V1$"),
        list(quote(lc(x, y, xt, yt, sc, top_count = 7)), "^top_count: "),
        list(quote(lc(x, y, xt, yt, sc, vars_per_tree = 0)), "^vars_per_tree: "),
        list(quote(learn_curves(x, y, xt, yt, sc, trees = 0)), "^trees: "),
        list(quote(lc(x, y, xt, yt, sc, class_prior = c(1, -1))),
             "^class_prior: must not be negative"),
        list(quote(lc(x, y, xt, yt, sc, class_prior = c(0, 0))),
             "^class_prior: must be positive for some class"),
        list(quote(lc(x, y, xt, yt, sc, class_prior = c(1, 2, 3))),
             "^class_prior: must have one entry per class"),
        list(quote(lc(x, y, xt, yt, sc, class_prior = c(a = 1, b = 2))),
             "^class_prior: must be named by the classes"),
        list(quote(lc(x, y, xt, yt, sc, vote_divisor = c(1, 0))),
             "^vote_divisor: must be positive"),
        list(quote(lc(x, y, xt, yt, sc, class_weights = c(1, NA))),
             "^class_weights: must not contain NA"),
        list(quote(lc(x, y, xt, yt, sc, class_weighted = NA)), "^class_weighted: "),
        list(quote(lc(x, y, xt, yt, sc, node_capacity = 4)), "^node_capacity: must be odd"))
    for (case in bad)
        expect_error(eval(case[[1]]), case[[2]], info = deparse(case[[1]]))
})

test_that("simulate_wide refuses bad settings and is reproducible", {
    bad <- list(
        list(quote(simulate_wide(n = 1)), "^n: "),
        list(quote(simulate_wide(p = 0)), "^p: "),
        list(quote(simulate_wide(p = 5, informative = 6)), "^informative: "),
        list(quote(simulate_wide(n = 5, classes = 6)), "^classes: "),
        list(quote(simulate_wide(classes = 1)), "^classes: "),
        list(quote(simulate_wide(effect = -1)), "^effect: "),
        list(quote(simulate_wide(seed = 1.5)), "^seed: "))
    for (case in bad)
        expect_error(eval(case[[1]]), case[[2]], info = deparse(case[[1]]))

    set.seed(123); before <- .Random.seed
    a <- simulate_wide(n = 30, p = 40, informative = 4, classes = 3,
                       effect = 3, seed = 7)
    expect_identical(.Random.seed, before)
    expect_identical(a, simulate_wide(n = 30, p = 40, informative = 4,
                                      classes = 3, effect = 3, seed = 7))
    expect_false(identical(a$x, simulate_wide(n = 30, p = 40, seed = 8)$x))
    expect_identical(dim(a$x), c(30L, 40L))
    expect_identical(as.vector(table(a$y)), c(10L, 10L, 10L))
    expect_identical(a$informative, colnames(a$x)[a$informative_index])
    expect_length(a$informative_index, 4L)
    ## the informative columns carry the class signal, the others do not
    gap <- apply(a$x, 2, function(v) diff(range(tapply(v, a$y, mean))))
    expect_true(min(gap[a$informative_index]) > max(gap[-a$informative_index]))
    ## seed = NULL draws from (and moves) the current stream
    set.seed(5); b1 <- simulate_wide(n = 10, p = 5, informative = 2)
    set.seed(5); b2 <- simulate_wide(n = 10, p = 5, informative = 2)
    expect_identical(b1, b2)
})
