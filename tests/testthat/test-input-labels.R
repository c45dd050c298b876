## Class labels: numbers are values, so their printed form never decides a
## class, and labels that name no number are refused.

labelData <- function() {
    sim <- simulate_wide(n = 30, p = 5, informative = 2, seed = 41)
    list(x = sim$x, y = sim$y, tr = 1:20)
}

test_that("non-finite numeric labels are refused, not turned into classes", {
    d <- labelData()
    y <- c(1, 2)[as.integer(d$y)]
    cases <- list(
        list(replace(y, 3, NaN), "^y: numeric labels must be finite; found NaN at sample 3"),
        list(replace(y, 5, Inf), "^y: numeric labels must be finite; found Inf at sample 5"),
        list(replace(y, 1, -Inf), "^y: numeric labels must be finite; found -Inf at sample 1"),
        list(replace(y, 2, NA), "^y: must not contain missing labels"))
    for (case in cases)
        expect_error(learn_weights(d$x, case[[1]], trees = 2, iterations = 1,
                                   verbose = FALSE), case[[2]])
    tr <- d$tr
    lc <- function(ytest) learn_curves(d$x[tr, ], y[tr], d$x[-tr, ], ytest,
                                       score = 5:1, trees = 2)
    expect_error(lc(replace(y[-tr], 2, NaN)),
                 "^ytest: numeric labels must be finite; found NaN at sample 2")
    expect_error(lc(replace(y[-tr], 4, Inf)), "^ytest: numeric labels must be finite")
    expect_error(lc(replace(y[-tr], 4, NA)), "^ytest: must not contain missing labels")
    expect_error(lc(replace(y[-tr], 1, 3)),
                 "^ytest: has labels that are not classes of y: 3$")
})

test_that("numeric labels match by value whatever their type or print form", {
    d <- labelData()
    tr <- d$tr
    codes <- as.integer(d$y)
    run <- function(y, ytest) {
        set.seed(3)
        learn_curves(d$x[tr, ], y[tr], d$x[-tr, ], ytest[-tr], score = 5:1,
                     trees = 4, top_count = 3)
    }
    ref <- run(d$y, d$y)
    big <- c(100000L, 200000L)[codes]
    same <- list(
        "integer against double" = list(big, as.double(big)),
        "double against integer" = list(as.double(big), big),
        "double against text" = list(as.double(big), as.character(big)),
        "negative and zero" = list(c(-1L, 0L)[codes], c(-1, 0)[codes]),
        "factor of printed doubles against numbers" =
            list(factor(as.double(big)), as.double(big)))
    for (nm in names(same)) {
        got <- run(same[[nm]][[1]], same[[nm]][[2]])
        expect_identical(got$test_error, ref$test_error, info = nm)
        expect_identical(got$test_votes, `colnames<-`(ref$test_votes,
                                                       got$classes), info = nm)
        expect_identical(as.integer(got$test_labels), as.integer(ref$test_labels),
                         info = nm)
    }
    ## one naming for a class, whether it came as an integer or a double
    set.seed(1)
    wi <- learn_weights(d$x, big, trees = 2, iterations = 1, verbose = FALSE)
    set.seed(1)
    wd <- learn_weights(d$x, as.double(big), trees = 2, iterations = 1,
                        verbose = FALSE)
    expect_identical(wi$classes, c("100000", "200000"))
    expect_identical(wd$classes, wi$classes)
    expect_identical(wd$weights, wi$weights)
})
