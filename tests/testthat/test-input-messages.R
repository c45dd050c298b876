## Covers R/input_training.R, R/input_sample_rows.R, R/input_frame_matrix.R.
## Ordinary mistakes that used to give a misleading message or a silent
## wrong answer: each now says what happened, naming the argument.

messageData <- function() {
    sim <- simulate_wide(n = 40, p = 6, informative = 2, seed = 71)
    list(x = sim$x, y = sim$y)
}

test_that("misshapen data are reported as what they are", {
    d <- messageData()
    withMatrix <- data.frame(d$x[, 1:2]); withMatrix$m <- d$x[, 3:4]
    withFactor <- data.frame(d$x); withFactor$g <- factor(rep(c("a", "b"), 20))
    withDate <- data.frame(d$x); withDate$when <- Sys.Date() + 1:40
    lw <- function(...) learn_weights(..., trees = 2, iterations = 1, verbose = FALSE)
    lc <- function(...) learn_curves(..., score = 6:1, trees = 2)
    cases <- list(
        list(quote(lw(withMatrix, d$y)),
             "^x: has columns that are neither numbers nor factors: m \\(matrix\\); as.matrix\\(x\\) splits matrix columns"),
        list(quote(lw(withDate, d$y)),
             "^x: has columns that are neither numbers nor factors: when \\(Date\\); code the others as numbers \\(as.numeric\\(\\)\\) or as factors$"),
        list(quote(lc(d$x[1:30, ], d$y[1:30], unname(d$x[31, 1:4]), d$y[31])),
             "^xtest: is a vector of 4 values but there are 6 variables"),
        list(quote(lc(d$x[1:30, ], d$y[1:30], d$x[31, 1:4], d$y[31])),
             "^xtest: is a named vector of 4 values that lacks the variables V5, V6"),
        list(quote(learn_weights(d$x, d$y, iterations = .Machine$integer.max)),
             "^iterations: must lie between 1 and 2147483646, not 2147483647"),
        list(quote(lc(d$x[1:30, ], d$y[1:30], d$x[31:40, ], d$y[31:40], tree = 3)),
             "^unknown argument: tree; settings must be named in full"),
        list(quote(lc(d$x[1:30, ], d$y[1:30], d$x[31:40, ], d$y[31:40], 5)),
             "^unknown argument: \\(unnamed\\)"),
        list(quote(learn_curves(d$x, d$y, d$x)), "^ytest: is missing"))
    for (case in cases)
        expect_error(eval(case[[1]]), case[[2]], info = deparse(case[[1]]))
    ## the matrix column spelled out; a factor is one variable either way
    set.seed(1)
    a <- lw(as.matrix(withMatrix), d$y)
    expect_identical(names(a$weights), c("V1", "V2", "m.V3", "m.V4"))
    set.seed(1)
    b <- lw(y ~ ., data = cbind(withFactor, y = d$y))
    expect_identical(tail(names(b$weights), 1), "g")
    expect_identical(names(lw(withFactor, d$y)$weights), names(b$weights))
})

test_that("one test sample may come as a named or a full-length vector", {
    d <- messageData()
    tr <- 1:30
    run <- function(xtest) {
        set.seed(3)
        learn_curves(d$x[tr, ], d$y[tr], xtest, d$y[31], score = 6:1, trees = 3)
    }
    ref <- run(d$x[31, , drop = FALSE])
    expect_identical(run(d$x[31, ])$test_votes, ref$test_votes)
    expect_identical(run(d$x[31, 6:1])$test_votes, ref$test_votes)
    expect_identical(run(unname(d$x[31, ]))$test_votes, ref$test_votes)
    ## one variable: a vector is still many samples of it
    set.seed(3)
    one <- learn_curves(d$x[tr, 1], d$y[tr], d$x[31:40, 1], d$y[31:40],
                        score = 1, trees = 1)
    expect_identical(one$dims[["test_samples"]], 10L)
})

test_that("an empty column name gives that column a name, not every column", {
    d <- messageData()
    x <- d$x
    colnames(x)[4] <- ""
    set.seed(2)
    fit <- learn_weights(x, d$y, trees = 2, iterations = 1, verbose = FALSE)
    expect_identical(names(fit$weights), c("V1", "V2", "V3", "V4", "V5", "V6"))
    colnames(x) <- c("a", "b", NA, "", "e", "f")
    set.seed(2)
    fit <- learn_weights(x, d$y, trees = 2, iterations = 1, verbose = FALSE)
    expect_identical(names(fit$weights), c("a", "b", "V3", "V4", "e", "f"))
    ## the given names still match test columns by name (the filled ones
    ## stand for positions, so those stay in place)
    xt <- x[1:5, c(6, 2:5, 1)]
    set.seed(2)
    cur <- learn_curves(x, d$y, xt, d$y[1:5], score = 6:1, trees = 2)
    set.seed(2)
    ref <- learn_curves(x, d$y, x[1:5, ], d$y[1:5], score = 6:1, trees = 2)
    expect_identical(cur$test_votes, ref$test_votes)
})
