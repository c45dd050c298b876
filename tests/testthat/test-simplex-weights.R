## The weight operations of the R layer, against the raw routines and a
## literal R reference of the draw.

drawReference <- function(w, k) {
    ## Distinct weights only: the native sort then has a single answer.
    ord <- order(w, decreasing = TRUE)
    cum <- Reduce(`+`, w[ord], accumulate = TRUE)   # double sums, in order
    u <- runif(k)
    n <- length(w)
    vapply(u, function(ui) {
        hit <- which(ui <= cum[seq_len(n - 1L)])
        ord[if (length(hit)) hit[1L] else n]
    }, integer(1))
}

test_that("uniform_weights and project_simplex match their worked values", {
    expect_identical(uniform_weights(4), rep(0.25, 4))
    expect_identical(uniform_weights(0), double())
    expect_identical(uniform_weights(3), rep(1 / 3, 3))
    cases <- list(
        list(c(0.5, 0.5, 0.25, 0.25), c(0.375, 0.375, 0.125, 0.125)),
        list(c(1.5, 0.25, -0.75), c(1, 0, 0)),
        list(c(3, 1, 0, -2), c(1, 0, 0, 0)),
        list(c(0.5, 0.5, 0), c(0.5, 0.5, 0)),
        list(7, 1))
    for (case in cases)
        expect_equal(project_simplex(case[[1]]), case[[2]], tolerance = 1e-15,
                     info = paste(case[[1]], collapse = " "))
    expect_identical(names(project_simplex(c(a = 2, b = 1))), c("a", "b"))
    expect_identical(project_simplex(numeric()), double())
})

test_that("project_simplex returns what the raw routine writes", {
    set.seed(11)
    for (i in 1:20) {
        v <- rnorm(sample(1:30, 1), sd = 2)
        raw <- call_routine("simplexe", simplexe_args(v))$proba
        expect_identical(project_simplex(v), raw)
    }
})

test_that("draw_variables equals the reference draw, stream position included", {
    set.seed(99)
    cases <- replicate(40, {
        p <- sample(1:25, 1)
        list(w = project_simplex(runif(p)) + 0, k = sample(0:40, 1),
             seed = sample.int(1e6, 1))
    }, simplify = FALSE)
    for (case in cases) {
        w <- case$w
        if (anyDuplicated(w)) next
        set.seed(case$seed)
        got <- draw_variables(w, case$k)
        seedAfter <- .Random.seed
        set.seed(case$seed)
        want <- if (case$k) drawReference(w, case$k) else integer()
        expect_identical(got, want)
        expect_identical(seedAfter, .Random.seed)
    }
})

test_that("draw_variables is the raw bracketed routine plus one, or names", {
    w <- c(0.125, 0.5, 0.375)
    set.seed(5)
    raw <- call_routine("quill_draw_omega", draw_omega_args(w, varsPerTree = 50L))$omega
    set.seed(5)
    expect_identical(draw_variables(w, 50), raw + 1L)
    set.seed(5)
    expect_identical(draw_variables(c(a = 0.125, b = 0.5, c = 0.375), 50),
                     c("a", "b", "c")[raw + 1L])
    ## the uniform start: ties resolved by the native sort, same as raw
    set.seed(6)
    raw <- call_routine("quill_draw_omega",
                        draw_omega_args(uniform_weights(6), varsPerTree = 30L))$omega
    set.seed(6)
    expect_identical(draw_variables(uniform_weights(6), 30), raw + 1L)
})

test_that("draw_variables moves the stream like runif and differs call to call", {
    set.seed(2); a <- draw_variables(uniform_weights(50), 20); s1 <- .Random.seed
    b <- draw_variables(uniform_weights(50), 20)
    set.seed(2); invisible(runif(20))
    expect_identical(s1, .Random.seed)
    expect_false(identical(a, b))
    set.seed(3); draw_variables(c(0.5, 0.5), 0); s0 <- .Random.seed
    set.seed(3)
    expect_identical(s0, .Random.seed)
    expect_identical(draw_variables(numeric(), 0), integer())
    expect_identical(draw_variables(c(x = 1), 0), character())
    expect_identical(draw_variables(c(0, 1), 10), rep(2L, 10))
})

test_that("weights off the simplex are rescaled before drawing", {
    set.seed(8); got <- draw_variables(c(2, 6, 4), 30)
    set.seed(8); want <- draw_variables(c(2, 6, 4) / 12, 30)
    expect_identical(got, want)
})

test_that("the weight operations refuse bad input naming the argument", {
    bad <- list(
        list(quote(uniform_weights(-1)), "^n: "),
        list(quote(uniform_weights(2.5)), "^n: .*whole"),
        list(quote(uniform_weights("3")), "^n: "),
        list(quote(uniform_weights(c(1, 2))), "^n: "),
        list(quote(uniform_weights(NA)), "^n: "),
        list(quote(project_simplex("a")), "^x: .*numeric"),
        list(quote(project_simplex(c(1, NA))), "^x: .*NA"),
        list(quote(project_simplex(c(1, Inf))), "^x: .*Inf"),
        list(quote(project_simplex(c(1e308, 1e308, -1e308))), "^x: .*overflows"),
        list(quote(draw_variables(c(1e308, 1e308), 1)), "^weights: .*overflows"),
        list(quote(draw_variables(c("a", "b"), 2)), "^weights: .*numeric"),
        list(quote(draw_variables(c(0.5, NaN), 2)), "^weights: .*NaN"),
        list(quote(draw_variables(c(0.5, -0.5, 1), 2)), "^weights: .*negative"),
        list(quote(draw_variables(c(0, 0), 2)), "^weights: .*positive sum"),
        list(quote(draw_variables(numeric(), 1)), "^weights: .*empty"),
        list(quote(draw_variables(c(0.5, 0.5), -1)), "^k: "),
        list(quote(draw_variables(c(0.5, 0.5), 1.5)), "^k: .*whole"),
        list(quote(draw_variables(c(0.5, 0.5), NA)), "^k: "))
    for (case in bad)
        expect_error(eval(case[[1]]), case[[2]], info = deparse(case[[1]]))
})
