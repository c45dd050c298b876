## The arithmetic of the decision: the shadows counted ahead of every
## column, the p-values against the shadows' statistics, the decision and
## the groups drawn from the evidence and the confirmation, and the
## stability of a set over the folds.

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

test_that("a p-value is the shadows' share at or above the statistic, counting itself", {
    set.seed(2)
    cases <- list(list(real = 5, shadows = 50, values = 1:4),
                  list(real = 40, shadows = 400, values = seq(0, 3, 0.25)),
                  list(real = 3, shadows = 1, values = 1:2))
    for (cs in cases) for (adjust in c("BH", "holm")) {
        ev <- list(real = sample(cs$values, cs$real, replace = TRUE),
                   shadows = sample(cs$values, cs$shadows, replace = TRUE))
        vars <- paste0("v", seq_len(cs$real))
        tab <- quill:::evidenceTable(ev, vars, adjust)
        brute <- vapply(ev$real, function(t)
            (1 + sum(ev$shadows >= t)) / (cs$shadows + 1), 0)
        info <- paste(cs$real, cs$shadows, adjust)
        expect_identical(tab$variable, vars, info = info)
        expect_identical(tab$statistic, ev$real, info = info)
        expect_equal(tab$p_value, brute, info = info)
        expect_identical(tab$q_value, stats::p.adjust(tab$p_value, adjust),
                         info = info)
        ## Never below the resolution of the test, which a statistic above
        ## every shadow reaches.
        expect_gte(min(tab$p_value), 1 / (cs$shadows + 1))
    }
    top <- quill:::evidenceTable(list(real = c(9, 1), shadows = c(8, 1, 1)),
                                 c("a", "b"), "none")
    expect_identical(top$p_value, c(1 / 4, 1))
})

test_that("the decision takes the candidates, their confirmation and the guard", {
    evidence <- data.frame(variable = c("a", "b", "c", "d", "e"),
                           statistic = c(9, 9, 8, 7, 1),
                           p_value = c(0.01, 0.01, 0.02, 0.03, 0.9),
                           q_value = c(0.02, 0.02, 0.05, 0.08, 0.9),
                           stringsAsFactors = FALSE)
    confirmation <- list(score = c(a = 3, b = 0.5, c = 2, d = 0.1),
                         link = c(a = NA, b = 0.8, c = NA, d = 0.2),
                         confirmed = c(a = TRUE, b = FALSE, c = TRUE, d = FALSE),
                         stand_in = c(a = FALSE, b = TRUE, c = FALSE, d = FALSE),
                         partner = c(a = NA, b = "a", c = NA, d = "c"))
    cases <- list(
        list(conf = confirmation, confirm = TRUE, useful = TRUE,
             decision = c("selected", "selected", "selected", "tentative",
                          "rejected"),
             role = c("confirmed", "stand-in", "confirmed", NA, NA),
             group = c("a", "a", "c", NA, NA),
             leaders = c("a", "c")),
        list(conf = NULL, confirm = FALSE, useful = TRUE,
             decision = c(rep("selected", 4), "rejected"),
             role = rep(NA, 5), group = rep(NA, 5),
             leaders = c("b", "a", "c", "d")),
        list(conf = NULL, confirm = TRUE, useful = FALSE,
             decision = c(rep("tentative", 4), "rejected"),
             role = rep(NA, 5), group = rep(NA, 5), leaders = character()),
        list(conf = NULL, confirm = FALSE, useful = FALSE,
             decision = c(rep("tentative", 4), "rejected"),
             role = rep(NA, 5), group = rep(NA, 5), leaders = character()))
    for (i in seq_along(cases)) {
        cs <- cases[[i]]
        dec <- quill:::shadowDecision(evidence, 0.1, cs$conf, cs$confirm,
                                      cs$useful)
        info <- paste("case", i)
        expect_identical(as.character(dec$decision), cs$decision, info = info)
        expect_identical(levels(dec$decision),
                         c("selected", "tentative", "rejected"), info = info)
        expect_identical(dec$role, as.character(cs$role), info = info)
        expect_identical(dec$group, as.character(cs$group), info = info)
        selected <- quill:::decidedVariables(dec, c("e", "d", "c", "b", "a"))
        expect_setequal(selected, evidence$variable[cs$decision == "selected"])
        expect_identical(quill:::groupLeaders(dec, selected), cs$leaders,
                         info = info)
    }
    ## The evidence orders the selected, then the ranking breaks ties.
    dec <- quill:::shadowDecision(evidence, 0.1, NULL, FALSE, TRUE)
    expect_identical(quill:::decidedVariables(dec, c("b", "a", "c", "d", "e")),
                     c("b", "a", "c", "d"))
    expect_identical(dec$confirm_score, rep(NA_real_, 5))
    ## Why nothing was selected.
    reasons <- list(
        list(useful = FALSE, dec = dec, alpha = 0.1, says = "predict no better"),
        list(useful = TRUE, dec = NULL, alpha = 0.1, says = "often enough"),
        list(useful = TRUE, dec = dec, alpha = 0.01,
             says = "no variable beat the shadows \\(no q-value at most 0.01\\)"),
        list(useful = TRUE, dec = dec, alpha = 0.1,
             says = "no candidate beat its permuted copies"))
    for (r in reasons)
        expect_match(quill:::emptyReason(character(), r$useful, r$dec,
                                         r$alpha), r$says)
    expect_null(quill:::emptyReason("a", TRUE, dec, 0.1))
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
    confirm <- function(x, candidates)
        quill:::confirmCandidates(quill:::prepareTraining(x, y), candidates,
                                  list(), 2L)
    conf <- confirm(x, colnames(x))
    expect_identical(conf$copies, 70L)
    expect_identical(names(conf$score), colnames(x))
    expect_true(all(conf$score[1:6] > conf$best_copy))
    expect_false(conf$score[["loose"]] > conf$best_copy)
    alone <- confirm(x, "loose")
    expect_identical(alone$copies, 10L)
    expect_gt(alone$score[["loose"]], alone$best_copy)
    expect_true(alone$confirmed[["loose"]])
    ## It is independent of the six within the classes, so it stands in for
    ## none of them; a noisy copy of one of the six does, and its group is
    ## that one's.
    expect_false(conf$confirmed[["loose"]])
    expect_false(conf$stand_in[["loose"]])
    expect_lt(conf$link[["loose"]], conf$link_threshold)
    expect_true(all(is.na(conf$link[1:6])))
    set.seed(2)
    twin <- cbind(x, twin = x[, "s1"] - 2.5 * shift + stats::rnorm(n, sd = 0.5))
    withTwin <- confirm(twin, colnames(twin))
    expect_false(withTwin$score[["twin"]] > withTwin$best_copy)
    expect_gt(withTwin$link[["twin"]], withTwin$link_threshold)
    expect_true(withTwin$stand_in[["twin"]])
    expect_identical(withTwin$partner[["twin"]], "s1")
    ## Ten copies per candidate however many there are, fewer only beyond
    ## 2^27 values, never fewer than one.
    counts <- c(1, 200, 201, 2000, 5000, 200000, 2^27)
    expect_identical(vapply(counts, quill:::confirmationCopies, 0L, n = 100),
                     c(rep(10L, 5), 6L, 1L))
})

