## Covers R/engine_curves_settings.R (the class weights).
## The class-weighted errors are what the help says: every sample weighs
## its class's weight (by default 1/(K n_k) with the training class sizes)
## and the error is the misclassified weight over the total weight.

test_that("the class-weighted test and training errors follow the help", {
    sim <- simulate_wide(n = 70, p = 10, informative = 3, classes = 3,
                         effect = 1, seed = 81)
    ## a test set whose class proportions differ from the training set's
    tr <- c(which(sim$y == "class1")[1:16], which(sim$y != "class1")[1:24])
    te <- setdiff(seq_len(70), tr)
    weighted <- function(labels, predicted, w)
        sum(w[labels] * (predicted != labels)) / sum(w[labels])
    for (weights in list(NULL, c(3, 1, 1))) {
        set.seed(6)
        cur <- learn_curves(sim$x[tr, ], sim$y[tr], sim$x[te, ], sim$y[te],
                            score = runif(10), trees = 9, top_count = 6,
                            class_weighted = TRUE, class_weights = weights)
        w <- if (is.null(weights)) 1 / (3 * as.vector(table(sim$y[tr])))
             else weights
        info <- if (is.null(weights)) "default weights" else "given weights"
        expect_equal(cur$test_error[9],
                     weighted(as.integer(cur$test_labels),
                              as.integer(cur$test_class), w),
                     tolerance = 1e-14, info = info)
        expect_equal(cur$train_error[9],
                     weighted(as.integer(cur$train_labels),
                              as.integer(cur$train_class), w),
                     tolerance = 1e-14, info = info)
        expect_identical(unname(cur$settings$class_weights), w, info = info)
    }
})
