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
## R's generator; then the shadows (permuted copies of all columns, or of
## `shadows` drawn ones), each permuted once over all samples; one
## L'Ecuyer-CMRG stream per task (the first for the ranking on all
## samples), taken from future_lapply() itself; in every fold the weights
## on the training part and its shadows, the zoom grown by the number of
## shadows, then one learn_curves() call per top count on the fold's best
## real variables, scored without ties; the hits (folds above every shadow;
## for a shadow, above every other one), decided by shadowDecision(), whose
## arithmetic has tests of its own; nothing selected unless the chosen
## count's error lies two standard errors (the folds', or a guess's on n
## samples if larger) below the error of guessing the largest class.
selReference <- function(x, y, folds, repeats, counts, weightArgs,
                         curveArgs = list(), rule = "min", minFrequency = 0.5,
                         shadows = ncol(x), alpha = 0.05, adjust = "BH",
                         confirm = TRUE) {
    n <- nrow(x); vars <- colnames(x); p <- ncol(x)
    foldOf <- matrix(0L, n, repeats)
    for (r in seq_len(repeats)) {
        shuffled <- unlist(lapply(split(seq_len(n), y),
                                  function(i) i[sample.int(length(i))]),
                           use.names = FALSE)
        foldOf[shuffled, r] <- rep_len(seq_len(folds), n)
    }
    if (shadows > 0) {
        from <- if (shadows < p) sort(sample.int(p, shadows)) else seq_len(p)
        sh <- x[, from, drop = FALSE]
        for (k in seq_along(from))
            sh[, k] <- sh[sample.int(n), k]
        colnames(sh) <- paste0("shadow", seq_along(from))
    }
    m <- folds * repeats
    streams <- future.apply::future_lapply(seq_len(m + 1L),
                                           function(i) .Random.seed,
                                           future.seed = TRUE)
    weigh <- function(x, rows, args = weightArgs)
        do.call(learn_weights, c(list(x[rows, , drop = FALSE], y[rows]),
                                 args, verbose = FALSE))
    final <- selInStream(streams[[1L]], weigh(x, seq_len(n)))
    foldError <- matrix(NA_real_, m, length(counts))
    foldTop <- matrix(NA_character_, max(counts), m)
    hits <- integer(p + shadows)
    for (r in seq_len(repeats)) for (f in seq_len(folds)) {
        i <- (r - 1L) * folds + f
        train <- which(foldOf[, r] != f)
        test <- which(foldOf[, r] == f)
        selInStream(streams[[i + 1L]], {
            if (shadows > 0) {
                args <- weightArgs
                if (is.null(args$zoom_size)) {
                    score <- if (is.null(args$score))
                        if (nlevels(y) == 2L) "gini" else "error"
                        else args$score
                    args$zoom_size <- ceiling(quill:::defaultZoomSize(p, score) *
                                              (p + shadows) / p)
                }
                fit <- weigh(cbind(x, sh), train, args)
                w <- if (identical(fit$score_type, "weights")) fit$weights
                     else stats::setNames(rev(seq_along(fit$ranking)),
                                          fit$ranking)
                columns <- c(vars, colnames(sh))
                for (j in seq_along(columns)) {
                    ahead <- sum(w[colnames(sh)] >= w[[columns[j]]]) - (j > p)
                    hits[j] <- hits[j] + (ahead == 0L)
                }
                ranking <- setdiff(fit$ranking, colnames(sh))
            } else ranking <- weigh(x, train)$ranking
            top <- ranking[seq_len(max(counts))]
            score <- stats::setNames(as.double(rev(seq_along(top))), top)
            for (j in seq_along(counts)) {
                args <- curveArgs
                if (!is.null(args$vars_per_tree))
                    args$vars_per_tree <- min(args$vars_per_tree, counts[j])
                cur <- suppressWarnings(do.call(learn_curves, c(list(
                    x[train, top, drop = FALSE], y[train],
                    x[test, top, drop = FALSE], y[test], score,
                    top_count = counts[j]), args)))
                foldError[i, j] <- cur$test_error[length(cur$test_error)]
            }
            foldTop[, i] <- top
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
    if (shadows > 0) {
        real <- hits[seq_len(p)]
        decision <- quill:::shadowDecision(real, hits[-seq_len(p)], m, vars,
                                           alpha, adjust)
        decision$confirm_score <- NA_real_
        decision$confirm_link <- NA_real_
        candidates <- vars[decision$decision == "selected"]
        if (confirm && useful && length(candidates)) {
            at <- match(candidates, vars)
            confirmed <- selConfirmReference(x[, candidates, drop = FALSE], y,
                                             weightArgs)
            decision$confirm_score[at] <- confirmed$score
            decision$confirm_link[at] <- confirmed$link
            decision$decision[at[!confirmed$kept]] <- "tentative"
        }
        chosen <- vars[decision$decision == "selected"]
        selected <- chosen[order(-real[match(chosen, vars)],
                                 match(chosen, names(freq)))]
    } else selected <- names(freq)[freq >= minFrequency - tol]
    if (!useful) selected <- character()
    list(folds = foldOf, fold_error = foldError, error = err, se = se,
         top_count = best, frequency = freq, decision = decision,
         shadow_hits = if (shadows > 0) hits[-seq_len(p)],
         guess = guess, useful = useful, selected = selected,
         final = final, fold_ranking = foldTop)
}

## The confirmation as documented: ten permuted copies of every candidate
## (fewer beyond 200 candidates, at most 2,000 copies), each permuted over
## all samples from R's generator; one Gini run on all samples over the
## candidates and their copies, without a screen, half of the columns per
## tree (at most 200); a candidate stays when it scores above every copy.
selConfirmReference <- function(xc, y, weightArgs) {
    n <- nrow(xc); k <- ncol(xc)
    copies <- max(1L, min(10L, 2000L %/% k))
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
    ## A candidate below the copies stands in for one above them when
    ## their correlation within the classes reaches 0.3; on missing cells
    ## the class means and the correlations take the values present.
    link <- rep(NA_real_, k)
    centred <- xc
    for (j in seq_len(k))
        centred[, j] <- xc[, j] - ave(xc[, j], y, FUN = function(u) mean(u, na.rm = TRUE))
    use <- if (anyNA(centred)) "pairwise.complete.obs" else "everything"
    if (any(above))
        for (i in which(!above))
            link[i] <- max(vapply(which(above), function(j) {
                r <- suppressWarnings(abs(cor(centred[, i], centred[, j], use = use)))
                if (is.na(r)) 0 else r
            }, 0))
    list(score = score, link = link,
         kept = above | (!is.na(link) & link >= 0.3))
}