test_that("the stand-in threshold is the largest within-class correlation of a copy", {
    set.seed(4)
    n <- 30
    y <- factor(rep(c("a", "b", "c"), each = n / 3))
    xc <- matrix(stats::rnorm(n * 5), n, 5, dimnames = list(NULL, letters[1:5]))
    xc[, "b"] <- xc[, "a"] + stats::rnorm(n, sd = 0.3)
    xc[, 5] <- 1
    copies <- matrix(stats::rnorm(n * 12), n, 12,
                     dimnames = list(NULL, paste0("s", 1:12)))
    above <- c(TRUE, FALSE, TRUE, FALSE, FALSE)
    links <- quill:::standInLinks(xc, copies, y, above)
    within <- function(u, v) {
        r <- suppressWarnings(abs(cor(u - ave(u, y), v - ave(v, y))))
        if (is.na(r)) 0 else r
    }
    brute <- max(outer(1:12, which(above), Vectorize(function(i, j)
        within(copies[, i], xc[, j]))))
    expect_equal(links$threshold, brute)
    expect_equal(links$link[2], within(xc[, "b"], xc[, "a"]))
    expect_identical(links$partner[c(2, 4)],
                     c("a", c("a", "c")[which.max(c(within(xc[, 4], xc[, 1]),
                                                     within(xc[, 4], xc[, 3])))]))
    ## A column constant within the classes is correlated with none.
    expect_identical(links$link[5], 0)
    expect_true(all(is.na(links$link[above])))
    none <- quill:::standInLinks(xc, copies, y, rep(FALSE, 5))
    expect_true(all(is.na(none$link)) && is.na(none$threshold))
})

test_that("a set's stability is its share of the folds' best and their Jaccard index", {
    set.seed(5)
    vars <- paste0("v", 1:12)
    ranking <- sapply(1:6, function(i) sample(vars))
    for (size in c(0L, 1L, 4L, 12L, 20L)) {
        st <- quill:::foldStability(ranking, vars, size)
        k <- min(size, 12L)
        brute <- vapply(vars, function(v) mean(apply(ranking, 2, function(r)
            v %in% r[seq_len(k)])), 0)
        expect_equal(st$share, brute, info = size)
        if (k == 0L) {
            expect_true(is.na(st$jaccard))
        } else {
            pairs <- utils::combn(6, 2)
            jac <- mean(apply(pairs, 2, function(ij) {
                a <- ranking[seq_len(k), ij[1]]; b <- ranking[seq_len(k), ij[2]]
                length(intersect(a, b)) / length(union(a, b))
            }))
            expect_equal(st$jaccard, jac, info = size)
        }
    }
    expect_identical(quill:::foldStability(ranking, vars, 12L)$jaccard, 1)
    expect_true(is.na(quill:::meanJaccard(ranking[, 1, drop = FALSE])))
})

test_that("the counts of a table of errors: the lowest, and the smallest within one se of it", {
    cv <- function(error, se) data.frame(top_count = c(1L, 2L, 4L, 8L),
                                         error = error, se = se)
    cases <- list(
        ## the folds all agree at the lowest error, first reached at 4
        list(cv = cv(c(0.05, 0.02, 0, 0), c(0.01, 0.01, 0, 0)),
             best = c(min = 4L, one_se = 4L)),
        ## a standard error lets a smaller count in
        list(cv = cv(c(0.20, 0.14, 0.10, 0.12), c(0.03, 0.03, 0.05, 0.04)),
             best = c(min = 4L, one_se = 2L)),
        ## the lowest error at the smallest count, tied at the largest
        list(cv = cv(c(0.1, 0.2, 0.3, 0.1), c(0, 0, 0, 0)),
             best = c(min = 1L, one_se = 1L)),
        ## errors equal but for rounding count as tied
        list(cv = cv(c(0.3, 0.1 + 1e-12, 0.1, 0.2), c(0, 0, 0, 0)),
             best = c(min = 2L, one_se = 2L)))
    for (i in seq_along(cases))
        expect_identical(quill:::bestCounts(cases[[i]]$cv), cases[[i]]$best,
                         info = paste("case", i))
})
