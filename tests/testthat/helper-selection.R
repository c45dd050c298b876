## Fixtures for the select_variables() tests: small seeded data sets and a
## literal reference of the selection written with plain learn_weights()
## and learn_curves() calls.

selData <- function(n = 36, p = 24, informative = 4, classes = 2,
                    effect = 1, seed = 3)
    simulate_wide(n = n, p = p, informative = informative, classes = classes,
                  effect = effect, seed = seed)

## Four of the noise columns replaced by twins of the informative
## variables: each follows its informative variable within the classes and
## the classes only loosely, so that the stronger candidates can make it
## redundant while it stands in for one of them.
selTwinData <- function(seed = 1, shift = 0.6) {
    d <- selData(n = 40, p = 30, informative = 4, effect = 1.5, seed = seed)
    set.seed(seed)
    second <- as.integer(d$y) - 1
    for (j in 1:4) {
        v <- d$x[, d$informative[j]]
        d$x[, 20 + j] <- v - ave(v, d$y) + shift * second +
            stats::rnorm(nrow(d$x), sd = 0.4)
    }
    d
}

## Small enough that a whole selection takes a fraction of a second.
selWeightArgs <- list(score = "weights", trees = 12, iterations = 6,
                      check_period = 2, check_size = 4)

## Enough trees that the shadows of a small data set are told from its
## informative variables.
selShadowWeightArgs <- list(score = "weights", trees = 60, iterations = 10,
                            check_period = 0, check_size = 4)

selRun <- function(d, seed = 11, ..., weights = selWeightArgs) {
    set.seed(seed)
    sel <- do.call(select_variables, c(list(d$x, d$y), weights, list(...)))
    list(sel = sel, seed = .Random.seed)
}

selWithPlan <- function(strategy, expr, ...) {
    old <- future::plan(strategy, ...)
    on.exit(future::plan(old), add = TRUE)
    expr
}

## Without the call, and without the threads it ran on, which depend on
## the plan.
selWithoutCall <- function(fit) {
    fit$call <- NULL
    fit$settings$threads <- NULL
    fit
}

## Runs `expr` on the random stream `seed`, then puts the caller's stream
## back, as a future does for one element of future_lapply().
selInStream <- function(seed, expr) {
    old <- get(".Random.seed", globalenv())
    assign(".Random.seed", seed, globalenv())
    on.exit(assign(".Random.seed", old, globalenv()))
    expr
}

