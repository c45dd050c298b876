# Scratch: the selection's new rules written as plain R functions on top of
# the installed quill's internals, to be measured by bench/selection-*.R
# before they are built into the package.  Sourced with
# QUILL_BENCH_PROTOTYPE=1; protoSelect() returns the fields the benchmark
# reads from select_variables() (selected, predictive, false_share, a
# table with q-values) plus the pieces the research looks at.
#
# The rules:
# 1. The null.  `copies` permuted copies of every variable (shadows), each
#    permuted once over all samples, join `runs` weighting runs on all
#    samples, the same shadows in every run (a variable without signal
#    keeps its chance tie with the classes from run to run, and so does a
#    shadow).  In each run a column's quantile among the shadows is
#    (shadows ranked at least as high + 1) / (S + 1); its statistic is the
#    mean over the runs of -log(quantile).  The shadows' statistics
#    (against the other shadows) are the null.
# 2. Resolution.  A variable's p-value is (1 + shadows whose statistic
#    reaches its own) / (S + 1): never below 1 / (S + 1).  The q-values
#    are Benjamini-Hochberg's of these p-values; with ten copies one
#    variable above every shadow reaches q = 0.1.
# 3. Candidates: q <= alpha.  Then the confirmation among ten permuted
#    copies of the candidates on all samples (as now): a candidate above
#    every copy is confirmed; one below them stands in for the confirmed
#    candidate it is most correlated with within the classes when that
#    correlation exceeds the largest any copy reaches with a confirmed
#    candidate; the other candidates are tentative.
# 4. The all-relevant set: confirmed and stand-ins, its false share at most
#    alpha by the first stage.  The predictive set: the confirmed
#    candidates in the order of their confirmation score, the smallest
#    number of them whose cross-validated error lies within one standard
#    error of the lowest.
# 5. Stability: each selected variable's share of the folds whose best K
#    (K the set's size) hold it, and the mean pairwise Jaccard index of
#    those fold sets.
q <- asNamespace("quill")

protoDefaults <- list(copies = 10L, runs = 5L, alpha = 0.1, folds = 5L,
                      repeats = 3L)

## The statistic of every real column and every shadow from `runs` runs on
## all samples.
shadowStatistic <- function(x, y, copies, runs, threads) {
    V <- ncol(x)
    S <- copies * V
    shadows <- q$permuteColumns(x[, rep_len(seq_len(V), S), drop = FALSE])
    colnames(shadows) <- q$shadowNames(S, colnames(x))
    xs <- cbind(x, shadows)
    rm(shadows)
    zoom <- as.integer(ceiling(q$defaultZoomSize(V) * (V + S) / V))
    seeds <- sample.int(.Machine$integer.max, runs)
    total <- double(V + S)
    for (r in seq_len(runs)) {
        set.seed(seeds[r])
        fit <- learn_weights(xs, y, zoom_size = min(zoom, ncol(xs)),
                             threads = threads, verbose = FALSE)
        pos <- match(colnames(xs), fit$ranking)
        shPos <- sort(pos[V + seq_len(S)])
        ahead <- findInterval(pos, shPos) - rep(c(0L, 1L), c(V, S))
        total <- total - log((ahead + 1) / (S + 1))
    }
    list(real = total[seq_len(V)] / runs, shadow = total[-seq_len(V)] / runs,
         S = S)
}

## p-values at the test's resolution and their BH q-values.
shadowPValues <- function(st) {
    sh <- sort(st$shadow)
    p <- (1 + st$S - findInterval(st$real, sh, left.open = TRUE)) / (st$S + 1)
    list(p = p, q = stats::p.adjust(p, "BH"))
}

## The confirmation of the candidates among ten copies each (the package's
## confirmCandidates() without its fixed stand-in threshold): the
## threshold is the largest within-class correlation a copy reaches with a
## confirmed candidate.
confirmProto <- function(x, y, candidates, threads) {
    xc <- x[, candidates, drop = FALSE]
    copies <- q$permutedCopies(xc, q$confirmationCopies(length(candidates)))
    xs <- cbind(xc, copies)
    settings <- q$confirmationSettings(list(), ncol(xs))
    fit <- q$fitWeights(xs, y, q$withThreads(settings, threads))
    score <- fit$score[candidates]
    best <- max(fit$score[colnames(copies)], na.rm = TRUE)
    above <- !is.na(score) & score > best
    link <- rep(NA_real_, length(candidates))
    partner <- rep(NA_character_, length(candidates))
    threshold <- NA_real_
    if (any(above)) {
        centred <- apply(cbind(xc, copies), 2L, function(v) v - stats::ave(v, y))
        r <- suppressWarnings(stats::cor(centred, centred[, candidates[above],
                                                         drop = FALSE]))
        r[is.na(r)] <- 0
        r <- abs(r)
        threshold <- max(r[colnames(copies), , drop = FALSE])
        below <- which(!above)
        if (length(below)) {
            rb <- r[candidates[below], , drop = FALSE]
            link[below] <- apply(rb, 1L, max)
            partner[below] <- candidates[above][apply(rb, 1L, which.max)]
        }
    }
    standIn <- !above & !is.na(link) & link > threshold
    list(score = stats::setNames(score, candidates), best_copy = best,
         confirmed = stats::setNames(above, candidates),
         stand_in = stats::setNames(standIn, candidates),
         partner = stats::setNames(ifelse(standIn, partner, NA), candidates),
         link = stats::setNames(link, candidates), threshold = threshold)
}

