## The plots of the two result classes.  Each panel takes its defaults
## from the data and lets `...` override any of them (main, xlab, col,
## ylim, ...), as plot() methods do.  A plot keeps the user's device
## settings: it draws into the panels of a layout the user has set up, and
## changes margins or the panel layout only while it draws.

plot.quill_weights <- function(x, top = 20, which = NULL, ...) {
    validateWeights(x)
    which <- weightPlots(which, x$iterations_run)
    if (1 %in% which) {
        tw <- topTable(x$ranking, rankingValues(x), top, "value", arg = "top")
        if (!nrow(tw))
            argError("top", "must be at least 1 to draw the weights")
    }
    if (length(which) > 1L && onePanelDevice()) {
        old <- graphics::par(mfrow = c(1L, length(which)))
        on.exit(graphics::par(old), add = TRUE)
    }
    for (w in which)
        if (w == 1L) weightPanel(x, tw, ...) else errorPanel(x, ...)
    invisible(x)
}

## The plots to draw: by default the error per iteration only when there
## is more than one iteration to draw (the defaults of the Gini and error
## scores run one).
weightPlots <- function(which, iterations) {
    if (is.null(which))
        return(if (iterations > 1L) 1:2 else 1L)
    if (!is.numeric(which) || !length(which) || !all(which %in% 1:2))
        argError("which", "must name plots 1 (weights) and/or 2 (error)")
    if (2 %in% which && iterations == 1L)
        argError("which", "plot 2 draws the error per iteration, and this ",
                 "fit ran a single iteration (its error is printed)")
    unique(which)
}

## A device that shows one plot per page: neither mfrow, mfcol nor
## layout() has split it.
onePanelDevice <- function() all(graphics::par("mfrow") == 1L)

## Horizontal bars, best variable on top, every one named at a size that
## fits its bar; the left margin grows to fit the longest name.  Weights
## get a dotted line at the uniform weight; the error score is drawn as
## the (shrunk) mean error it negates, shortest on top.
weightPanel <- function(x, tw, ...) {
    type <- scoreType(x)
    height <- if (type == "error") -tw$value else tw$value
    mai <- graphics::par("mai")
    on.exit(graphics::par(mai = mai))
    at <- namedBars(rev(tw$variable), list(
        height = rev(height), xlab = scoreAxis[[type]],
        main = sprintf("Top %d by %s", nrow(tw), scoreTitle[[type]])),
        list(...))
    if (type == "weights") {
        uniform <- 1 / length(x$weights)
        graphics::abline(v = uniform, lty = 3)
        legendSpot(ink(barInk(rev(height), at), referenceInk(v = uniform)),
                   legend = "uniform weight", lty = 3, bty = "n", cex = 0.8)
    }
}

scoreTitle <- list(weights = "weight", error = "error score", gini = "Gini score")
scoreAxis <- list(weights = "weight",
                  error = "mean out-of-bag error of its trees (shrunk)",
                  gini = "Gini decrease per listing (shrunk)")

## The mean out-of-bag error of the single trees of each iteration; the
## dashed line marks the iteration where the run stopped.
errorPanel <- function(x, ...) {
    err <- x$mean_oob_error
    parts <- takeTitles(countAxis(list(
        x = seq_along(err), y = err, type = "b", pch = 20, xlab = "iteration",
        ylab = "mean out-of-bag error of single trees",
        main = "Out-of-bag error per iteration"), list(...)))
    do.call(graphics::plot, parts$args)
    drawTitles(parts$titles)
    wholeAxis(parts$args, length(err))
    if (!is.na(x$stopped_at)) {
        graphics::abline(v = x$stopped_at, lty = 2)
        legendSpot(ink(lineInk(seq_along(err), err),
                       referenceInk(v = x$stopped_at)),
                   legend = "stopped", lty = 2, bty = "n", cex = 0.8)
    }
}

## Plot arguments with the user's merged in; an axis of counts (iterations,
## trees) is drawn by wholeAxis() unless the user set xaxt.
countAxis <- function(defaults, user) {
    args <- utils::modifyList(defaults, user)
    if (is.null(user$xaxt)) {
        args$xaxt <- "n"
        attr(args, "countAxis") <- TRUE
    }
    args
}

## Whole-number ticks from 1 to n: pretty() alone would put 1.5 between
## the first two iterations.
wholeAxis <- function(args, n) {
    if (!isTRUE(attr(args, "countAxis"))) return(invisible())
    at <- unique(round(pretty(c(1, n))))
    graphics::axis(1L, at = at[at >= 1 & at <= n])
}
