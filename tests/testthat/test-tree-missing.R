## Covers R/tree_table.R, R/tree_descent.R, R/tree_validate.R and predict()
## on missing cells.
## The trees of the R functions on data with missing cells: their table
## against the literal driver's arrays, the R descent against the literal
## prediction, and predict() against the native runs' own votes and errors.

test_that("learn_weights on missing cells keeps the literal driver's trees, and the descent follows them", {
    ran <- 0
    for (seed in 1:40) {
        set.seed(seed)
        K <- sample(2:3, 1)
        V <- sample(2:6, 1)
        n <- sample((K + 6L):40, 1)
        y <- lit_random_labels(n, K)
        x <- with_missing_cells(lit_random_data(V, n, constant = FALSE), y)
        newX <- with_missing_cells(lit_random_data(V, 12), sample(K, 12, TRUE),
                                   shares = c(0.2, 0.5, 1))
        if (!every_variable_splits(x)) next
        ran <- ran + 1
        trees <- sample(2:5, 1)
        M <- lit_odd_capacity()
        vpt <- sample(V, 1)
        a <- classAgregTree_args(x, y, K, options = c(0L, 0L, 1L, 0L), treeCount = trees,
                                 iterationCount = 2L, stableIteration = 0L,
                                 varsPerTree = vpt, topCount = 1L, nodeCapacity = M)
        a$missingLeft <- integer(length(a$nodeState))
        info <- paste("seed", seed)
        fit <- lit_seeded(seed, function()
            learn_weights(t(x), y, score = "weights", trees = trees, iterations = 2,
                          vars_per_tree = vpt, check_period = 0, node_capacity = M,
                          class_prior = "frequency",
                          keep_all_trees = TRUE, rng = "sequential", verbose = FALSE))
        ref <- lit_seeded(seed, function() lit_classAgregTree(a, lit_missing_ops(x))$args)
        expect_identical(fit$seed, ref$seed, info = info)
        w <- fit$value
        r <- ref$value
        expect_identical(unname(w$weights), r$proba, info = info)
        vars <- names(w$weights)
        newdata <- `colnames<-`(t(newX), vars)
        votes <- matrix(0, 12, K, dimnames = list(NULL, w$classes))
        for (t in seq_len(trees)) {
            slot <- (t - 1L) * M + seq_len(r$treeNodeCount[t])
            twice <- as.vector(rbind(2L * slot - 1L, 2L * slot))
            table <- w$trees[w$trees$tree == t, ]
            rownames(table) <- NULL
            expect_identical(table, lit_tree_table(
                t, length(slot), r$nodeState[slot], r$splitVar[slot], r$splitValue[slot],
                r$childNode[twice], r$terminalClass[slot], r$missingLeft[slot], vars,
                w$classes), info = paste(info, "tree", t))
            want <- lit_predictClassTree(as.double(newX), 12L, V, r$childNode[twice],
                                         r$nodeState[slot], r$splitValue[slot],
                                         r$splitVar[slot], r$terminalClass[slot],
                                         r$missingLeft[slot])$treeClass
            expect_identical(quill:::treeClassCodes(table, newdata), want,
                             info = paste(info, "tree", t))
            votes[cbind(1:12, want)] <- votes[cbind(1:12, want)] + 1
        }
        expect_identical(predict(w, newdata, type = "votes"), votes, info = info)
    }
    expect_gt(ran, 25)
})