## Held-out error of a forest on the first k of `vars` for every k in
## `counts`, in every fold: a matrix folds x counts.
leaderErrors <- function(x, y, foldOf, vars, counts, threads) {
    folds <- max(foldOf)
    out <- matrix(NA_real_, ncol(foldOf) * folds, length(counts))
    i <- 0L
    for (r in seq_len(ncol(foldOf))) for (f in seq_len(folds)) {
        i <- i + 1L
        test <- which(foldOf[, r] == f)
        train <- which(foldOf[, r] != f)
        score <- stats::setNames(as.double(rev(seq_along(vars))), vars)
        out[i, ] <- vapply(counts, function(k) {
            cur <- suppressWarnings(learn_curves(
                x[train, vars, drop = FALSE], y[train],
                x[test, vars, drop = FALSE], y[test], score,
                top_count = k, vars_per_tree = min(k, max(1L, floor(sqrt(k)))),
                threads = threads))
            cur$test_error[length(cur$test_error)]
        }, 0)
    }
    out
}

## The smallest count within one standard error of the lowest mean.
oneSeCount <- function(err, counts) {
    m <- colMeans(err)
    se <- apply(err, 2L, stats::sd) / sqrt(nrow(err))
    low <- which(m <= min(m) + 1e-12)[1L]
    at <- which(m <= m[low] + se[low] + 1e-12)[1L]
    list(count = counts[at], error = m[at], se = se[at], curve = m)
}

## Share of the fold sets holding each variable and the sets' mean
## pairwise Jaccard index; a fold's set is its ranking's best K.
foldStability <- function(foldRanking, vars) {
    K <- length(vars)
    if (!K) return(list(share = numeric(), jaccard = NA_real_))
    sets <- lapply(seq_len(ncol(foldRanking)),
                   function(j) foldRanking[seq_len(min(K, nrow(foldRanking))), j])
    share <- vapply(vars, function(v) mean(vapply(sets, function(s) v %in% s,
                                                  TRUE)), 0)
    pairs <- utils::combn(length(sets), 2L)
    jac <- mean(apply(pairs, 2L, function(ij) {
        a <- sets[[ij[1L]]]; b <- sets[[ij[2L]]]
        length(intersect(a, b)) / length(union(a, b))
    }))
    list(share = share, jaccard = jac)
}

protoSelect <- function(x, y, seed, threads = 6L, settings = list()) {
    s <- utils::modifyList(protoDefaults, settings)
    set.seed(seed)
    d <- q$prepareTraining(x, y)
    vars <- colnames(d$x)
    counts <- q$defaultTopCounts(d$p)
    foldOf <- q$drawFolds(d$y, s$folds, s$repeats)
    old <- options(quill.threads = threads)
    on.exit(options(old))
    t0 <- proc.time()[["elapsed"]]
    done <- q$runSelectionTasks(q$selectionTasks(foldOf), d$x, d$y, counts,
                                NULL, list(), list(), FALSE)
    perFold <- done[-1L]
    foldError <- q$foldMatrix(perFold, "error", counts)
    cv <- q$errorTable(foldError, counts)
    best <- q$bestCounts(cv)
    chance <- q$noInformation(d$y, cv, best[["one_se"]])
    foldTop <- t(q$foldMatrix(perFold, "top", NULL))
    foldRanking <- matrix(vars[foldTop], nrow(foldTop))
    t1 <- proc.time()[["elapsed"]]
    st <- shadowStatistic(d$x, d$y, s$copies, s$runs, threads)
    pq <- shadowPValues(st)
    t2 <- proc.time()[["elapsed"]]
    candidates <- vars[pq$q <= s$alpha]
    candidates <- candidates[order(pq$p[match(candidates, vars)],
                                   -st$real[match(candidates, vars)])]
    conf <- if (length(candidates)) confirmProto(d$x, d$y, candidates, threads)
    all <- if (is.null(conf)) character()
           else candidates[conf$confirmed | conf$stand_in]
    leaders <- if (is.null(conf)) character()
               else names(sort(conf$score[conf$confirmed], decreasing = TRUE))
    predictive <- character()
    pred <- NULL
    if (length(leaders)) {
        k <- sort(unique(c(seq_len(min(10L, length(leaders))),
                           q$defaultTopCounts(length(leaders)))))
        k <- k[k <= length(leaders)]
        err <- leaderErrors(d$x, d$y, foldOf, leaders, k, threads)
        pred <- oneSeCount(err, k)
        predictive <- leaders[seq_len(pred$count)]
    }
    if (!chance$below) {
        all <- character()
        predictive <- character()
    }
    t3 <- proc.time()[["elapsed"]]
    table <- data.frame(variable = vars, p_value = pq$p, q_value = pq$q,
                        statistic = st$real, stringsAsFactors = FALSE)
    table <- table[order(table$p_value, -table$statistic), ]
    list(selected = all, predictive = predictive,
         predictive_error = c(error = pred$error, se = pred$se),
         false_share = if (length(all)) max(pq$q[match(all, vars)]) else NA,
         candidates = candidates, confirmation = conf, leaders = leaders,
         useful = chance$below, cv = cv,
         stability = list(all = foldStability(foldRanking, all),
                          predictive = foldStability(foldRanking, predictive)),
         table = utils::head(table, 500L),
         seconds = c(folds = t1 - t0, shadows = t2 - t1, rest = t3 - t2))
}
