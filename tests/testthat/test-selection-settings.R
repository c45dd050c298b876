## select_variables() refuses bad settings with a message that names the
## argument, before any task runs.

test_that("bad settings are refused, naming the argument", {
    d <- selData(n = 20, p = 6, seed = 3)
    x <- d$x; y <- d$y
    small <- factor(rep(c("a", "b"), c(16, 4)))
    df <- data.frame(Class = y, x)
    bad <- list(
        list(quote(select_variables(x, small, folds = 5)),
             "^folds: 5 folds need 5 samples of every class, but class b has 4; give folds = 4 or fewer$"),
        list(quote(select_variables(x, small)),
             "^folds: the default 5 folds need 5 samples of every class, but class b has 4"),
        list(quote(select_variables(x, factor(rep(c("a", "b"), c(19, 1))), folds = 2)),
             "^y: class b has a single sample; cross-validation needs at least 2"),
        list(quote(select_variables(x, y, folds = 1)), "^folds: must be at least 2"),
        list(quote(select_variables(x, y, folds = 2.5)), "^folds: .*whole"),
        list(quote(select_variables(x, y, repeats = 0)), "^repeats: must be at least 1"),
        list(quote(select_variables(x, y, top_counts = integer())), "^top_counts: is empty"),
        list(quote(select_variables(x, y, top_counts = c(2, 7, 9))),
             "^top_counts: must lie between 1 and 6 \\(the number of variables\\), not 7, 9"),
        list(quote(select_variables(x, y, top_counts = 0)), "^top_counts: must lie between 1 and 6"),
        list(quote(select_variables(x, y, top_counts = c(2, NA))), "^top_counts: .*whole numbers"),
        list(quote(select_variables(x, y, top_counts = 2.5)), "^top_counts: .*whole numbers"),
        list(quote(select_variables(x, y, top_counts = "3")), "^top_counts: must be a vector"),
        list(quote(select_variables(x, y, rule = "best")), "^rule: must be \"one_se\" or \"min\""),
        list(quote(select_variables(x, y, rule = c("min", "one_se"))), "^rule: "),
        list(quote(select_variables(x, y, min_frequency = 0)), "^min_frequency: "),
        list(quote(select_variables(x, y, min_frequency = 1.5)), "^min_frequency: "),
        list(quote(select_variables(x, y, keep_forest = NA)), "^keep_forest: "),
        list(quote(select_variables(x, y, fold = 3)),
             "^fold: is neither a setting of select_variables\\(\\) nor one of learn_weights\\(\\)"),
        list(quote(select_variables(x, y, verbose = NA)), "^verbose: "),
        list(quote(select_variables(x, y, shadows = -1)), "^shadows: must be at least 0, not -1"),
        list(quote(select_variables(x, y, shadows = 2.5)), "^shadows: .*whole"),
        list(quote(select_variables(x, y, shadows = NA)), "^shadows: must be a single finite number"),
        list(quote(select_variables(x, y, shadows = 2^27)),
             "^the shadows would need 2,684,354,680 entries, more than a native call can take"),
        list(quote(select_variables(x, y, runs = 0)), "^runs: must be at least 1"),
        list(quote(select_variables(x, y, runs = 1.5)), "^runs: .*whole"),
        list(quote(select_variables(x, y, alpha = 0)), "^alpha: "),
        list(quote(select_variables(x, y, null_share = 0.05)),
             "^null_share: is neither a setting of select_variables\\(\\) nor one of learn_weights\\(\\)"),
        list(quote(select_variables(x, y, alpha = 2)), "^alpha: "),
        list(quote(select_variables(x, y, confirm = "yes")), "^confirm: "),
        list(quote(select_variables(x, y, adjust = "bonf")), "^adjust: must be one of \"holm\""),
        list(quote(select_variables(x, y, adjust = NA)), "^adjust: "),
        list(quote(select_variables(x, y, threads = 2)),
             "^threads: is set by select_variables\\(\\), which shares the cores"),
        list(quote(select_variables(x, y, 100)), "^\\.\\.\\.: every learn_weights\\(\\) setting must be named"),
        list(quote(select_variables(x, y, trees = 5, trees = 6)), "^trees: is given more than once"),
        list(quote(select_variables(x, y, curve_settings = 5)), "^curve_settings: must be a list"),
        list(quote(select_variables(x, y, curve_settings = list(top_count = 3))),
             "^curve_settings: must not set top_count: select_variables\\(\\) sets it"),
        list(quote(select_variables(x, y, curve_settings = list(score = 1, xtest = x))),
             "^curve_settings: must not set score, xtest: select_variables\\(\\) sets them"),
        list(quote(select_variables(x, y, curve_settings = list(tres = 3))),
             "^curve_settings: has settings that learn_curves\\(\\) does not take: tres"),
        list(quote(select_variables(x, y, curve_settings = list(3))),
             "^curve_settings: every setting must be named"),
        list(quote(select_variables(x, y, curve_settings = list(vars_per_tree = 0))),
             "^curve_settings\\$vars_per_tree: must be at least 1"),
        list(quote(select_variables(x)), "^y: is missing"),
        list(quote(select_variables(replace(x, 3, -Inf), y)), "^x: contains infinite values \\(columns V1\\)"),
        list(quote(select_variables(x, y[-1])), "^y: has 19 labels but x has 20"),
        list(quote(select_variables(Class ~ ., data = transform(df, V9 = "a"))),
             "^data: column V9"),
        list(quote(select_variables(Class ~ V1 + V2, data = df, top_counts = 3)),
             "^top_counts: must lie between 1 and 2"),
        list(quote(select_variables(~ V1, data = df)), "^formula: "))
    for (case in bad)
        expect_error(eval(case[[1]]), case[[2]], info = deparse(case[[1]]))
})

