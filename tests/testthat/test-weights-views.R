## Covers R/weights_top_variables.R, R/engine_ranking.R, R/weights_score.R,
## R/weights_plot.R, R/curves_plot.R, R/curves_methods.R.
## What a user reads from a fit: the top variables in print, head,
## top_variables, as.data.frame and ranking, all in one order, which is the
## order the run itself used; and plots that take the usual arguments and
## leave the device as they found it.

viewFits <- local({
    fits <- NULL
    function() {
        if (is.null(fits)) {
            sim <- simulate_wide(n = 40, p = 12, informative = 3, effect = 2,
                                 seed = 23)
            colnames(sim$x)[3] <- "a_rather_long_variable_name_of_a_gene"
            set.seed(1)
            w <- learn_weights(sim$x, sim$y, trees = 10, iterations = 6,
                               verbose = FALSE)
            set.seed(2)
            cur <- learn_curves(sim$x[1:28, ], sim$y[1:28], sim$x[29:40, ],
                                sim$y[29:40], score = w, trees = 6,
                                top_count = 5)
            fits <<- list(w = w, cur = cur, sim = sim)
        }
        fits
    }
})

test_that("tied scores rank as the trees use them", {
    ## With vars_per_tree = top_count every tree is grown on the best
    ## top_count variables of the score, so its splits name only those.
    sim <- simulate_wide(n = 30, p = 8, informative = 8, effect = 2, seed = 9)
    ties <- list(rep(1, 8), c(2, 1, 1, 1, 1, 1, 1, 2), c(0, 3, 3, 0, 3, 0, 3, 3),
                 rep(c(5, 4), 4))
    for (score in ties) for (top in 1:2) {
        set.seed(4)
        cur <- suppressWarnings(learn_curves(
            sim$x[1:20, ], sim$y[1:20], sim$x[21:30, ], sim$y[21:30],
            score = score, trees = 1, top_count = top, vars_per_tree = top))
        used <- unique(na.omit(cur$last_tree$split_var))
        info <- paste(c(score, "top", top), collapse = " ")
        expect_true(all(used %in% head(cur$ranking, top)), info = info)
        expect_identical(head(cur, top)$variable, head(cur$ranking, top),
                         info = info)
        expect_identical(sort(unname(cur$score[cur$ranking]), decreasing = TRUE),
                         unname(cur$score[cur$ranking]), info = info)
    }
    ## equal weights: print, head, top_variables, as.data.frame and ranking
    ## agree with one another
    set.seed(1)
    w <- learn_weights(sim$x, sim$y, score = "weights", trees = 1,
                       iterations = 1, verbose = FALSE)
    w$weights[] <- rep(c(0.1, 0.15), 4)
    w$ranking <- names(w$weights)[quill:::nativeRanking(w$weights)]
    shown <- capture.output(print(w, top = 5))
    rows <- shown[(grep("^Top 5 variables", shown) + 2):length(shown)]
    expect_identical(vapply(strsplit(trimws(rows), " +"), `[`, "", 2),
                     head(w$ranking, 5))
    expect_identical(top_variables(w, 5)$variable, head(w$ranking, 5))
    expect_identical(as.data.frame(w)$variable, w$ranking)
    expect_identical(summary(w, top = 3)$top$variable, head(w$ranking, 3))
})

test_that("top_variables and head give the best variables with value and rank", {
    f <- viewFits()
    tw <- top_variables(f$w, 4)
    expect_identical(names(tw), c("variable", "score", "rank"))
    expect_identical(tw$variable, head(f$w$ranking, 4))
    expect_identical(tw$score, unname(f$w$score[tw$variable]))
    expect_identical(tw$rank, 1:4)
    expect_identical(tw, head(as.data.frame(f$w)[c("variable", "score", "rank")], 4))
    set.seed(1)
    byWeight <- learn_weights(f$sim$x, f$sim$y, score = "weights", trees = 10,
                              iterations = 6, verbose = FALSE)
    tw <- top_variables(byWeight, 4)
    expect_identical(names(tw), c("variable", "weight", "rank"))
    expect_identical(tw$weight, unname(byWeight$weights[head(byWeight$ranking, 4)]))
    expect_identical(head(f$w), top_variables(f$w, 6))
    expect_identical(nrow(head(f$w, -10)), 2L)
    expect_identical(nrow(top_variables(f$w, 100)), 12L)
    expect_identical(nrow(top_variables(f$w, 0)), 0L)
    tc <- top_variables(f$cur, 3)
    expect_identical(names(tc), c("variable", "score", "rank"))
    expect_identical(tc$variable, head(f$cur$ranking, 3))
    expect_identical(head(f$cur, 2)$score, unname(f$cur$score[f$cur$ranking[1:2]]))
    expect_error(top_variables(f$w, -1), "^k: must be at least 0")
    expect_error(top_variables(1:3), "^object: must be a quill_weights or quill_curves")
    expect_error(head(f$w, "a"), "^n: ")
})

