## Covers the class prior of learn_weights() (R/engine_weights_settings.R,
## R/engine_class_defaults.R) and the balanced draws of its weighting run
## and screen.
## With class_prior = "balanced" a bootstrap draw of a class of n_k of the
## n samples weighs n / (K^2 n_k) instead of its class frequency n_k / n:
## the literal driver with those draw weights gives the same numbers.

balancedCase <- function(seed) {
  set.seed(seed)
  K <- sample(2:3, 1)
  V <- sample(2:6, 1)
  n <- sample((K + 6L):36, 1)
  # unequal classes: the first takes about half of the samples
  y <- sort(c(rep(1L, n %/% 2), lit_random_labels(n - n %/% 2, K)))[sample(n)]
  x <- lit_random_data(V, n, constant = FALSE)
  options <- c(sample(0:3, 1), sample(0:1, 1), sample(0:1, 1), sample(0:1, 1))
  M <- lit_odd_capacity()
  a <- classAgregTree_args(x, y, K, options, treeCount = sample(1:4, 1),
                           iterationCount = sample(1:4, 1), stableIteration = 0L,
                           varsPerTree = sample(V, 1), topCount = sample(V, 1),
                           nodeCapacity = M)
  a$balancedClasses <- TRUE
  settings <- list(trees = a$treeCount, iterations = a$iterationCount,
                   vars_per_tree = a$varsPerTree, check_size = a$topCount,
                   node_capacity = M, check_period = options[1],
                   keep_bag_counts = options[2] == 1L, keep_all_trees = options[3] == 1L,
                   class_weighted = options[4] == 1L, score = 0L,
                   balanced_classes = TRUE, sequential_rng = TRUE, threads = 1L,
                   verbose = FALSE)
  list(x = x, y = y, K = K, a = a, settings = settings)
}

test_that("balanced draws of the weighting run are the literal driver's", {
  skip_if_not(lit_has_entry("classAgregTree"))
  for (seed in 1:40) {
    cs <- balancedCase(seed)
    lib <- lit_seeded(seed, function()
      .Call(quill:::quill_learn_weights, t(cs$x), cs$y, cs$K, NULL, cs$settings))
    ref <- lit_seeded(seed, function() lit_classAgregTree(cs$a)$args)
    r <- ref$value
    expected <- list(weights = r$proba, mean_oob_error = r$meanOobError,
                     stable_iteration = r$stableIteration, node_counts = r$treeNodeCount,
                     node_state = r$nodeState, split_var = r$splitVar,
                     child_node = r$childNode, terminal_class = r$terminalClass,
                     split_value = r$splitValue,
                     bag_counts = if (cs$settings$keep_bag_counts) r$treeBagCount
                                  else integer(0))
    lit_expect_same(list(lib$value[names(expected)], lib$seed), list(expected, ref$seed),
                    paste("seed", seed))
  }
})

test_that("class_prior reaches the runs, and on equal classes changes nothing", {
  sim <- simulate_wide(n = 40, p = 30, informative = 4, seed = 91)
  fit <- function(y, prior, ...) {
    set.seed(3)
    learn_weights(sim$x, y, class_prior = prior, trees = 20, iterations = 2,
                  score = "weights", keep_all_trees = TRUE, verbose = FALSE, ...)
  }
  same <- function(a, b) {
    a$settings$class_prior <- b$settings$class_prior <- NULL
    a$call <- b$call <- NULL
    identical(a, b)
  }
  expect_true(same(fit(sim$y, "balanced"), fit(sim$y, "frequency")))
  unequal <- sim$y
  unequal[1:8] <- levels(unequal)[1]
  expect_false(same(fit(unequal, "balanced"), fit(unequal, "frequency")))
  # the screen's draws follow it too
  screened <- function(prior) {
    set.seed(4)
    learn_weights(sim$x, unequal, class_prior = prior, zoom_size = 5, trees = 10,
                  verbose = FALSE)$screen
  }
  expect_false(identical(screened("balanced"), screened("frequency")))
  expect_error(fit(sim$y, "even"),
               "^class_prior: must be one of \"frequency\", \"balanced\"")
})
