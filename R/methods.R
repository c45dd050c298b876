## Printing, summaries, plots and data frames for the two result classes.

topWeights <- function(object, top) {
    top <- min(checkCount(top, "top", min = 0L), length(object$weights))
    vars <- firstOf(object$ranking, top)
    data.frame(rank = seq_len(top), variable = vars,
               weight = unname(object$weights[vars]),
               stringsAsFactors = FALSE)
}

stopText <- function(object) {
    s <- object$settings
    if (!is.na(object$stopped_at))
        sprintf("stopped at iteration %d: the top %d variables did not change",
                object$stopped_at, s$top_count)
    else if (s$check_period == 0L)
        "ran all iterations (no stability check)"
    else
        sprintf("ran all iterations (top %d variables never stable)",
                s$top_count)
}

headerWeights <- function(object) {
    cat("quill variable weights\n")
    cat(sprintf("  %d samples, %d variables, %d classes (%s)\n",
                object$dims[["samples"]], object$dims[["variables"]],
                length(object$classes),
                paste(object$classes, collapse = ", ")))
    s <- object$settings
    cat(sprintf("  %d trees per iteration, %d variables per tree\n",
                s$trees, s$vars_per_tree))
    cat(sprintf("  iterations: %d of %d, %s\n", object$iterations_run,
                s$iterations, stopText(object)))
    err <- object$mean_oob_error
    if (length(err))
        cat(sprintf("  mean out-of-bag error: %.4f (iteration 1), %.4f (iteration %d)\n",
                    err[1L], err[length(err)], length(err)))
}

print.quill_weights <- function(x, top = 10, ...) {
    headerWeights(x)
    tw <- topWeights(x, top)
    cat(sprintf("Top %d variables:\n", nrow(tw)))
    print(tw, row.names = FALSE, digits = 4)
    invisible(x)
}

summary.quill_weights <- function(object, top = NULL, ...) {
    if (is.null(top)) top <- object$settings$top_count
    structure(list(object = object, top = topWeights(object, top),
                   error = object$mean_oob_error,
                   stopped_at = object$stopped_at),
              class = "summary.quill_weights")
}

print.summary.quill_weights <- function(x, ...) {
    headerWeights(x$object)
    err <- x$error
    if (length(err))
        cat(sprintf("  lowest mean out-of-bag error: %.4f (iteration %d)\n",
                    min(err), which.min(err)))
    nt <- x$object$node_counts
    cat(sprintf("  nodes per tree in the last iteration: %s\n",
                paste(signif(unclass(summary(nt)), 3), collapse = " / ")),
        "  (min / 1st quartile / median / mean / 3rd quartile / max)\n",
        sep = "")
    cat(sprintf("Top %d variables:\n", nrow(x$top)))
    print(x$top, row.names = FALSE, digits = 4)
    invisible(x)
}

as.data.frame.quill_weights <- function(x, row.names = NULL, optional = FALSE,
                                        ...) {
    rank <- match(names(x$weights), x$ranking)
    out <- data.frame(variable = names(x$weights), weight = unname(x$weights),
                      rank = rank, stringsAsFactors = FALSE)
    out <- out[order(out$rank), , drop = FALSE]
    rownames(out) <- row.names
    out
}

plot.quill_weights <- function(x, top = 20, which = 1:2, ...) {
    which <- unique(which)
    if (!is.numeric(which) || !length(which) || !all(which %in% 1:2))
        argError("which", "must name plots 1 (weights) and/or 2 (error)")
    tw <- topWeights(x, top)
    if (length(which) == 2L) {
        op <- graphics::par(mfrow = c(1L, 2L))
        on.exit(graphics::par(op))
    }
    if (1 %in% which) {
        graphics::barplot(rev(tw$weight), names.arg = rev(tw$variable),
                          horiz = TRUE, las = 1, cex.names = 0.7,
                          xlab = "weight",
                          main = sprintf("Top %d variable weights", nrow(tw)),
                          ...)
        graphics::abline(v = 1 / length(x$weights), lty = 3)
    }
    if (2 %in% which) {
        err <- x$mean_oob_error
        graphics::plot(seq_along(err), err, type = "b", pch = 20,
                       xlab = "iteration", ylab = "mean out-of-bag error",
                       main = "Out-of-bag error per iteration", ...)
        if (!is.na(x$stopped_at))
            graphics::abline(v = x$stopped_at, lty = 2)
    }
    invisible(x)
}

print.quill_curves <- function(x, top = 10, ...) {
    s <- x$settings
    cat("quill error curves on a fixed ranking\n")
    cat(sprintf("  %d training and %d test samples, %d variables, %d classes (%s)\n",
                x$dims[["samples"]], x$dims[["test_samples"]],
                x$dims[["variables"]], length(x$classes),
                paste(x$classes, collapse = ", ")))
    cat(sprintf("  %d trees, %d variables per tree from the top %d\n",
                s$trees, s$vars_per_tree, s$top_count))
    te <- x$test_error
    cat(sprintf("  test error: %.4f after %d trees (lowest %.4f after %d)\n",
                te[length(te)], length(te), min(te), which.min(te)))
    cat(sprintf("  training error: %.4f after %d trees\n",
                x$train_error[length(x$train_error)], length(x$train_error)))
    top <- min(checkCount(top, "top", min = 0L), length(x$ranking))
    vars <- firstOf(x$ranking, top)
    cat(sprintf("Top %d variables of the score:\n", top))
    print(data.frame(rank = seq_len(top), variable = vars,
                     score = unname(x$score[vars])),
          row.names = FALSE, digits = 4)
    invisible(x)
}

summary.quill_curves <- function(object, ...) {
    structure(list(object = object,
                   confusion = table(observed = object$test_labels,
                                     predicted = object$test_class)),
              class = "summary.quill_curves")
}

print.summary.quill_curves <- function(x, ...) {
    print(x$object, top = x$object$settings$top_count)
    nt <- x$object$node_counts
    cat(sprintf("  nodes per tree: %s (min / median / max)\n",
                paste(c(min(nt), stats::median(nt), max(nt)),
                      collapse = " / ")))
    cat("Test set, observed against forest class:\n")
    print(x$confusion)
    invisible(x)
}

as.data.frame.quill_curves <- function(x, row.names = NULL, optional = FALSE,
                                       ...) {
    data.frame(trees = seq_along(x$test_error), test_error = x$test_error,
               train_error = x$train_error, nodes = x$node_counts,
               row.names = row.names)
}

plot.quill_curves <- function(x, ...) {
    err <- cbind(test = x$test_error, training = x$train_error)
    cols <- grDevices::gray(c(0, 0.4))
    graphics::matplot(seq_len(nrow(err)), err, type = "l", lty = 1:2,
                      col = cols, xlab = "number of trees",
                      ylab = "error rate", main = "Forest error",
                      ylim = range(0, err, na.rm = TRUE), ...)
    graphics::legend("topright", legend = c("test", "training"), lty = 1:2,
                     col = cols, bty = "n")
    invisible(x)
}