test_that("min_frequency is said to be unused while the shadows decide", {
    d <- selData(n = 20, p = 6, seed = 3)
    future::plan(future::sequential)
    warned <- function(...) {
        seen <- character()
        withCallingHandlers(
            select_variables(d$x, d$y, folds = 2, repeats = 1,
                             top_counts = 1:2, keep_forest = FALSE,
                             trees = 3, iterations = 2, verbose = FALSE, ...),
            warning = function(w) {
                seen <<- c(seen, conditionMessage(w))
                invokeRestart("muffleWarning")
            })
        any(startsWith(seen, "min_frequency: "))
    }
    cases <- list(
        list(args = list(min_frequency = 0.9), warns = TRUE),
        list(args = list(min_frequency = 0.5, shadows = 3), warns = TRUE),
        list(args = list(min_frequency = 0.9, shadows = 0), warns = FALSE),
        list(args = list(), warns = FALSE))
    for (cs in cases)
        expect_identical(do.call(warned, cs$args), cs$warns,
                         info = paste(names(cs$args), cs$args, collapse = " "))
    expect_warning(select_variables(d$x, d$y, folds = 2, repeats = 1,
                                    top_counts = 1, min_frequency = 0.9,
                                    trees = 3, iterations = 2, verbose = FALSE),
                   "^min_frequency: not used, since the shadows decide \\(shadows = 60\\)")
})

## The values of the passed-through settings are the procedures' to check;
## their messages reach the caller unchanged, from the first task.
test_that("a bad learn_weights() or learn_curves() value stops the run by name", {
    d <- selData(n = 20, p = 6, seed = 3)
    future::plan(future::sequential)
    expect_error(select_variables(d$x, d$y, trees = 0, folds = 2, repeats = 1),
                 "^trees: must be at least 1")
    expect_error(select_variables(d$x, d$y, trees = 3, iterations = 2,
                                  folds = 2, repeats = 1,
                                  curve_settings = list(vote_divisor = -1)),
                 "^vote_divisor: must be positive")
})

test_that("the default grid ends at 200 variables or at all of them", {
    grid <- quill:::defaultTopCounts
    expect_identical(grid(6L), 1:6)
    expect_identical(grid(1L), 1L)
    expect_identical(grid(200L), c(1:8, 10L, 12L, 15L, 20L, 25L, 30L, 40L,
                                   50L, 70L, 100L, 150L, 200L))
    expect_identical(grid(10000L), grid(200L))
    expect_identical(grid(120L), c(1:8, 10L, 12L, 15L, 20L, 25L, 30L, 40L,
                                   50L, 70L, 100L, 120L))
})

test_that("threads per task share the cores among the workers", {
    per <- quill:::threadsPerTask
    cases <- list(
        list(workers = 1, cores = 15, fixed = NULL, threads = 15L),
        list(workers = 4, cores = 15, fixed = NULL, threads = 3L),
        list(workers = 2, cores = 2, fixed = NULL, threads = 1L),
        list(workers = 16, cores = 15, fixed = NULL, threads = 1L),
        list(workers = Inf, cores = 64, fixed = NULL, threads = 1L),
        list(workers = 4, cores = 15, fixed = 2, threads = 2L))
    for (cs in cases)
        expect_identical(per(cs$workers, cs$cores, cs$fixed), cs$threads,
                         info = paste(cs$workers, cs$cores))
    expect_error(per(1, 4, 0), "^options\\(quill.threads\\): must be at least 1")
})

test_that("one call checks its data once, whatever the folds and shadows", {
    d <- selData(n = 24, p = 8, seed = 3)
    df <- data.frame(Class = d$y, d$x)
    future::plan(future::sequential)
    checks <- 0L
    trace("prepareTraining", function() checks <<- checks + 1L, print = FALSE,
          where = asNamespace("quill"))
    on.exit(untrace("prepareTraining", where = asNamespace("quill")))
    calls <- list(quote(select_variables(d$x, d$y, folds = 3, repeats = 2)),
                  quote(select_variables(Class ~ ., data = df, folds = 3,
                                         repeats = 2, shadows = 0)))
    for (call in calls) {
        checks <- 0L
        suppressWarnings(suppressMessages(eval(call)))
        expect_identical(checks, 1L, info = deparse(call))
    }
})