test_that("predict() on missing cells gives the native runs' votes and out-of-bag errors", {
    for (seed in 1:8) {
        classes <- 2 + seed %% 2
        d <- missing_user_data(seed, classes = classes)
        info <- paste("seed", seed)
        set.seed(seed)
        cur <- learn_curves(d$x, d$y, d$xt, d$yt, score = runif(9), trees = 15,
                            top_count = 6, keep_forest = TRUE, threads = 2)
        expect_true(any(cur$forest$missing == "left", na.rm = TRUE), info = info)
        expect_identical(predict(cur, d$xt, "votes"), cur$test_votes, info = info)
        expect_identical(predict(cur, d$x, "votes"),
                         `storage.mode<-`(cur$train_votes, "double"), info = info)
        expect_identical(unname(predict(cur, d$xt)), cur$test_class, info = info)

        set.seed(seed)
        w <- learn_weights(d$x, d$y, trees = 9, iterations = 2, keep_all_trees = TRUE,
                           keep_bag_counts = TRUE, class_weighted = seed %% 4 == 0,
                           rng = if (seed %% 3 == 0) "sequential" else "streams",
                           threads = if (seed %% 3 != 0) 2, verbose = FALSE)
        code <- vapply(split(w$trees, w$trees$tree), quill:::treeClassCodes,
                       integer(nrow(d$x)), x = d$x)
        label <- as.integer(d$y)
        weight <- if (w$settings$class_weighted)
                      1 / (length(w$classes) * w$class_sizes[label]) else rep(1, length(label))
        err <- vapply(seq_len(9), function(t) {
            oob <- w$bag_counts[, t] == 0
            sum(weight[oob & code[, t] != label]) / sum(weight[oob])
        }, 0)
        expect_equal(Reduce(`+`, err) / 9, w$mean_oob_error[w$iterations_run],
                     tolerance = 1e-14, info = info)
    }
})

test_that("the descent sends a missing value the way its node records", {
    tree <- data.frame(tree = 1L, node = 1:5,
                       state = c("split", "terminal", "split", "terminal", "terminal"),
                       split_var = c("b", NA, "a", NA, NA),
                       split_value = c(0.5, NA, 3, NA, NA),
                       left = c(2L, NA, 4L, NA, NA), right = c(3L, NA, 5L, NA, NA),
                       missing = c("right", NA, "left", NA, NA),
                       class = factor(c(NA, "p", NA, "q", "r")))
    x <- rbind(c(a = 100, b = 0.5), c(3, NaN), c(NaN, NaN), c(NA, 1), c(3.5, 1))
    expect_identical(quill:::treeClassCodes(tree, x), c(1L, 2L, 2L, 2L, 3L))
    tree$missing[c(1, 3)] <- c("left", "right")
    expect_identical(quill:::treeClassCodes(tree, x), c(1L, 1L, 1L, 3L, 3L))
    expect_identical(quill:::treeClassCodes(tree[5:1, ], x), c(1L, 1L, 1L, 3L, 3L))
    expect_error(quill:::validateForest(replace(tree, "missing", list(c("up", NA, "left", NA, NA))),
                                        "forest", c("a", "b"), c("p", "q", "r"), 1),
                 "^object: its element forest has a split whose missing side is not \"left\" or \"right\"")
    expect_silent(quill:::validateForest(tree[names(tree) != "missing"], "forest",
                                         c("a", "b"), c("p", "q", "r"), 1))
})

test_that("a formula fit reads missing cells of new data, a factor's included, through its design", {
    set.seed(3)
    df <- data.frame(Class = factor(rep(c("a", "b"), 20)),
                     u = c(rnorm(20), rnorm(20, 2))[order(rep(1:20, 2))],
                     f = factor(rep(c("lo", "hi", "mid", "hi"), 10)))
    set.seed(4)
    df$u[sample(40, 8)] <- NA
    df$f[c(3, 10)] <- NA
    newdata <- df[c(1:6, 10), c("u", "f")]
    newdata$u[1:2] <- NA
    newdata$f[3] <- NA
    for (form in list(Class ~ u + f, Class ~ u * f)) {
        info <- deparse(form)
        set.seed(5)
        fit <- learn_weights(form, data = df, trees = 8, iterations = 2,
                             keep_all_trees = TRUE, verbose = FALSE)
        ## the variables a formula makes, a factor term as one column
        frame <- function(data)
            reference_formula_frame(form, data, df, na.action = na.pass)
        set.seed(5)
        ref <- learn_weights(frame(df), df$Class, trees = 8, iterations = 2,
                             keep_all_trees = TRUE, verbose = FALSE)
        expect_identical(unname(predict(fit, newdata, "votes")),
                         unname(predict(ref, frame(newdata), "votes")), info = info)
    }
})
