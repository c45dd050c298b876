## Covers the factors of R/selection_shadows.R, R/selection_confirm.R and
## R/selection_predictive.R: a shadow or a confirmation copy of a factor is
## a factor of the permuted levels, coded with the data on all samples as
## a fit codes a factor; the predictive set's folds code their factors
## from their own training part.

## A signal, a factor of few levels (coded by rank), one of many (coded by
## shares before each sample) and an ordered one.
selFactorData <- function(n = 40, seed = 31) {
    set.seed(seed)
    y <- factor(rep(c("a", "b"), each = n / 2))
    x <- data.frame(s = rnorm(n) + 2 * (y == "b"),
                    f = factor(ifelse(y == "b", sample(c("u", "v"), n, TRUE),
                                      sample(c("v", "w", "z"), n, TRUE))),
                    g = factor(sample(sprintf("g%02d", 1:12), n, TRUE)),
                    o = factor(sample(c("lo", "hi"), n, TRUE),
                               levels = c("lo", "hi"), ordered = TRUE))
    list(x = x, y = y)
}

## The data beside their shadows, literally: the columns drawn, each copy
## of a column (a factor permuted as a factor) permuted in turn, then all
## of them coded as a fit codes them.
referenceShadowed <- function(x, y, count) {
    p <- ncol(x)
    source <- if (count < p) sort(sample.int(p, count))
              else rep_len(seq_len(p), count)
    shadows <- lapply(unname(as.list(x))[source], function(col)
        col[sample.int(length(col))])
    all <- c(unname(as.list(x)), shadows)
    names(all) <- paste0("c", seq_along(all))
    reference_coded_matrix(as.data.frame(all), y)
}

test_that("the shadows of a factor are factors, coded with the data on all samples", {
    d <- selFactorData()
    checked <- quill:::prepareTraining(d$x, d$y)
    for (count in c(2L, 9L)) {
        set.seed(count)
        got <- quill:::shadowedData(checked, count)
        after <- .Random.seed
        set.seed(count)
        want <- referenceShadowed(d$x, d$y, count)
        info <- paste(count, "shadows")
        expect_identical(after, .Random.seed, info = info)
        expect_identical(unname(got$x), unname(want), info = info)
        shadowFactors <- setdiff(names(got$factors), c("f", "g", "o"))
        copied <- got$vars[-(1:4)] %in% shadowFactors
        expect_true(length(shadowFactors) > 0L, info = info)
        expect_identical(sum(copied), length(shadowFactors), info = info)
    }
})

test_that("the confirmation's copies of a factor are factors of its permuted levels", {
    d <- selFactorData(seed = 32)
    checked <- quill:::prepareTraining(d$x, d$y)
    seen <- new.env()
    trace("weightsFit", bquote(assign("d", d, envir = .(seen))),
          where = asNamespace("quill"), print = FALSE)
    on.exit(untrace("weightsFit", where = asNamespace("quill")))
    set.seed(5)
    conf <- quill:::confirmCandidates(checked, c("s", "f", "o"), list(), 1L)
    run <- seen$d
    expect_identical(conf$copies, 30L)
    copies <- setdiff(names(run$factors), c("f", "o"))
    expect_length(copies, 20L)
    for (name in copies) {
        f <- run$factors[[name]]
        of <- if (f$ordered) "o" else "f"
        expect_identical(f$labels, levels(d$x[[of]]), info = name)
        expect_identical(sort(f$index), sort(as.integer(d$x[[of]])), info = name)
        column <- factor(f$labels[f$index], levels = f$labels, ordered = f$ordered)
        want <- if (f$ordered) as.double(f$index)
                else reference_level_values(column, d$y, NULL)$values
        expect_identical(unname(run$x[, name]), want, info = name)
    }
})

test_that("the predictive set's folds code a factor leader from their own training part", {
    d <- selFactorData(seed = 33)
    checked <- quill:::prepareTraining(d$x, d$y)
    leaders <- c("f", "s", "o")
    curves <- quill:::askCurves(quill:::withThreads(quill:::curvesDefaults, 1L))
    work <- quill:::leaderWorker(quill:::variableColumns(checked, leaders),
                                 checked$y, leaders,
                                 checked$factors[c("f", "o")], 1:3, curves)
    seen <- new.env()
    trace("curvesErrors", bquote({
        assign("d", d, envir = .(seen)); assign("test", test, envir = .(seen))
    }), where = asNamespace("quill"), print = FALSE)
    on.exit(untrace("curvesErrors", where = asNamespace("quill")))
    train <- c(1:12, 21:32)
    held <- setdiff(seq_len(40), train)
    work(list(train = train, test = held))
    want <- reference_level_values(d$x$f[train], d$y[train], NULL)
    expect_identical(unname(seen$d$x[, "f"]), want$values)
    ## held-out samples read the training part's codes of their levels
    codes <- stats::setNames(want$values, as.character(d$x$f[train]))
    expect_identical(unname(seen$test$x[, "f"]),
                     unname(codes[as.character(d$x$f[held])]))
    expect_identical(unname(seen$d$x[, "o"]), as.double(d$x$o[train]))
})
