## Covers R/weights_methods.R, R/curves_methods.R, R/weights_plot.R,
## R/curves_plot.R.
## print, summary, plot and as.data.frame of the two result classes.

methodFits <- local({
    fits <- NULL
    function() {
        if (is.null(fits)) {
            sim <- simulate_wide(n = 40, p = 30, informative = 3, effect = 2,
                                 seed = 17)
            tr <- 1:28
            set.seed(5)
            w <- learn_weights(sim$x[tr, ], sim$y[tr], trees = 15,
                               iterations = 10, check_period = 2,
                               check_size = 5, verbose = FALSE)
            set.seed(6)
            cur <- learn_curves(sim$x[tr, ], sim$y[tr], sim$x[-tr, ],
                                sim$y[-tr], score = w, trees = 12,
                                top_count = 6)
            set.seed(5)
            ww <- learn_weights(sim$x[tr, ], sim$y[tr], score = "weights",
                                trees = 15, iterations = 10, check_period = 2,
                                check_size = 5, verbose = FALSE)
            set.seed(5)
            screened <- learn_weights(sim$x[tr, ], sim$y[tr], score = "error",
                                      zoom_size = 12, trees = 15,
                                      verbose = FALSE)
            fits <<- list(w = w, cur = cur, sim = sim, ww = ww,
                          screened = screened)
        }
        fits
    }
})

test_that("print and summary show the top variables with their weights", {
    ## whole lines: on a narrower console they wrap (test-view-console.R)
    local_reproducible_output(width = 200)
    f <- methodFits()
    w <- f$w
    out <- capture.output(res <- print(w, top = 4))
    expect_identical(res, w)
    top <- head(w$ranking, 4)
    for (v in top) expect_true(any(grepl(paste0("\\b", v, "\\b"), out, perl = TRUE)), info = v)
    expect_true(any(grepl("Top 4 variables", out)))
    expect_false(any(grepl(paste0("\\b", w$ranking[5], "\\b"), out, perl = TRUE)))
    expect_true(any(grepl(if (is.na(w$stopped_at)) "ran all iterations"
                          else sprintf("stopped at iteration %d", w$stopped_at),
                          out)))
    expect_true(any(grepl(sprintf("%.4f", w$mean_oob_error[length(w$mean_oob_error)]),
                          out, fixed = TRUE)))
    ## the top table shows the value that ranked, and says which it was
    shown <- list(list(fit = w, column = "score", values = w$score,
                       said = "ranked by the Gini decrease per listing"),
                  list(fit = f$ww, column = "weight", values = f$ww$weights,
                       said = "ranked by the learned weights"),
                  list(fit = f$screened, column = "score", values = f$screened$score,
                       said = "ranked by the mean out-of-bag error"))
    for (sh in shown) {
        s <- summary(sh$fit, top = 5)
        expect_s3_class(s, "summary.quill_weights")
        expect_identical(s$top$variable, head(sh$fit$ranking, 5))
        expect_identical(s$top[[sh$column]],
                         unname(sh$values[head(sh$fit$ranking, 5)]))
        sout <- capture.output(print(s))
        for (v in head(sh$fit$ranking, 5))
            expect_true(any(grepl(paste0("\\b", v, "\\b"), sout, perl = TRUE)))
        expect_true(any(grepl("lowest mean out-of-bag error of the single trees", sout)))
        expect_true(any(startsWith(trimws(sout), sh$said)), info = sh$said)
        expect_identical(any(grepl("^  screen: 150 one-variable trees kept 12 of 30 variables",
                                   sout)), !is.null(sh$fit$screen))
    }
    ## the counts and errors say what they are of
    labels <- c(sprintf("^  %d of 30 variables have a weight above 0; select_variables\\(\\) tells how many matter$",
                        sum(w$weights > 0)),
                "^  mean out-of-bag error of the single trees: ")
    for (label in labels) expect_match(out, label, all = FALSE)

    cur <- f$cur
    cout <- capture.output(print(cur, top = 3))
    for (v in head(cur$ranking, 3)) expect_true(any(grepl(paste0("\\b", v, "\\b"), cout, perl = TRUE)))
    expect_true(any(grepl(sprintf("%.4f", cur$test_error[12]), cout, fixed = TRUE)))
    cs <- summary(cur)
    expect_identical(sum(cs$confusion), length(cur$test_class))
    expect_identical(sum(diag(cs$confusion)),
                     sum(cur$test_class == cur$test_labels))
    csout <- capture.output(print(cs))
    expect_true(any(grepl("observed", csout)))
})