test_that("head takes n as head() of a vector does, and names n when refusing it", {
    f <- viewFits()
    p <- length(f$w$ranking)
    counts <- list(list(Inf, p), list(-Inf, 0L), list(3, 3L), list(-3, p - 3L),
                   list(p + 5, p), list(0, 0L))
    for (case in counts)
        for (fit in list(f$w, f$cur))
            expect_identical(head(fit, case[[1]])$variable,
                             head(fit$ranking, case[[2]]),
                             info = paste(class(fit), case[[1]]))
    refused <- list(list(1.5, "^n: must be a whole number, not 1.5"),
                    list(NA, "^n: must be a single number"),
                    list(1:2, "^n: must be a single number"))
    for (case in refused)
        expect_error(head(f$w, case[[1]]), case[[2]], info = format(case[[1]]))
})

test_that("print checks top before it prints and says which lists the trees used", {
    f <- viewFits()
    out <- character()
    expect_error(out <- capture.output(print(f$w, top = -1)), "^top: ")
    expect_identical(out, character())
    expect_identical(capture.output(try(print(f$cur, top = NA), silent = TRUE)),
                     character())
    none <- capture.output(print(f$w, top = 0))
    expect_identical(none[length(none)], "Top 0 variables:")
    expect_true(any(grepl("6 trees, each on 2 variables drawn from the best 5 of the score",
                          capture.output(print(f$cur)), fixed = TRUE)))
    sim <- f$sim
    expect_warning(fixed <- learn_curves(sim$x[1:28, ], sim$y[1:28],
                                         sim$x[29:40, ], sim$y[29:40],
                                         score = f$w, trees = 3, top_count = 5,
                                         vars_per_tree = 20 %/% 2),
                   "vars_per_tree \\(10\\) is not below top_count \\(5\\): every tree is grown on the best 10")
    expect_true(any(grepl("3 trees, each on the best 10 variables of the score",
                          capture.output(print(fixed)), fixed = TRUE)))
    ## one tree cannot repeat itself: no warning
    expect_warning(learn_curves(sim$x[1:28, ], sim$y[1:28], sim$x[29:40, ],
                                sim$y[29:40], score = f$w, trees = 1,
                                top_count = 5, vars_per_tree = 5), NA)
})

## Draws into a fresh png device and returns what `after` reads from it.
onDevice <- function(draw, before = function() NULL, after = function() NULL) {
    file <- tempfile(fileext = ".png")
    grDevices::png(file, width = 800, height = 600)
    on.exit({ grDevices::dev.off(); unlink(file) })
    before()
    draw()
    after()
}

test_that("plots take graphical arguments and leave the device settings alone", {
    f <- viewFits()
    draws <- list(
        quote(plot(f$w, main = "My weights")),
        quote(plot(f$w, which = 1, xlab = "learned weight", col = "grey",
                   top = 5, main = "Top five")),
        quote(plot(f$w, which = 2, ylim = c(0, 1), main = "Error", col = 2)),
        quote(plot(f$cur, main = "Curves", col = c("red", "blue"),
                   ylim = c(0, 1), lty = 3)),
        quote(plot(f$cur, type = "b", lwd = 2, xlab = "trees")))
    for (d in draws)
        expect_identical(tryCatch({ onDevice(function() eval(d)); "drawn" },
                                  error = conditionMessage, warning = conditionMessage),
                         "drawn", info = deparse(d))
    expect_error(onDevice(function() plot(f$w, top = 0)),
                 "^top: must be at least 1 to draw the weights")
    expect_error(onDevice(function() plot(f$w, which = 3)), "^which: ")
    ## a layout of the user's own is kept: two panels fill two of its cells
    got <- onDevice(function() plot(f$w),
                    before = function() graphics::par(mfrow = c(2, 2)),
                    after = function() list(mfrow = graphics::par("mfrow"),
                                            mfg = graphics::par("mfg")))
    expect_identical(got$mfrow, c(2L, 2L))
    expect_identical(got$mfg, c(1L, 2L, 2L, 2L))
    ## on a one-panel device the panels go side by side, and par comes back
    mai <- onDevice(function() NULL, after = function() graphics::par("mai"))
    got <- onDevice(function() plot(f$w, top = 12),
                    after = function() list(mfrow = graphics::par("mfrow"),
                                            mai = graphics::par("mai")))
    expect_identical(got$mfrow, c(1L, 1L))
    expect_identical(got$mai, mai)
})