## The selection as its documentation describes it: stratified folds from
## R's generator; then the shadows (permuted copies of every column in
## turn, as often as it takes, or of `shadows` drawn ones), each permuted
## once over all samples; `runs` weighting runs on all samples and the
## shadows, the zoom grown by the shadows, each run's quantiles of the
## variables among the shadows (a shadow's among the other shadows)
## averaged on the -log scale, the p-values as the shadows' share at or
## above a variable's statistic, counting itself; one L'Ecuyer-CMRG stream
## per task (the first for the ranking on all samples), taken from
## future_lapply() itself; in every fold the weights on the training part,
## then one learn_curves() call per top count on the fold's best
## variables, scored without ties; nothing selected unless the chosen
## count's error lies two standard errors (the folds', or a guess's on n
## samples if larger) below the error of guessing the largest class; the
## candidates (q-value at most alpha) confirmed among their copies; the
## leaders' held-out errors on the same folds, each fold on a stream of
## its own; the predictive set at the smallest count with their lowest
## error.
selReference <- function(x, y, folds, repeats, counts, weightArgs,
                         curveArgs = list(), rule = "min", minFrequency = 0.5,
                         shadows = 10 * ncol(x), runs = 5, alpha = 0.1,
                         adjust = "BH", confirm = TRUE) {
    n <- nrow(x); vars <- colnames(x); p <- ncol(x)
    foldOf <- matrix(0L, n, repeats)
    for (r in seq_len(repeats)) {
        shuffled <- unlist(lapply(split(seq_len(n), y),
                                  function(i) i[sample.int(length(i))]),
                           use.names = FALSE)
        foldOf[shuffled, r] <- rep_len(seq_len(folds), n)
    }
    weigh <- function(x, rows, args = weightArgs)
        do.call(learn_weights, c(list(x[rows, , drop = FALSE], y[rows]),
                                 args, verbose = FALSE))
    evidence <- NULL
    if (shadows > 0) {
        from <- if (shadows < p) sort(sample.int(p, shadows))
                else rep_len(seq_len(p), shadows)
        sh <- x[, from, drop = FALSE]
        for (k in seq_along(from))
            sh[, k] <- sh[sample.int(n), k]
        colnames(sh) <- paste0("shadow", seq_along(from))
        args <- weightArgs
        if (is.null(args$zoom_size)) {
            score <- if (is.null(args$score))
                if (nlevels(y) == 2L) "gini" else "error"
                else args$score
            args$zoom_size <- ceiling(quill:::defaultZoomSize(p, score) *
                                      (p + shadows) / p)
        }
        columns <- c(vars, colnames(sh))
        stat <- double(length(columns))
        for (r in seq_len(runs)) {
            fit <- weigh(cbind(x, sh), seq_len(n), args)
            w <- if (identical(fit$score_type, "weights")) fit$weights
                 else stats::setNames(rev(seq_along(fit$ranking)),
                                      fit$ranking)
            for (j in seq_along(columns)) {
                ahead <- sum(w[colnames(sh)] >= w[[columns[j]]]) - (j > p)
                pool <- if (j > p) shadows else shadows + 1
                stat[j] <- stat[j] - log((ahead + 1) / pool)
            }
        }
        stat <- stat / runs
        real <- stat[seq_len(p)]
        pv <- vapply(real, function(t) (1 + sum(stat[-seq_len(p)] >= t)) /
                                       (shadows + 1), 0)
        evidence <- data.frame(variable = vars, statistic = real,
                               p_value = pv, q_value = stats::p.adjust(pv, adjust),
                               stringsAsFactors = FALSE)
    }
    m <- folds * repeats
    streams <- future.apply::future_lapply(seq_len(m + 1L),
                                           function(i) .Random.seed,
                                           future.seed = TRUE)
    final <- selInStream(streams[[1L]], weigh(x, seq_len(n)))
    depth <- min(p, max(counts, 1000))
    curveErrors <- function(train, test, top, ks) vapply(ks, function(k) {
        score <- stats::setNames(as.double(rev(seq_along(top))), top)
        args <- curveArgs
        if (!is.null(args$vars_per_tree))
            args$vars_per_tree <- min(args$vars_per_tree, k)
        cur <- suppressWarnings(do.call(learn_curves, c(list(
            x[train, top, drop = FALSE], y[train],
            x[test, top, drop = FALSE], y[test], score,
            top_count = k), args)))
        cur$test_error[length(cur$test_error)]
    }, 0)
    foldError <- matrix(NA_real_, m, length(counts))
    foldTop <- matrix(NA_character_, depth, m)
    for (r in seq_len(repeats)) for (f in seq_len(folds)) {
        i <- (r - 1L) * folds + f
        train <- which(foldOf[, r] != f)
        test <- which(foldOf[, r] == f)
        selInStream(streams[[i + 1L]], {
            ranking <- weigh(x, train)$ranking
            foldTop[, i] <- ranking[seq_len(depth)]
            foldError[i, ] <- curveErrors(train, test,
                                          ranking[seq_len(max(counts))],
                                          counts)
        })
    }
    err <- colMeans(foldError)
    se <- apply(foldError, 2, stats::sd) / sqrt(m)
    tol <- sqrt(.Machine$double.eps)
    low <- which(err <= min(err) + tol)[1L]
    best <- c(min = counts[low],
              one_se = counts[which(err <= err[low] + se[low] + tol)[1L]])
    k <- best[[rule]]
    freqHits <- vapply(vars, function(v) sum(foldTop[seq_len(k), ] == v), 0)
    freq <- freqHits / m
    freq <- freq[order(-freq, match(vars, final$ranking))]
    guess <- 1 - max(table(y)) / n
    at <- which(counts == k)
    useful <- err[at] < guess - 2 * max(se[at], sqrt(guess * (1 - guess) / n))
    decision <- NULL
    confirmed <- NULL
    leaders <- character()
    if (shadows > 0) {
        decision <- evidence
        candidates <- vars[evidence$q_value <= alpha]
        chosen <- useful & evidence$q_value <= alpha
        decision$confirm_score <- NA_real_
        decision$confirm_link <- NA_real_
        role <- group <- rep(NA_character_, p)
        if (confirm) {
            chosen[] <- FALSE
            if (useful && length(candidates)) {
                at <- match(candidates, vars)
                confirmed <- selConfirmReference(x[, candidates, drop = FALSE],
                                                 y, weightArgs)
                decision$confirm_score[at] <- confirmed$score
                decision$confirm_link[at] <- confirmed$link
                role[at[confirmed$above]] <- "confirmed"
                group[at[confirmed$above]] <- candidates[confirmed$above]
                role[at[confirmed$stand_in]] <- "stand-in"
                group[at[confirmed$stand_in]] <-
                    confirmed$partner[confirmed$stand_in]
                chosen <- !is.na(role)
            }
        }
        decision$decision <- factor(ifelse(chosen, "selected",
                                           ifelse(evidence$q_value <= alpha,
                                                  "tentative", "rejected")),
                                    c("selected", "tentative", "rejected"))
        decision$role <- role
        decision$group <- group
        ok <- decision[chosen, ]
        selected <- ok$variable[order(ok$p_value, -ok$statistic,
                                      match(ok$variable, final$ranking))]
        leaders <- selected
        if (!is.null(confirmed)) {
            lead <- decision[chosen & role == "confirmed", ]
            leaders <- lead$variable[order(-lead$confirm_score,
                                           match(lead$variable, selected))]
        }
    } else {
        selected <- names(freq)[freq >= minFrequency - tol]
        if (!useful) selected <- character()
        leaders <- selected
    }
    predictive <- NULL
    if (length(leaders)) {
        ks <- quill:::defaultTopCounts(length(leaders))
        lstreams <- future.apply::future_lapply(seq_len(m),
                                                function(i) .Random.seed,
                                                future.seed = TRUE)
        leaderError <- matrix(NA_real_, m, length(ks))
        for (r in seq_len(repeats)) for (f in seq_len(folds)) {
            i <- (r - 1L) * folds + f
            leaderError[i, ] <- selInStream(lstreams[[i]], curveErrors(
                which(foldOf[, r] != f), which(foldOf[, r] == f), leaders, ks))
        }
        lerr <- colMeans(leaderError)
        lse <- apply(leaderError, 2, stats::sd) / sqrt(m)
        chosenK <- which(lerr <= min(lerr) + tol)[1L]
        predictive <- list(variables = leaders[seq_len(ks[chosenK])],
                           error = lerr[chosenK], se = lse[chosenK],
                           fold_error = leaderError, leaders = leaders)
    }
    share <- function(size) {
        size <- min(size, depth)
        top <- foldTop[seq_len(size), , drop = FALSE]
        stats::setNames(vapply(vars, function(v) sum(top == v), 0) / m, vars)
    }
    jaccard <- function(size) {
        size <- min(size, depth)
        if (!size) return(NA_real_)
        pairs <- utils::combn(m, 2)
        mean(apply(pairs, 2, function(ij) {
            a <- foldTop[seq_len(size), ij[1]]
            b <- foldTop[seq_len(size), ij[2]]
            length(intersect(a, b)) / length(union(a, b))
        }))
    }
    list(folds = foldOf, fold_error = foldError, error = err, se = se,
         top_count = best, frequency = freq, decision = decision,
         guess = guess, useful = useful, selected = selected,
         predictive = predictive,
         stability = list(share = share(length(selected)),
                          selected = jaccard(length(selected)),
                          predictive = jaccard(length(predictive$variables))),
         final = final, fold_ranking = foldTop, confirmed = confirmed)
}

