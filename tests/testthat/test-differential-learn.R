## Covers R/weights_learn.R, R/curves_learn.R, R/engine_weights.R,
## R/engine_curves.R against the raw calls.
## learn_weights() and learn_curves() against the raw native calls on the
## same seed, in every input layout.

userData <- function(n = 30, p = 12, seed = 5, classes = 2)
    simulate_wide(n = n, p = p, informative = 3, classes = classes,
                  effect = 1.5, seed = seed)

## The library's layout written out element by element: sample s, variable
## v at (s - 1) * p + v.
sampleMajor <- function(x) {
    n <- nrow(x); p <- ncol(x)
    out <- double(n * p)
    for (s in seq_len(n)) for (v in seq_len(p))
        out[(s - 1L) * p + v] <- x[s, v]
    out
}

rawAgreg <- function(x, labels, K, trees, iterations, vpt, period, top, M,
                     keepAll = 0L, keepBag = 0L, weighted = 0L) {
    args <- classAgregTree_args(
        sampleMajor(x), labels, K, options = c(period, keepBag, keepAll, weighted),
        treeCount = trees, iterationCount = iterations, stableIteration = 0L,
        varsPerTree = vpt, topCount = top, nodeCapacity = M, dims = c(ncol(x), nrow(x)))
    utils::capture.output(res <- call_routine("classAgregTree", args))
    res
}

## The call differs by method, and a formula fit also keeps its design.
withoutCall <- function(fit) { fit$call <- NULL; fit$design <- NULL; fit }

test_that("learn_weights returns the numbers of the raw call", {
    sim <- userData()
    settings <- list(
        list(trees = 15, iterations = 8, vpt = 3, period = 2, top = 4,
             keepAll = 1L, keepBag = 1L, weighted = 0L),
        list(trees = 10, iterations = 6, vpt = 5, period = 0, top = 3,
             keepAll = 0L, keepBag = 0L, weighted = 1L),
        list(trees = 12, iterations = 9, vpt = 2, period = 3, top = 11,
             keepAll = 0L, keepBag = 1L, weighted = 0L))
    for (s in settings) {
        set.seed(21)
        fit <- learn_weights(sim$x, sim$y, score = "weights", trees = s$trees,
                             iterations = s$iterations,
                             vars_per_tree = s$vpt, check_period = s$period,
                             check_size = s$top,
                             keep_all_trees = s$keepAll == 1L,
                             keep_bag_counts = s$keepBag == 1L,
                             class_weighted = s$weighted == 1L,
                             rng = "sequential", verbose = FALSE)
        afterWrapper <- .Random.seed
        set.seed(21)
        raw <- rawAgreg(sim$x, as.integer(sim$y), 2L, s$trees, s$iterations,
                        s$vpt, s$period, s$top, 2L * nrow(sim$x) - 1L,
                        s$keepAll, s$keepBag, s$weighted)
        expect_identical(afterWrapper, .Random.seed)
        expect_identical(unname(fit$weights), raw$proba)
        expect_identical(names(fit$weights), colnames(sim$x))
        ran <- if (raw$stableIteration > 0L) raw$stableIteration
               else as.integer(s$iterations)
        expect_identical(fit$iterations_run, ran)
        expect_identical(fit$stopped_at,
                         if (raw$stableIteration > 0L) raw$stableIteration
                         else NA_integer_)
        expect_identical(fit$mean_oob_error, raw$meanOobError[1L + seq_len(ran)])
        expect_identical(fit$node_counts, raw$treeNodeCount)
        expect_identical(fit$ranking,
                         colnames(sim$x)[order(raw$proba, decreasing = TRUE)])
        if (s$keepBag)
            expect_identical(as.vector(fit$bag_counts), raw$treeBagCount)
        else
            expect_null(fit$bag_counts)

        ## the tree table against the raw record, node by node
        M <- 2L * nrow(sim$x) - 1L
        ids <- if (s$keepAll) seq_len(s$trees) else as.integer(s$trees)
        expect_identical(unique(fit$trees$tree), ids)
        for (j in seq_along(ids)) {
            rows <- fit$trees[fit$trees$tree == ids[j], ]
            cnt <- raw$treeNodeCount[ids[j]]
            slot <- (j - 1L) * M + seq_len(cnt)
            expect_identical(rows$node, seq_len(cnt))
            split <- raw$nodeState[slot] == 1L
            expect_identical(rows$state == "split", split)
            expect_true(all(raw$nodeState[slot][!split] == -1L))
            expect_identical(rows$split_var[split],
                             colnames(sim$x)[raw$splitVar[slot][split]])
            expect_identical(rows$split_value[split], raw$splitValue[slot][split])
            expect_identical(rows$left[split], raw$childNode[2L * slot - 1L][split])
            expect_identical(rows$right[split], raw$childNode[2L * slot][split])
            expect_identical(as.integer(rows$class[!split]),
                             raw$terminalClass[slot][!split])
            expect_true(all(is.na(rows$class[split])))
        }
    }
})