test_that("a single iteration of another score shows no weights", {
    f <- methodFits()
    one <- f$screened
    expect_identical(c(one$score_type, one$iterations_run), c("error", "1"))
    out <- capture.output(print(one))
    expect_false(any(grepl("weight above", out)))
    expect_false("weight" %in% names(as.data.frame(one)))
    ## the error per iteration of one iteration is a single point: not drawn
    texts <- pdfTexts(function() plot(one))
    expect_true(any(startsWith(texts, "Top 20 by error score")))
    expect_false(any(grepl("iteration", texts)))
    ## more iterations learn the weights, which are then shown
    for (fit in list(f$w, f$ww)) {
        expect_true(any(grepl("have a weight above 0", capture.output(print(fit)))))
        expect_true("Out-of-bag error per iteration" %in% pdfTexts(function() plot(fit)))
    }
})

test_that("a run that never stops says so", {
    sim <- simulate_wide(n = 20, p = 10, informative = 2, seed = 4)
    set.seed(1)
    w <- learn_weights(sim$x, sim$y, trees = 3, iterations = 3,
                       check_period = 0, verbose = FALSE)
    expect_true(is.na(w$stopped_at))
    expect_identical(w$iterations_run, 3L)
    expect_true(any(grepl("no stability check", capture.output(print(w)))))
    ## one iteration has one error to show
    set.seed(1)
    one <- learn_weights(sim$x, sim$y, trees = 3, iterations = 1, verbose = FALSE)
    expect_match(capture.output(print(one)),
                 sprintf("^  mean out-of-bag error of the single trees: %.4f$",
                         one$mean_oob_error), all = FALSE)
})

test_that("as.data.frame gives the weights by rank and the curves per tree", {
    f <- methodFits()
    ## the weights of one iteration of another score are a single step
    ## from uniform: no column
    expect_identical(f$screened$iterations_run, 1L)
    for (w in list(f$w, f$ww, f$screened)) {
        d <- as.data.frame(w)
        learned <- w$score_type == "weights" || w$iterations_run > 1L
        expect_identical(names(d), c("variable", if (learned) "weight", "score",
                                     "rank", "listings", "error_sum",
                                     "gini_sum", "stage"))
        expect_identical(d$variable, w$ranking)
        expect_identical(d$rank, seq_len(30))
        if (learned)
            expect_identical(d$weight, unname(w$weights[w$ranking]))
        expect_identical(d[c("listings", "error_sum", "gini_sum", "stage")],
                         `rownames<-`(w$statistics[w$ranking, ], NULL))
        scored <- d$stage == "weighting"
        expect_identical(d$score[scored],
                         unname((if (w$score_type == "weights") w$weights
                                 else w$score)[w$ranking[scored]]))
        expect_true(all(diff(d$score[scored]) <= 0))
        expect_identical(scored, seq_len(30) <= sum(scored))
    }
    dc <- as.data.frame(f$cur)
    expect_identical(names(dc), c("trees", "test_error", "train_error", "nodes"))
    expect_identical(dc$test_error, f$cur$test_error)
    expect_identical(dc$nodes, f$cur$node_counts)
    expect_identical(nrow(dc), 12L)
})

test_that("every plot method draws into a png file", {
    f <- methodFits()
    draws <- list(
        weights = function() plot(f$w),
        weights_bar = function() plot(f$w, top = 5, which = 1),
        weights_error = function() plot(f$w, which = 2),
        one_iteration = function() plot(f$screened),
        curves = function() plot(f$cur))
    for (nm in names(draws)) {
        file <- tempfile(fileext = ".png")
        grDevices::png(file, width = 600, height = 400)
        expect_no_error(draws[[nm]]())
        grDevices::dev.off()
        expect_true(file.exists(file) && file.size(file) > 0, info = nm)
        unlink(file)
    }
    expect_error(plot(f$w, which = 3), "^which: ")
    expect_error(plot(f$screened, which = 2),
                 "^which: plot 2 draws the error per iteration, and this fit ran a single iteration")
})

test_that("the quick start demo runs and writes its picture", {
    dir <- tempfile("demo")
    dir.create(dir)
    old <- setwd(dir)
    on.exit({ setwd(old); unlink(dir, recursive = TRUE) })
    out <- capture.output(suppressMessages(
        demo("quickstart", package = "quill", ask = FALSE, echo = FALSE)))
    expect_true(any(grepl("of the 10 informative variables rank among the top 10",
                          out)))
    expect_true(any(grepl("Top 15 variables", out)))
    png <- file.path(dir, "quill-quickstart.png")
    expect_true(file.exists(png) && file.size(png) > 0)
})