## The confirmation as documented: ten permuted copies of every candidate
## (fewer only beyond 2^27 values), each permuted over
## all samples from R's generator; one Gini run on all samples over the
## candidates and their copies, without a screen, half of the columns per
## tree (at most 200); a candidate is confirmed when it scores above every
## copy; one below the copies stands in for the confirmed candidate it is
## most correlated with within the classes when that correlation exceeds
## the largest any copy reaches with a confirmed candidate.
selConfirmReference <- function(xc, y, weightArgs) {
    n <- nrow(xc); k <- ncol(xc)
    copies <- as.integer(max(1, min(10, 2^27 %/% (n * k))))
    sh <- xc[, rep(seq_len(k), copies), drop = FALSE]
    for (j in seq_len(ncol(sh)))
        sh[, j] <- sh[sample.int(n), j]
    colnames(sh) <- paste0("copy", seq_len(ncol(sh)))
    xs <- cbind(xc, sh)
    keep <- c("rng", "class_weighted", "node_capacity")
    args <- c(weightArgs[intersect(names(weightArgs), keep)],
              list(score = "gini", zoom_size = ncol(xs),
                   vars_per_tree = min(200L, max(2L, ncol(xs) %/% 2L))))
    fit <- do.call(learn_weights, c(list(xs, y), args, verbose = FALSE))
    score <- unname(fit$score[colnames(xc)])
    above <- score > max(fit$score[colnames(sh)])
    ## On missing cells the class means and the correlations take the
    ## values present (pairwise, when either side of a comparison has
    ## missing cells).
    centre <- function(m) {
        for (j in seq_len(ncol(m)))
            m[, j] <- m[, j] - ave(m[, j], y,
                                   FUN = function(u) mean(u, na.rm = TRUE))
        m
    }
    withinCor <- function(a, b, use) {
        r <- suppressWarnings(abs(cor(a, b, use = use)))
        if (is.na(r)) 0 else r
    }
    link <- rep(NA_real_, k)
    partner <- rep(NA_character_, k)
    threshold <- NA_real_
    if (any(above)) {
        cc <- centre(xc)
        cs <- centre(sh)
        to <- cc[, above, drop = FALSE]
        use <- function(from) if (anyNA(from) || anyNA(to))
                                  "pairwise.complete.obs" else "everything"
        threshold <- max(vapply(seq_len(ncol(sh)), function(i)
            max(vapply(which(above), function(j)
                withinCor(cs[, i], cc[, j], use(cs)), 0)), 0))
        for (i in which(!above)) {
            r <- vapply(which(above), function(j)
                withinCor(cc[, i], cc[, j], use(cc[, !above, drop = FALSE])), 0)
            link[i] <- max(r)
            partner[i] <- colnames(xc)[which(above)[which.max(r)]]
        }
    }
    standIn <- !above & !is.na(link) & link > threshold
    list(score = score, link = link, above = above, stand_in = standIn,
         partner = ifelse(standIn, partner, NA_character_),
         threshold = threshold)
}