test_that("every score runs the raw call's weighting and ranks by its own measure", {
    # The sums draw nothing: without a check to end the run early, the
    # weights of every score are the raw call's.
    sim <- userData(n = 36, p = 10, seed = 6, classes = 3)
    for (score in c("gini", "error")) for (seed in c(1, 8)) {
        set.seed(seed)
        fit <- learn_weights(sim$x, sim$y, score = score, trees = 9,
                             iterations = 4, vars_per_tree = 3, check_period = 0,
                             node_capacity = 2L * nrow(sim$x) - 1L,
                             rng = "sequential", verbose = FALSE)
        afterWrapper <- .Random.seed
        set.seed(seed)
        raw <- rawAgreg(sim$x, as.integer(sim$y), 3L, 9, 4, 3, 0, 3,
                        2L * nrow(sim$x) - 1L)
        info <- paste(score, seed)
        expect_identical(afterWrapper, .Random.seed, info = info)
        expect_identical(unname(fit$weights), raw$proba, info = info)
        expect_identical(fit$mean_oob_error, raw$meanOobError[2:5], info = info)
        st <- fit$statistics
        expected <- if (score == "gini")
            (st$gini_sum + sum(st$gini_sum) / sum(st$listings)) / (st$listings + 1)
        else -(st$error_sum + 0.5) / (st$listings + 1)
        expect_equal(unname(fit$score), expected, tolerance = 1e-14, info = info)
        expect_identical(fit$ranking,
                         names(fit$score)[quill:::nativeRanking(fit$score)],
                         info = info)
        expect_identical(fit$score_type, score, info = info)
    }
})

test_that("matrix, data frame, formula and label types give one result", {
    sim <- userData(seed = 8)
    df <- data.frame(Class = sim$y, sim$x)
    run <- function(expr) { set.seed(4); withoutCall(eval.parent(substitute(expr))) }
    args <- list(trees = 10, iterations = 6, check_period = 2, check_size = 4,
                 verbose = FALSE)
    ref <- run(do.call(learn_weights, c(list(sim$x, sim$y), args)))
    expect_identical(run(do.call(learn_weights,
                                 c(list(as.data.frame(sim$x), sim$y), args))), ref)
    expect_identical(run(do.call(learn_weights,
                                 c(list(Class ~ ., data = df), args))), ref)
    expect_identical(run(do.call(learn_weights,
                                 c(list(sim$x, as.character(sim$y)), args))), ref)
    expect_identical(run(do.call(learn_weights,
                                 c(list(sim$x, as.integer(sim$y)), args)))$weights,
                     ref$weights)
    ## a subset of columns through the formula keeps their names
    sub <- run(learn_weights(Class ~ V1 + V5 + V7, data = df, trees = 5,
                             iterations = 3, verbose = FALSE))
    expect_identical(names(sub$weights), c("V1", "V5", "V7"))
    ## columns in another order give the same weights per name only if the
    ## layout is honoured: the raw call on the permuted matrix agrees
    perm <- rev(seq_len(ncol(sim$x)))
    set.seed(4)
    fp <- learn_weights(sim$x[, perm], sim$y, score = "weights", trees = 10,
                        iterations = 6,
                        check_period = 2, check_size = 4, vars_per_tree = 3,
                        rng = "sequential",
                        verbose = FALSE)
    set.seed(4)
    rp <- rawAgreg(sim$x[, perm], as.integer(sim$y), 2L, 10, 6, 3, 2, 4,
                   2L * nrow(sim$x) - 1L)
    expect_identical(unname(fp$weights), rp$proba)
    expect_identical(names(fp$weights), colnames(sim$x)[perm])
})

