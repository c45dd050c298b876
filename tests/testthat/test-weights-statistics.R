## Covers R/weights_stages.R (the per-variable sums).
## The per-variable sums of learn_weights() (listings, summed out-of-bag
## error, summed Gini decrease) recomputed from the trees a run keeps.

## Every kept tree of a one-iteration run taken apart: its root variable,
## its out-of-bag error and the Gini decrease of each of its splits, from
## the in-bag weights the grower used (draws times the class prior's
## weight: the class frequency, or n / (K^2 n_k) for balanced draws).
keptTreeFacts <- function(fit, x, y, weighted) {
    codes <- as.integer(y)
    K <- nlevels(y)
    classSize <- tabulate(codes, K)
    prior <- if (fit$settings$class_prior == "balanced")
                 length(codes) / (K^2 * classSize)
             else classSize / length(codes)
    errorWeight <- if (weighted) 1 / (K * classSize[codes]) else rep(1, length(codes))
    squares <- function(w) {
        totals <- vapply(seq_len(K), function(k) sum(w[codes == k]), 0)
        sum(totals^2) / sum(totals)
    }
    gini <- stats::setNames(double(ncol(x)), colnames(x))
    facts <- lapply(split(fit$trees, fit$trees$tree), function(tree) {
        t <- tree$tree[1L]
        w <- fit$bag_counts[, t] * prior[codes]
        at <- rep.int(1L, nrow(x))
        for (r in which(tree$state == "split")) {
            here <- at == tree$node[r]
            left <- here & x[, tree$split_var[r]] <= tree$split_value[r]
            right <- here & !left
            gain <- squares(w * left) + squares(w * right) - squares(w * here)
            gini[tree$split_var[r]] <<- gini[tree$split_var[r]] + max(gain, 0)
            at[left] <- tree$left[r]
            at[right] <- tree$right[r]
        }
        predicted <- as.integer(tree$class)[match(at, tree$node)]
        oob <- fit$bag_counts[, t] == 0L
        wrong <- oob & predicted != codes
        list(root = tree$split_var[1L],
             error = sum(errorWeight[wrong]) / sum(errorWeight[oob]))
    })
    list(root = vapply(facts, `[[`, "", "root"),
         error = vapply(facts, `[[`, 0, "error"), gini = gini)
}

statisticsCases <- list(
    list(n = 40, p = 8, classes = 2, trees = 30, weighted = FALSE, rng = "streams"),
    list(n = 45, p = 6, classes = 3, trees = 25, weighted = TRUE, rng = "streams"),
    list(n = 36, p = 10, classes = 2, trees = 20, weighted = TRUE, rng = "sequential"),
    list(n = 50, p = 5, classes = 4, trees = 24, weighted = FALSE, rng = "sequential"))

oneIteration <- function(case, seed, vars_per_tree) {
    sim <- simulate_wide(n = case$n, p = case$p, informative = 2,
                         classes = case$classes, seed = seed)
    set.seed(seed)
    fit <- learn_weights(sim$x, sim$y, trees = case$trees, iterations = 1,
                         vars_per_tree = vars_per_tree, keep_all_trees = TRUE,
                         keep_bag_counts = TRUE, class_weighted = case$weighted,
                         rng = case$rng, verbose = FALSE)
    list(sim = sim, fit = fit,
         facts = keptTreeFacts(fit, sim$x, sim$y, case$weighted))
}

test_that("one-variable trees give listings, errors and gains that the trees show", {
    for (i in seq_along(statisticsCases)) for (seed in c(2, 13)) {
        case <- statisticsCases[[i]]
        run <- oneIteration(case, seed, vars_per_tree = 1)
        vars <- colnames(run$sim$x)
        root <- factor(run$facts$root, levels = vars)
        st <- run$fit$statistics
        label <- sprintf("case %d seed %g", i, seed)
        expect_identical(rownames(st), vars, label = label)
        expect_identical(st$listings, as.vector(table(root)), label = label)
        expect_equal(st$error_sum,
                     as.vector(tapply(run$facts$error, root, sum, default = 0)),
                     tolerance = 1e-12, label = label)
        expect_equal(st$gini_sum, unname(run$facts$gini), tolerance = 1e-10,
                     label = label)
    }
})

test_that("longer lists count a variable once per tree", {
    # Three entries drawn from three variables repeat one in 7 lists of 9:
    # an entry-wise count would reach three listings per tree.
    for (case in statisticsCases) {
        case$p <- 3
        run <- oneIteration(case, 7, vars_per_tree = 3)
        st <- run$fit$statistics
        treeErrors <- sum(run$facts$error)
        expect_true(all(st$listings <= case$trees))
        expect_true(sum(st$listings) > case$trees)
        expect_true(sum(st$listings) < 3 * case$trees)
        expect_true(all(st$error_sum <= treeErrors + 1e-12))
        expect_equal(st$gini_sum, unname(run$facts$gini), tolerance = 1e-10)
    }
})

test_that("the sums run over every iteration and leave out single-value columns", {
    sim <- simulate_wide(n = 40, p = 9, informative = 2, seed = 4)
    sim$x[, 3] <- 1
    for (rng in c("streams", "sequential")) {
        set.seed(4)
        fit <- learn_weights(sim$x, sim$y, trees = 15, iterations = 6,
                             vars_per_tree = 1, check_period = 0, rng = rng,
                             verbose = FALSE)
        st <- fit$statistics
        expect_identical(sum(st$listings), 15L * 6L)
        expect_equal(sum(st$error_sum), 15 * sum(fit$mean_oob_error),
                     tolerance = 1e-12)
        expect_identical(unlist(st[3, 1:3], use.names = FALSE), c(0, 0, 0))
        expect_identical(st$stage, ifelse(seq_len(9) == 3, "left out", "weighting"))
        expect_true(all(st$gini_sum[-3] >= 0))
    }
})
