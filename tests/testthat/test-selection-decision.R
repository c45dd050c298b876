## The arithmetic of the shadow decision: the shadows counted ahead of
## every column, the beta-binomial null fitted to the shadows' hits, its
## tail, and the decision drawn from them.

test_that("the shadows ahead of a column are counted as by brute force, ties against it", {
    set.seed(1)
    cases <- list(list(real = 3, shadows = 4, values = 1:3),
                  list(real = 10, shadows = 1, values = 1:20),
                  list(real = 1, shadows = 30, values = c(0, 0.5, 1)),
                  list(real = 25, shadows = 25, values = seq(0, 1, 0.1)))
    for (cs in cases) for (rep in 1:5) {
        vars <- paste0("v", seq_len(cs$real))
        sh <- paste0("s", seq_len(cs$shadows))
        score <- stats::setNames(sample(cs$values, cs$real + cs$shadows,
                                        replace = TRUE), c(vars, sh))
        brute <- vapply(c(vars, sh), function(col)
            sum(score[setdiff(sh, col)] >= score[[col]]), 0)
        expect_identical(quill:::shadowsAhead(score[sample(length(score))],
                                              vars, sh),
                         as.integer(unname(brute)),
                         info = paste(cs$real, cs$shadows, rep))
    }
})

test_that("the tail of the fitted null is the binomial tail integrated over the beta", {
    cases <- expand.grid(a = c(0.05, 0.5, 2), b = c(3, 40), folds = c(2, 6, 15))
    for (i in seq_len(nrow(cases))) {
        cs <- cases[i, ]
        direct <- vapply(0:cs$folds, function(h) stats::integrate(function(p)
            stats::pbinom(h - 1, cs$folds, p, lower.tail = FALSE) *
                stats::dbeta(p, cs$a, cs$b), 0, 1, rel.tol = 1e-10)$value, 0)
        expect_equal(quill:::hitsTail(0:cs$folds, cs$folds, c(cs$a, cs$b)),
                     pmin(1, direct), tolerance = 1e-6,
                     info = paste(cs, collapse = " "))
    }
})

test_that("the null is the beta-binomial of the shadows' hits, one hit added", {
    folds <- 15L
    set.seed(2)
    cases <- list(overdispersed = stats::rbinom(2000, folds, stats::rbeta(2000, 0.1, 4)),
                  rare = stats::rbinom(1000, folds, 0.002),
                  none = integer(999))
    for (nm in names(cases)) {
        h <- cases[[nm]]
        ab <- quill:::fitHitsNull(h, folds)
        ## No other (a, b) fits the hits and the added one better.
        logLik <- function(ab) sum(lchoose(folds, c(h, 1L)) +
                                   lbeta(c(h, 1L) + ab[1], folds - c(h, 1L) + ab[2]) -
                                   lbeta(ab[1], ab[2]))
        around <- as.matrix(expand.grid(ab[1] * c(0.9, 1, 1.1),
                                        ab[2] * c(0.9, 1, 1.1)))
        best <- max(apply(around, 1, logLik))
        expect_gte(logLik(ab), best - 1e-6 * abs(best))
        ## Its share of shadows with a hit follows theirs and never falls to 0.
        observed <- (sum(h > 0) + 1) / (length(h) + 1)
        fitted <- quill:::hitsTail(1L, folds, ab)
        expect_gt(fitted, observed / 3, label = nm)
        expect_lt(fitted, observed * 3, label = nm)
    }
})

test_that("the decision selects what the null cannot explain and says how sure", {
    folds <- 15L
    set.seed(3)
    null <- function(k) stats::rbinom(k, folds, stats::rbeta(k, 0.1, 4))
    shadows <- null(1000)
    real <- c(15L, 15L, 14L, 14L, null(996))
    vars <- paste0("V", seq_along(real))
    cases <- list(list(alpha = 0.05, adjust = "BH"),
                  list(alpha = 0.01, adjust = "holm"),
                  list(alpha = 0.2, adjust = "none"))
    for (cs in cases) {
        dec <- quill:::shadowDecision(real, shadows, folds, vars, cs$alpha,
                                      cs$adjust)
        info <- paste(cs, collapse = " ")
        expect_identical(dec$variable, vars, info = info)
        expect_identical(dec$hits, real, info = info)
        expect_identical(dec$hit_share, real / folds, info = info)
        expect_identical(dec$q_value, stats::p.adjust(dec$p_value, cs$adjust),
                         info = info)
        ## More hits, smaller p-value.
        o <- order(real)
        expect_false(is.unsorted(rev(dec$p_value[o])), info = info)
        expect_identical(as.character(dec$decision),
                         ifelse(dec$q_value < cs$alpha, "selected",
                                ifelse(real == 0L, "rejected", "tentative")),
                         info = info)
        expect_identical(levels(dec$decision),
                         c("selected", "tentative", "rejected"))
    }
    ## The signals, and no variable the null explains, at the default level.
    dec <- quill:::shadowDecision(real, shadows, folds, vars, 0.05, "BH")
    expect_identical(vars[dec$decision == "selected"], vars[1:4])
    ## A binomial null of the same mean would take the over-dispersed
    ## hits of the variables without signal for signal.
    plain <- stats::p.adjust(stats::pbinom(real - 1, folds, mean(shadows) / folds,
                                           lower.tail = FALSE), "BH")
    expect_gt(sum(plain[-(1:4)] < 0.05), 0)
})