test_that("the call is recorded and the formula keeps level names", {
    sim <- userData(seed = 9, classes = 3, n = 36)
    df <- data.frame(Kind = sim$y, sim$x)
    set.seed(1)
    fit <- learn_weights(Kind ~ ., data = df, trees = 5, iterations = 3,
                         verbose = FALSE)
    expect_identical(fit$classes, levels(sim$y))
    expect_identical(fit$call[[1]], as.name("learn_weights"))
    expect_identical(levels(fit$trees$class), levels(sim$y))
    expect_identical(sum(fit$class_sizes), 36L)
})

test_that("the progress lines are messages, and verbose = FALSE has none", {
    sim <- userData(seed = 12)
    run <- function(verbose) {
        set.seed(3)
        lines <- character()
        printed <- capture.output(fit <- withCallingHandlers(
            learn_weights(sim$x, sim$y, score = "weights", trees = 8,
                          iterations = 6,
                          check_period = 3, check_size = 11, verbose = verbose),
            message = function(m) {
                lines <<- c(lines, conditionMessage(m))
                invokeRestart("muffleMessage")
            }))
        list(fit = fit, printed = printed, lines = lines)
    }
    loud <- run(TRUE)
    quiet <- run(FALSE)
    expect_identical(loud$printed, character())
    expect_identical(quiet$printed, character())
    expect_identical(quiet$lines, character())
    expect_identical(withoutCall(loud$fit), withoutCall(quiet$fit))
    ## the check's lines are the counts the fit records
    a <- loud$fit
    expect_identical(loud$lines, c("iteration     3\n",
                                   sprintf("  stable variables:  %5d\n",
                                           a$stable_counts[["3"]])))
    expect_identical(a$stable_counts[["3"]], 11L)
    expect_identical(a$stopped_at, 3L)
    expect_length(a$mean_oob_error, 3L)
    expect_true(all(a$mean_oob_error > 0 & a$mean_oob_error < 1))
    ## suppressMessages() quiets the run; an exiting handler leaves it
    set.seed(3)
    expect_silent(suppressMessages(learn_weights(sim$x, sim$y, trees = 8,
                                                 iterations = 6,
                                                 check_period = 3,
                                                 check_size = 11)))
    left <- tryCatch(learn_weights(sim$x, sim$y, trees = 8, iterations = 6,
                                   check_period = 3, check_size = 11),
                     message = function(m) conditionMessage(m))
    expect_identical(left, "iteration     3\n")
    ## a sink opened by the caller survives a quiet call
    tmp <- tempfile()
    sink(tmp)
    set.seed(3)
    invisible(learn_weights(sim$x, sim$y, trees = 8, iterations = 6,
                            verbose = FALSE))
    cat("after\n")
    sink()
    expect_identical(readLines(tmp), "after")
})

test_that("set.seed before a call repeats it; a new seed changes it", {
    sim <- userData(seed = 13)
    set.seed(77); a <- learn_weights(sim$x, sim$y, trees = 6, iterations = 4,
                                     verbose = FALSE)
    set.seed(77); b <- learn_weights(sim$x, sim$y, trees = 6, iterations = 4,
                                     verbose = FALSE)
    d <- learn_weights(sim$x, sim$y, trees = 6, iterations = 4, verbose = FALSE)
    expect_identical(a, b)
    expect_false(identical(a$weights, d$weights))
    expect_equal(sum(a$weights), 1)
    expect_true(all(a$weights >= 0))
})

