## The plot of quill_curves (the conventions of weights_plot.R).

## Test and training error against the number of trees; the legend follows
## the colours and line types in use.  A forest of one tree is drawn as
## points, which a line alone would leave out.
plot.quill_curves <- function(x, ...) {
    validateCurves(x)
    err <- cbind(test = x$test_error, training = x$train_error)
    args <- countAxis(list(
        x = seq_len(nrow(err)), y = err,
        type = if (nrow(err) > 1L) "l" else "b", lty = 1:2,
        col = grDevices::gray(c(0, 0.4)), xlab = "number of trees",
        ylab = "error rate", main = "Forest error",
        ylim = range(0, err, na.rm = TRUE)), list(...))
    do.call(graphics::matplot, args)
    wholeAxis(args, nrow(err))
    points <- args$type %in% c("p", "b", "o")
    graphics::legend("topright", legend = c("test", "training"),
                     lty = if (args$type != "p") rep_len(args$lty, 2L),
                     col = rep_len(args$col, 2L),
                     lwd = if (!is.null(args$lwd)) rep_len(args$lwd, 2L),
                     pch = if (points) rep_len(if (is.null(args$pch)) c("1", "2")
                                               else args$pch, 2L),
                     bty = "n")
    invisible(x)
}
