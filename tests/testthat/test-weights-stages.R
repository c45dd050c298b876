## The stages of learn_weights() on wide data (screen, weighting run on the
## screen's best, ranking) against the single runs they are made of, and
## the stability check under each score.

stageData <- function(seed, p = 40, classes = 2, missing = FALSE) {
    sim <- simulate_wide(n = 36, p = p, informative = 4, classes = classes,
                         effect = 1.2, seed = seed)
    if (missing)
        sim$x <- t(with_missing_cells(t(sim$x), as.integer(sim$y),
                                      shares = c(0, 0.1, 0.3)))
    sim$x[, 5] <- if (missing) NA else 2 # a column the run leaves out
    sim
}

## The two runs a staged call is made of, made by hand from one seed. On
## R's generator the screen is a weighting run of one-variable trees; on
## streams it is the native kernel, here its literal reference grown on the
## kernel's own bootstrap counts.
handScreen <- function(sim, usable, seed, listings, rng, threads) {
    if (rng == "sequential") {
        set.seed(seed)
        fit <- learn_weights(sim$x[, usable], sim$y,
                             score = if (nlevels(sim$y) == 2L) "error" else "gini",
                             trees = listings * length(usable), iterations = 1,
                             vars_per_tree = 1, check_period = 0, check_size = 1,
                             rng = rng, threads = threads, verbose = FALSE)
        return(list(ranking = fit$ranking, statistics = fit$statistics[, 1:3],
                    score = fit$score))
    }
    ## two equal classes: grown trees scored by their error; more: stumps
    ## scored by their Gini decrease
    two <- nlevels(sim$y) == 2L
    settings <- quill:::screenSettings(listings,
                                       max_splits = if (two) nrow(sim$x) - 1L else 1L,
                                       score = if (two) "error" else "gini",
                                       keep_bag_counts = TRUE)
    d <- list(x = sim$x, y = sim$y, K = nlevels(sim$y))
    set.seed(seed)
    key <- lit_stream_key()
    set.seed(seed)
    bags <- quill:::screenKernel(d, usable, settings, threads)$bag_counts
    bags <- array(bags, c(nrow(sim$x), listings, length(usable)))
    lit <- lit_screen(sim$x, sim$y, bags, key, settings, usable)
    vars <- colnames(sim$x)[usable]
    list(ranking = vars[quill:::nativeRanking(lit$score)],
         statistics = data.frame(listings = lit$listings, error_sum = lit$error_sum,
                                 gini_sum = lit$gini_sum, row.names = vars),
         score = stats::setNames(lit$score, vars))
}

handStages <- function(sim, seed, score, keep, listings, rng, threads) {
    usable <- setdiff(seq_len(ncol(sim$x)), 5L)
    screen <- handScreen(sim, usable, seed, listings, rng, threads)
    zoomed <- sort(match(head(screen$ranking, keep), colnames(sim$x)))
    zoom <- learn_weights(sim$x[, zoomed], sim$y, score = score, trees = 30,
                          rng = rng, threads = threads, verbose = FALSE)
    list(screen = screen, zoom = zoom, seed = .Random.seed)
}

stageCases <- list(
    list(score = "gini", keep = 12, listings = 5, rng = "streams", classes = 2),
    list(score = "error", keep = 9, listings = 3, rng = "streams", classes = 3),
    list(score = "gini", keep = 10, listings = 2, rng = "sequential", classes = 4),
    list(score = "gini", keep = 12, listings = 5, rng = "streams", classes = 2,
         missing = TRUE),
    list(score = "error", keep = 9, listings = 3, rng = "sequential", classes = 3,
         missing = TRUE))

test_that("a staged call is its screen and its weighting run on one random stream", {
    for (i in seq_along(stageCases)) for (seed in c(3, 19)) {
        cs <- stageCases[[i]]
        sim <- stageData(seed, classes = cs$classes, missing = isTRUE(cs$missing))
        threads <- if (cs$rng == "streams") 2L
        byHand <- handStages(sim, seed, cs$score, cs$keep, cs$listings, cs$rng,
                             threads)
        set.seed(seed)
        fit <- learn_weights(sim$x, sim$y, score = cs$score, zoom_size = cs$keep,
                             screen_listings = cs$listings, trees = 30,
                             rng = cs$rng, threads = threads, verbose = FALSE)
        info <- sprintf("case %d seed %g", i, seed)
        expect_identical(.Random.seed, byHand$seed, info = info)
        zoom <- byHand$zoom
        zoomed <- names(zoom$weights)
        screened <- rownames(byHand$screen$statistics)
        expect_identical(fit$ranking,
                         c(zoom$ranking, setdiff(byHand$screen$ranking, zoomed),
                           colnames(sim$x)[5]), info = info)
        expect_identical(fit$weights[zoomed], zoom$weights, info = info)
        expect_true(all(fit$weights[setdiff(colnames(sim$x), zoomed)] == 0),
                    info = info)
        expect_identical(fit$score[zoomed], zoom$score, info = info)
        expect_true(all(is.na(fit$score[setdiff(colnames(sim$x), zoomed)])),
                    info = info)
        expect_identical(fit$mean_oob_error, zoom$mean_oob_error, info = info)
        expect_identical(fit$trees, zoom$trees, info = info)
        expect_identical(fit$screen[c("listings", "error_sum", "gini_sum")],
                         byHand$screen$statistics[c("listings", "error_sum", "gini_sum")],
                         info = info)
        expect_identical(fit$screen$score, unname(byHand$screen$score), info = info)
        st <- fit$statistics
        expect_identical(st[zoomed, 1:3], zoom$statistics[, 1:3], info = info)
        dropped <- setdiff(screened, zoomed)
        expect_identical(st[dropped, 1:3], byHand$screen$statistics[dropped, 1:3],
                         info = info)
        stages <- factor(st$stage, levels = c("weighting", "screen", "left out"))
        expect_identical(as.vector(table(stages)),
                         c(as.integer(cs$keep), length(dropped), 1L), info = info)
        expect_identical(fit$settings$screen_trees,
                         as.integer(cs$listings * length(screened)), info = info)
    }
})