test_that("the default settings follow the data and the score", {
    ## usable variables, n -> trees, check_size (check every 10); the score
    ## sets the list length, the iterations and the trees per iteration (the
    ## measured scores grow all their trees in one iteration)
    cases <- list(list(p = 30, n = 20L, trees = 234L, top = 20L),
                  list(p = 16, n = 24L, trees = 200L, top = 15L),
                  list(p = 3, n = 30L, trees = 132L, top = 2L))
    byScore <- list(weights = c(vpt = 2L, iterations = 200L, perTree = 1L),
                    gini = c(vpt = 20L, iterations = 1L, perTree = 10L),
                    error = c(vpt = 10L, iterations = 1L, perTree = 20L))
    for (cs in cases) for (score in names(byScore)) {
        sim <- userData(n = cs$n, p = cs$p, seed = 14)
        set.seed(1)
        fit <- learn_weights(sim$x, sim$y, score = score, check_period = 0,
                             trees = if (cs$p > 10) 20, verbose = FALSE)
        s <- fit$settings
        info <- paste("p =", cs$p, score)
        expect_identical(s$vars_per_tree, min(byScore[[score]][["vpt"]], as.integer(cs$p)),
                         info = info)
        expect_identical(s$iterations, byScore[[score]][["iterations"]], info = info)
        expect_identical(fit$iterations_run, s$iterations, info = info)
        expect_identical(s$check_size, cs$top, info = info)
        expect_identical(s$node_capacity, 2L * cs$n - 1L, info = info)
        expect_identical(s$score, score, info = info)
        expect_identical(s$zoom_size, if (score == "gini") 1000L else 500L, info = info)
        expect_true(all(fit$node_counts %% 2L == 1L &
                        fit$node_counts <= 2L * cs$n - 1L), info = info)
        set.seed(1)
        short <- learn_weights(sim$x, sim$y, score = score, iterations = 1,
                               verbose = FALSE)
        expect_identical(short$settings$trees, byScore[[score]][["perTree"]] * cs$trees,
                         info = info)
        expect_identical(short$settings$check_period, 10L, info = info)
    }
    ## the rule counts the variables that can split
    sim <- userData(n = 20, p = 16, seed = 14)
    fit <- learn_weights(cbind(sim$x, flat = 0), sim$y, iterations = 2,
                         verbose = FALSE)
    expect_identical(fit$settings$trees, 2000L)
    expect_identical(fit$settings$iterations, 2L)
    expect_identical(fit$settings$score, "gini")
    ## the score, the trees' size and the class prior follow the classes
    ## (two equal, two or three with a small one, three to five), and are
    ## what the same settings given give
    cases <- list(
        list(K = 2, y = NULL, score = "gini", capacity = 79L, prior = "frequency"),
        list(K = 2, y = factor(rep(c("a", "b"), c(32, 8))), score = "gini",
             capacity = 79L, prior = "balanced"),
        list(K = 3, y = factor(rep(c("a", "b", "c"), c(18, 17, 5))), score = "gini",
             capacity = 79L, prior = "balanced"),
        list(K = 3, y = NULL, score = "error", capacity = 3L, prior = "balanced"),
        list(K = 4, y = NULL, score = "error", capacity = 3L, prior = "balanced"),
        list(K = 5, y = NULL, score = "gini", capacity = 3L, prior = "balanced"))
    for (cs in cases) {
        sim <- userData(n = 40, p = 8, seed = 3, classes = cs$K)
        y <- if (is.null(cs$y)) sim$y else cs$y
        info <- paste(cs$K, "classes", if (!is.null(cs$y)) "(one small)")
        set.seed(2)
        fit <- learn_weights(sim$x, y, trees = 20, verbose = FALSE)
        expect_identical(fit$score_type, cs$score, info = info)
        expect_identical(fit$settings$node_capacity, cs$capacity, info = info)
        expect_identical(fit$settings$class_prior, cs$prior, info = info)
        set.seed(2)
        given <- learn_weights(sim$x, y, trees = 20, score = cs$score,
                               node_capacity = cs$capacity, class_prior = cs$prior,
                               verbose = FALSE)
        expect_identical(given[names(fit) != "call"], fit[names(fit) != "call"],
                         info = info)
    }
})