test_that("the confirmation leaves out a candidate the stronger candidates make redundant", {
    ## Six variables that each nearly separate the classes, and one that
    ## follows them only loosely: alone among its copies it beats them all,
    ## but in trees that nearly always hold some of the six it splits
    ## little that the six have not.
    set.seed(1)
    n <- 80
    y <- factor(rep(c("a", "b"), each = n / 2))
    shift <- ifelse(y == "b", 1, 0)
    strong <- sapply(1:6, function(j) 3 * shift + stats::rnorm(n))
    loose <- 0.5 * shift + stats::rnorm(n)
    x <- cbind(strong, loose)
    colnames(x) <- c(paste0("s", 1:6), "loose")
    conf <- quill:::confirmCandidates(x, y, colnames(x), list(), 2L)
    expect_identical(conf$copies, 70L)
    expect_identical(names(conf$score), colnames(x))
    expect_true(all(conf$score[1:6] > conf$best_copy))
    expect_false(conf$score[["loose"]] > conf$best_copy)
    alone <- quill:::confirmCandidates(x, y, "loose", list(), 2L)
    expect_identical(alone$copies, 10L)
    expect_gt(alone$score[["loose"]], alone$best_copy)
    ## It is independent of the six within the classes, so it stands in for
    ## none of them; a noisy copy of one of the six does.
    expect_false(conf$confirmed[["loose"]])
    expect_lt(conf$link[["loose"]], 0.3)
    expect_true(all(is.na(conf$link[1:6])))
    ## (The twin follows s1 within the classes and the classes only
    ## loosely.)
    set.seed(2)
    twin <- cbind(x, twin = x[, "s1"] - 2.5 * shift + stats::rnorm(n, sd = 0.5))
    withTwin <- quill:::confirmCandidates(twin, y, colnames(twin), list(), 2L)
    expect_false(withTwin$score[["twin"]] > withTwin$best_copy)
    expect_gte(withTwin$link[["twin"]], 0.3)
    expect_true(withTwin$confirmed[["twin"]])
    ## The within-class correlation against a plain loop.
    centred <- apply(twin, 2, function(v) v - ave(v, y))
    expect_equal(unname(quill:::strongestLink(twin, y,
                                              c(FALSE, TRUE, rep(FALSE, 6)),
                                              c(TRUE, rep(FALSE, 7)))),
                 abs(cor(centred[, 2], centred[, 1])))
    ## The decision: confirmed candidates stay selected, the others become
    ## tentative; variables that were no candidates keep their decision
    ## and get no score.
    dec <- data.frame(variable = c("s1", "loose", "s2", "v"),
                      decision = factor(c("selected", "selected", "selected",
                                          "rejected"),
                                        c("selected", "tentative", "rejected")),
                      stringsAsFactors = FALSE)
    given <- list(score = c(s1 = 2, loose = 0.5, s2 = NA), best_copy = 1,
                  link = c(s1 = NA, loose = 0.1, s2 = 0.6),
                  confirmed = c(s1 = TRUE, loose = FALSE, s2 = TRUE))
    out <- quill:::confirmDecision(dec, given)
    expect_identical(as.character(out$decision),
                     c("selected", "tentative", "selected", "rejected"))
    expect_identical(out$confirm_score, c(2, 0.5, NA, NA))
    expect_identical(out$confirm_link, c(NA, 0.1, 0.6, NA))
    none <- quill:::confirmDecision(dec, NULL)
    expect_identical(none$confirm_score, rep(NA_real_, 4))
    expect_identical(none$decision, dec$decision)
    ## Many candidates get fewer copies each, never fewer than one.
    expect_identical(quill:::confirmationCopies(c(1L, 200L, 201L, 2000L, 5000L)),
                     c(10L, 10L, 9L, 1L, 1L))
})
