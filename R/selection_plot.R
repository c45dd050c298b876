## The plots of quill_selection (the conventions of weights_plot.R).

plot.quill_selection <- function(x, top = 20, which = 1:2, ...) {
    validateSelection(x)
    which <- unique(which)
    if (!is.numeric(which) || !length(which) || !all(which %in% 1:2))
        argError("which", "must name plots 1 (error) and/or 2 (decisions)")
    top <- checkCount(top, "top", min = 1L)
    if (length(which) == 2L) {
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
## the error of guessing, each named in the legend.
plotSelectionError <- function(x, ...) {
    cv <- x$cv_error
    lo <- pmax(0, cv$error - cv$se)
    hi <- cv$error + cv$se
    chance <- x$no_information$error
    graphics::plot(cv$top_count, cv$error, type = "b", pch = 20,
                   log = if (nrow(cv) > 1L) "x" else "", xaxt = "n",
                   ylim = range(0, lo, hi, 1.3 * chance), xlab = "top count",
                   ylab = "cross-validated error",
                   main = "Error against the number of variables", ...)
    graphics::axis(1L, at = countTicks(cv$top_count))
    ok <- hi > lo
    if (any(ok))
        graphics::arrows(cv$top_count[ok], lo[ok], cv$top_count[ok], hi[ok],
                         angle = 90, code = 3, length = 0.03)
    graphics::abline(v = x$top_count[["min"]], lty = 2)
    graphics::abline(v = x$top_count[["one_se"]], lty = 3)
    graphics::abline(h = chance, lty = 4, col = "gray40")
    graphics::legend("topright", bty = "n", cex = 0.8,
                     lty = c(2, 3, 4), col = c("black", "black", "gray40"),
                     legend = c("lowest error", "within one se",
                                "guessing the most frequent class"))
}

## Whole-number ticks: the grid's counts, thinned to about eight.
countTicks <- function(counts) {
    if (length(counts) <= 8L) return(counts)
    pretty <- c(1, 2, 5) * rep(10^(0:6), each = 3L)
    at <- pretty[pretty >= min(counts) & pretty <= max(counts)]
    sort(unique(c(at, max(counts))))
}

## The best `top` variables: with shadows, the evidence of each
## (-log10 of its p-value, with a dashed line at the resolution of the
## test), shaded by what became of it; else the selection frequency,
## shaded by whether it was selected, with the min_frequency line.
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
        xlab <- "-log10 p-value against the shadows"
        limit <- c(0, max(value, -log10(1 / (x$settings$shadows + 1))))
    } else {
        shade <- c(selected = "gray30", `not selected` = "gray80")
        value <- tab$frequency
        fill <- shade[ifelse(tab$selected, 1L, 2L)]
        xlab <- "selection frequency"
        limit <- c(0, 1)
    }
    graphics::barplot(rev(value), names.arg = rev(tab$variable), horiz = TRUE,
                      las = 1, cex.names = 0.7, xlim = limit,
                      col = rev(fill), xlab = xlab,
                      main = sprintf("Top %d variables", nrow(tab)), ...)
    if (is.null(x$decision))
        graphics::abline(v = x$settings$min_frequency, lty = 2)
    else graphics::abline(v = -log10(1 / (x$settings$shadows + 1)), lty = 2)
    graphics::legend("bottomright", bty = "n", cex = 0.8, fill = shade,
                     legend = names(shade))
}

firstRows <- function(df, k) df[seq_len(min(k, nrow(df))), , drop = FALSE]