rawLearn <- function(x, labels, xt, tl, K, trees, vpt, top, prior, divisor,
                     M, weighted, cw, score) {
    call_routine("classLearn", classLearn_args(
        sampleMajor(x), labels, K, treeCount = trees, varsPerTree = vpt,
        topVarCount = top, classPrior = prior, voteDivisor = divisor, nodeCapacity = M,
        testX = sampleMajor(xt), testLabel = tl, varScore = score,
        useClassWeight = weighted, classWeight = cw, dims = c(ncol(x), nrow(x))))
}

test_that("learn_curves returns the numbers of the raw call", {
    sim <- userData(n = 45, p = 15, seed = 31, classes = 3)
    tr <- 1:30
    x <- sim$x[tr, ]; y <- sim$y[tr]; xt <- sim$x[-tr, ]; yt <- sim$y[-tr]
    score <- setNames(runif(15), colnames(x))
    sizes <- as.vector(table(y))
    cases <- list(
        list(trees = 12, top = 8, vpt = 3, prior = NULL, rprior = rep(1, 3),
             weighted = FALSE),
        list(trees = 7, top = 3, vpt = 4, prior = "balanced",
             rprior = 1 / sizes, weighted = TRUE),
        list(trees = 9, top = 15, vpt = 2, prior = c(2, 1, 1),
             rprior = c(2, 1, 1), weighted = FALSE))
    for (cs in cases) {
        set.seed(40)
        ## a fixed list (vars_per_tree >= top_count) is run, with a warning
        expect_warning(
            cur <- learn_curves(x, y, xt, yt, score = score, trees = cs$trees,
                                top_count = cs$top, vars_per_tree = cs$vpt,
                                class_prior = cs$prior,
                                class_weighted = cs$weighted,
                                 rng = "sequential"),
            if (cs$vpt >= cs$top) "vars_per_tree \\(4\\) is not below top_count"
            else NA)
        s1 <- .Random.seed
        set.seed(40)
        raw <- rawLearn(x, as.integer(y), xt, as.integer(yt), 3L, cs$trees,
                        cs$vpt, cs$top, cs$rprior, rep(1, 3), 59L,
                        as.integer(cs$weighted), 1 / (3 * sizes), score)
        expect_identical(s1, .Random.seed)
        expect_identical(cur$test_error, raw$testError)
        expect_identical(cur$train_error, raw$trainError)
        expect_identical(cur$node_counts, raw$treeNodeCount)
        expect_identical(as.vector(t(cur$train_votes)), raw$trainVotes)
        expect_identical(as.vector(t(cur$test_votes)), raw$testVotes)
        expect_identical(dimnames(cur$test_votes), list(NULL, levels(y)))
        expect_identical(as.integer(cur$test_class), raw$testForestClass)
        expect_identical(as.integer(cur$train_class), raw$trainForestClass)
        expect_identical(levels(cur$train_class), levels(y))
        cnt <- raw$treeNodeCount[cs$trees]
        split <- raw$nodeState[seq_len(cnt)] == 1L
        expect_identical(cur$last_tree$state == "split", split)
        expect_identical(cur$last_tree$split_value[split],
                         raw$splitValue[seq_len(cnt)][split])
        ## the forest class is the one with most votes (equal divisors)
        best <- apply(cur$test_votes, 1, max)
        got <- cur$test_votes[cbind(seq_along(best), as.integer(cur$test_class))]
        expect_identical(got, best)
        expect_equal(rowSums(cur$test_votes), rep(cs$trees, nrow(xt)))
    }
})