test_that("the weight bars leave room for long variable names", {
    f <- viewFits()
    seen <- new.env()
    trace("barplot", bquote(assign("mai", graphics::par("mai"), envir = .(seen))),
          print = FALSE, where = asNamespace("graphics"))
    on.exit(untrace("barplot", where = asNamespace("graphics")))
    long <- onDevice(function() plot(f$w, which = 1, top = 12),
                     after = function()
                         strwidth("a_rather_long_variable_name_of_a_gene",
                                  units = "inches", cex = 0.7))
    expect_gt(seen$mai[2], long)
})

## Arguments `what` of every call to graphics function `fun` while `draw`
## runs: a list per call.
drawnCalls <- function(fun, what, draw) {
    seen <- new.env()
    seen$values <- list()
    trace(fun, bquote(assign("values", c(get("values", envir = .(seen)),
                                         list(mget(.(what), envir = environment()))),
                             envir = .(seen))),
          print = FALSE, where = asNamespace("graphics"))
    on.exit(untrace(fun, where = asNamespace("graphics")))
    suppressMessages(onDevice(draw))
    seen$values
}

## The ticks of the bottom axes drawn at places of the plot's choosing
## (R's default axes leave `at` to axTicks()).
placedTicks <- function(draw) {
    calls <- drawnCalls("axis", c("side", "at"), draw)
    lapply(Filter(function(a) a$side == 1 && !is.null(a$at), calls), `[[`, "at")
}

test_that("plots explain their lines, mark whole counts and draw a single tree", {
    f <- viewFits()
    sim <- f$sim
    set.seed(3)
    one <- learn_curves(sim$x[1:28, ], sim$y[1:28], sim$x[29:40, ], sim$y[29:40],
                        score = f$w, trees = 1, top_count = 5, vars_per_tree = 2)
    set.seed(4)
    short <- learn_weights(sim$x, sim$y, trees = 5, iterations = 3, check_period = 0,
                           verbose = FALSE)
    legends <- function(draw)
        unlist(lapply(drawnCalls("legend", "legend", draw), `[[`, "legend"))
    set.seed(1)
    byWeight <- learn_weights(sim$x, sim$y, score = "weights", trees = 10,
                              iterations = 6, verbose = FALSE)
    cases <- list(
        list("weights", function() plot(byWeight), "uniform weight"),
        list("curves", function() plot(f$cur), c("test", "training")))
    for (case in cases)
        expect_true(all(case[[3]] %in% legends(case[[2]])), info = case[[1]])
    ## a score has no uniform value to mark
    expect_false("uniform weight" %in% legends(function() plot(f$w)))
    if (!is.na(f$w$stopped_at))
        expect_true("stopped" %in% legends(function() plot(f$w, which = 2)))
    ## one tree: points, not an empty line
    types <- vapply(drawnCalls("matplot", "type", function() plot(one)), `[[`, "", "type")
    expect_true(types %in% c("b", "p", "o"))
    ## count axes: whole numbers from 1 to the count
    axes <- list(
        list("3 iterations", function() plot(short, which = 2), 1:3),
        list("1 tree", function() plot(one), 1),
        list("6 trees", function() plot(f$cur), 1:6))
    for (case in axes) {
        ticks <- placedTicks(case[[2]])
        expect_length(ticks, 1L)
        expect_true(all(ticks[[1]] %in% case[[3]]), info = case[[1]])
    }
    ## an axis of the user's own is left to the user
    expect_length(placedTicks(function() plot(f$cur, xaxt = "s")), 0L)
})