test_that("a staged call gives the same result on any number of threads", {
    threadCounts <- if (identical(Sys.getenv("NOT_CRAN"), "true")) 1:3 else 1:2
    for (missing in c(FALSE, TRUE)) {
        sim <- stageData(7, p = 60, classes = 3, missing = missing)
        runs <- lapply(threadCounts, function(k) {
            set.seed(7)
            fit <- learn_weights(sim$x, sim$y, zoom_size = 15, trees = 25,
                                 threads = k, verbose = FALSE)
            fit$call <- NULL
            fit$settings$threads <- NULL
            list(fit = fit, seed = .Random.seed)
        })
        for (k in seq_along(runs)[-1])
            expect_identical(runs[[k]], runs[[1]],
                             label = paste("threads", threadCounts[k], "missing", missing))
    }
})

test_that("the screen runs only for the measured scores on more variables than the zoom", {
    sim <- stageData(2)
    cases <- list(list(score = "gini", screen_listings = 5, zoom_size = 39, screens = FALSE),
                  list(score = "gini", screen_listings = 5, zoom_size = 38, screens = TRUE),
                  list(score = "error", screen_listings = 0, zoom_size = 10, screens = FALSE),
                  list(score = "weights", screen_listings = 5, zoom_size = 10,
                       screens = FALSE))
    for (cs in cases) {
        set.seed(2)
        fit <- learn_weights(sim$x, sim$y, score = cs$score,
                             screen_listings = cs$screen_listings,
                             zoom_size = cs$zoom_size, trees = 10, iterations = 2,
                             verbose = FALSE)
        info <- paste(cs$score, cs$screen_listings, cs$zoom_size)
        expect_identical(!is.null(fit$screen), cs$screens, info = info)
        expect_identical(sum(fit$statistics$stage == "weighting"),
                         if (cs$screens) as.integer(cs$zoom_size) else 39L, info = info)
        expect_identical(tail(fit$ranking, 1), "V5", info = info)
    }
    said <- character()
    withCallingHandlers(
        learn_weights(sim$x, sim$y, zoom_size = 10, trees = 10, iterations = 1,
                      check_period = 0),
        message = function(m) {
            said <<- c(said, conditionMessage(m))
            invokeRestart("muffleMessage")
        })
    expect_match(said, paste0("^(left out 1 variable .*|screen: 195 one-variable trees ",
                              "over 39 variables, keeping the best 10)\n$"))
    expect_length(said, 2L)
    expect_error(learn_weights(sim$x, sim$y, score = "gain"), "^score: must be one of")
    expect_error(learn_weights(sim$x, sim$y, screen_listings = -1),
                 "^screen_listings: must be at least 0")
    expect_error(learn_weights(sim$x, sim$y, zoom_size = 0), "^zoom_size: must be at least 1")
    expect_error(learn_weights(sim$x, sim$y, screen_listings = 6e7, zoom_size = 10,
                               verbose = FALSE),
                 "^screen_listings: asks for")
    expect_error(learn_weights(sim$x, sim$y, zoom_size = 10, vars_per_tree = 11,
                               verbose = FALSE),
                 "^vars_per_tree: must lie between 1 and 10")
})

test_that("the stability check compares the top sets of the chosen score", {
    # Iteration 2 of a run is the one-iteration run continued, so its check
    # counts the top variables the two share under the score; a left-out
    # column takes no part.
    sim <- stageData(11, p = 25)
    topSet <- function(fit, top) head(fit$ranking, top)
    for (score in c("gini", "error", "weights")) for (rng in c("streams", "sequential")) {
        run <- function(iterations) {
            set.seed(5)
            learn_weights(sim$x, sim$y, score = score, trees = 20,
                          iterations = iterations, vars_per_tree = 3,
                          check_period = 1, check_size = 6, rng = rng,
                          verbose = FALSE)
        }
        first <- run(1)
        second <- run(2)
        info <- paste(score, rng)
        shared <- length(intersect(topSet(first, 6), topSet(second, 6)))
        expect_identical(second$stable_counts[["2"]], shared, info = info)
        expect_identical(second$stopped_at, if (shared == 6L) 2L else NA_integer_,
                         info = info)
    }
})

test_that("a selection on data wider than the zoom ranks its shadows too", {
    # The screen drops shadows and real variables alike (their score is NA):
    # the comparison with the shadows goes by the ranking.
    sim <- simulate_wide(n = 40, p = 30, informative = 3, effect = 2, seed = 5)
    future::plan(future::sequential)
    set.seed(5)
    sel <- suppressMessages(select_variables(sim$x, sim$y, zoom_size = 12, trees = 200,
                                             folds = 3, repeats = 4,
                                             curve_settings = list(trees = 30),
                                             keep_forest = FALSE))
    # Only the candidates have confirmation figures, only the selected ones
    # a role and a group.
    given <- !names(sel$decision) %in% c("confirm_score", "confirm_link",
                                         "role", "group")
    expect_false(anyNA(sel$decision[given]))
    expect_false(anyNA(sel$frequency))
    expect_true(all(sim$informative %in% sel$selected))
})
