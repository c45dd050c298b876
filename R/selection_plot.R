## The plots of quill_selection (the conventions of weights_plot.R).

plot.quill_selection <- function(x, top = 20, which = 1:2, ...) {
    validateSelection(x)
    if (!is.numeric(which) || !length(which) || !all(which %in% 1:2))
        argError("which", "must name plots 1 (error) and/or 2 (decisions)")
    which <- unique(which)
    top <- checkCount(top, "top", min = 1L)
    if (length(which) == 2L && onePanelDevice()) {
        op <- graphics::par(mfrow = c(1L, 2L))
        on.exit(graphics::par(op))
    }
    if (1 %in% which)
        plotSelectionError(x, ...)
    if (2 %in% which)
        plotSelectionShares(x, top, ...)
    invisible(x)
}

## Mean error against the top count (log scale) with bars of one standard
## error, the lowest error's and the one-standard-error count's lines and
## the error of guessing, each named in a legend where the curve is not.
plotSelectionError <- function(x, ...) {
    cv <- x$cv_error
    lo <- pmax(0, cv$error - cv$se)
    hi <- cv$error + cv$se
    chance <- x$no_information$error
    parts <- takeTitles(utils::modifyList(list(
        x = cv$top_count, y = cv$error, type = "b", pch = 20,
        log = if (nrow(cv) > 1L) "x" else "", xaxt = "n",
        ylim = range(0, lo, hi, 1.3 * chance), xlab = "number of variables",
        ylab = "cross-validated error", main = "Cross-validated error"),
        list(...)))
    do.call(graphics::plot, parts$args)
    drawTitles(parts$titles)
    graphics::axis(1L, at = countTicks(cv$top_count))
    ok <- hi > lo
    if (any(ok))
        graphics::arrows(cv$top_count[ok], lo[ok], cv$top_count[ok], hi[ok],
                         angle = 90, code = 3, length = 0.03)
    counts <- x$top_count[c("min", "one_se")]
    graphics::abline(v = counts[["min"]], lty = 2)
    graphics::abline(v = counts[["one_se"]], lty = 3)
    graphics::abline(h = chance, lty = 4, col = "gray40")
    drawn <- ink(lineInk(cv$top_count, cv$error), lineInk(cv$top_count, hi),
                 referenceInk(v = counts, h = chance))
    legendSpot(drawn, bty = "n", cex = 0.8, lty = c(2, 3, 4),
               col = c("black", "black", "gray40"),
               legend = c("lowest error", "within one se",
                          "most frequent class"))
}

## Whole-number ticks: the grid's counts, thinned to about eight.
countTicks <- function(counts) {
    if (length(counts) <= 8L) return(counts)
    pretty <- c(1, 2, 5) * rep(10^(0:6), each = 3L)
    at <- pretty[pretty >= min(counts) & pretty <= max(counts)]
    sort(unique(c(at, max(counts))))
}

## The best `top` variables: with shadows, the evidence of each (-log10
## of its p-value, with a dashed line at the resolution of the test),
## shaded by what became of it; else the selection frequency, shaded by
## whether it was selected, with the min_frequency line; the shades drawn
## and the line are named in the legend, so that a selection of none
## shows no key "selected".
plotSelectionShares <- function(x, top, ...) {
    tab <- firstRows(variableTable(x), top)
    if (!is.null(x$decision)) {
        shade <- c(confirmed = "gray10", `stand-in` = "gray40",
                   selected = "gray25", tentative = "gray70",
                   rejected = "gray92")
        kind <- ifelse(tab$selected & !is.na(tab$role), tab$role,
                       as.character(tab$decision))
        shade <- shade[names(shade) %in% kind]
        value <- -log10(tab$p_value)
        fill <- shade[kind]
        xlab <- "-log10 p-value"
        lines <- -log10(1 / (x$settings$shadows + 1))
        lineKey <- "resolution"
        xlim <- c(0, max(value, lines))
    } else {
        shade <- c(selected = "gray30", `not selected` = "gray80")
        fill <- shade[ifelse(tab$selected, 1L, 2L)]
        shade <- shade[c(any(tab$selected), !all(tab$selected))]
        value <- tab$frequency
        xlab <- "selection frequency"
        lines <- x$settings$min_frequency
        lineKey <- "min_frequency"
        xlim <- c(0, 1)
    }
    mai <- graphics::par("mai")
    on.exit(graphics::par(mai = mai))
    at <- namedBars(rev(tab$variable), list(
        height = rev(value), xlim = xlim, col = rev(fill), xlab = xlab,
        main = sprintf("Top %d variables", nrow(tab))), list(...))
    graphics::abline(v = lines, lty = 2)
    k <- length(shade)
    legendSpot(ink(barInk(rev(value), at), referenceInk(v = lines)),
               bty = "n", cex = 0.8, legend = c(names(shade), lineKey),
               fill = c(shade, NA), border = c(rep("black", k), NA),
               lty = c(rep(NA, k), 2))
}

firstRows <- function(df, k) df[seq_len(min(k, nrow(df))), , drop = FALSE]
