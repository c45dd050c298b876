## The plot of quill_curves (the conventions of weights_plot.R).

## Test and training error against the number of trees; the legend follows
## the colours and line types in use and goes where the curves are not.  A
## forest of one tree is drawn as points, which a line alone would leave
## out.  A forest whose test set was its training set (the final forest of
## a selection) has one curve, named for what it is.
plot.quill_curves <- function(x, ...) {
    validateCurves(x)
    own <- isTRUE(x$test_is_training)
    err <- if (own) cbind(training = x$train_error)
           else cbind(test = x$test_error, training = x$train_error)
    keys <- if (own) "training samples" else c("test", "training")
    parts <- takeTitles(countAxis(list(
        x = seq_len(nrow(err)), y = err,
        type = if (nrow(err) > 1L) "l" else "b", lty = 1:2,
        col = grDevices::gray(c(0, 0.4)), xlab = "number of trees",
        ylab = "error rate",
        main = if (own) "Forest error on its training samples"
               else "Forest error",
        ylim = range(0, err, na.rm = TRUE)), list(...)))
    args <- parts$args
    do.call(graphics::matplot, args)
    drawTitles(parts$titles)
    wholeAxis(args, nrow(err))
    points <- args$type %in% c("p", "b", "o")
    k <- length(keys)
    drawn <- do.call(ink, lapply(seq_len(ncol(err)), function(j)
        lineInk(seq_len(nrow(err)), err[, j])))
    legendSpot(drawn, legend = keys,
               lty = if (args$type != "p") rep_len(args$lty, k),
               col = rep_len(args$col, k),
               lwd = if (!is.null(args$lwd)) rep_len(args$lwd, k),
               pch = if (points) rep_len(if (is.null(args$pch)) c("1", "2")
                                         else args$pch, k),
               bty = "n")
    invisible(x)
}