test_that("learn_curves matches test columns by name, score by name or weights", {
    sim <- userData(n = 40, p = 10, seed = 33)
    tr <- 1:28
    x <- sim$x[tr, ]; y <- sim$y[tr]; xt <- sim$x[-tr, ]; yt <- sim$y[-tr]
    score <- setNames(seq(1, 0.1, length.out = 10), colnames(x))
    run <- function(...) { set.seed(9); cur <- learn_curves(...); cur$call <- NULL; cur }
    ref <- run(x, y, xt, yt, score, trees = 10, top_count = 5)
    perm <- sample(10)
    expect_identical(run(x, y, xt[, perm], yt, score, trees = 10,
                         top_count = 5), ref)
    expect_identical(run(x, y, xt, yt, score[perm], trees = 10, top_count = 5),
                     ref)
    expect_identical(run(as.data.frame(x), y, as.data.frame(xt), yt, score,
                         trees = 10, top_count = 5), ref)
    ## unnamed test data: by position
    expect_identical(run(x, y, unname(xt), yt, score, trees = 10,
                         top_count = 5)$test_error, ref$test_error)
    ## unnamed score: by position
    expect_identical(run(x, y, xt, yt, unname(score), trees = 10,
                         top_count = 5)$test_error, ref$test_error)
    ## test labels as characters
    expect_identical(run(x, y, xt, as.character(yt), score, trees = 10,
                         top_count = 5)$test_error, ref$test_error)
    ## a fit: its weights for the weights score, else its ranking, which
    ## a ranking of names gives too; the result shows what was passed
    shown <- function(cur) cur[setdiff(names(cur), c("score", "score_type"))]
    for (score in c("weights", "gini", "error")) {
        set.seed(2)
        fit <- learn_weights(x, y, score = score, trees = 5, iterations = 3,
                             verbose = FALSE)
        byFit <- run(x, y, xt, yt, fit, trees = 10, top_count = 5)
        want <- if (score == "weights") run(x, y, xt, yt, fit$weights,
                                            trees = 10, top_count = 5)
                else run(x, y, xt, yt, setNames(10:1, fit$ranking), trees = 10,
                         top_count = 5)
        expect_identical(shown(byFit), shown(want), info = score)
        expect_identical(byFit$ranking, fit$ranking, info = score)
        expect_identical(byFit$score_type, score)
        expect_identical(byFit$score, quill:::rankingValues(fit), info = score)
        byNames <- run(x, y, xt, yt, fit$ranking, trees = 10, top_count = 5)
        expect_identical(shown(byNames), shown(if (score == "weights")
            run(x, y, xt, yt, setNames(10:1, fit$ranking), trees = 10,
                top_count = 5) else want), info = score)
        expect_identical(byNames$score_type, "ranking")
    }
})

test_that("on a strong signal the weights find the informative variables", {
    ## Checks the whole path end to end: a layout or coding slip in the
    ## wrappers would scatter the weight over noise variables.
    for (s in 1:3) {
        sim <- simulate_wide(n = 60, p = 40, informative = 3, effect = 2,
                             seed = s)
        set.seed(s)
        fit <- learn_weights(sim$x, sim$y, trees = 50, iterations = 20,
                             check_size = 3, verbose = FALSE)
        expect_setequal(head(fit$ranking, 3), sim$informative)
        tr <- 1:40
        good <- learn_curves(sim$x[tr, ], sim$y[tr], sim$x[-tr, ], sim$y[-tr],
                             score = fit, trees = 20, top_count = 3)
        bad <- learn_curves(sim$x[tr, ], sim$y[tr], sim$x[-tr, ], sim$y[-tr],
                            score = -fit$weights, trees = 20, top_count = 3)
        expect_lt(good$test_error[20], 0.15)
        expect_gt(bad$test_error[20], 0.3)
    }
})

test_that("errors of the native runs name the argument, not the internal call", {
    sim <- userData(n = 30, p = 6, seed = 3)
    x <- sim$x
    x[, 1] <- 1
    # (a list of the one best variable for every tree also warns)
    err <- tryCatch(suppressWarnings(
                        learn_curves(x, sim$y, x, sim$y, score = c(10, 1:5), trees = 2,
                                     top_count = 1, vars_per_tree = 1)),
                    error = function(e) e)
    expect_match(conditionMessage(err), "^score: none of the 1 best-ranked variables")
    expect_null(conditionCall(err))
})
