## The check of a quill_selection object (the conventions of
## weights_validate.R).

## The parts of a quill_selection object that its methods read.
validateSelection <- function(object) {
    cv <- object$cv_error
    if (!is.data.frame(cv) || !all(c("top_count", "error", "se") %in% names(cv)) ||
        !nrow(cv))
        malformed("cv_error", "must be a data frame with top_count, error ",
                  "and se per count")
    rule <- object$rule
    if (!is.character(rule) || length(rule) != 1L ||
        !rule %in% names(object$top_count))
        malformed("top_count", "must hold the count of the rule \"",
                  paste(rule, collapse = " "), "\"")
    freq <- object$frequency
    if (!is.numeric(freq) || is.null(names(freq)) || anyNA(freq))
        malformed("frequency", "must be a named numeric vector without NA")
    if (!is.character(object$selected) || !all(object$selected %in% names(freq)))
        malformed("selected", "must name variables of the frequencies")
    chance <- object$no_information
    if (!is.list(chance) || !is.numeric(chance$error) ||
        !is.logical(chance$below) || length(chance$below) != 1L)
        malformed("no_information", "must hold the error of guessing and ",
                  "whether the chosen count's error lies below it")
    dec <- object$decision
    shadows <- object$settings$shadows
    if (is.null(dec) && is.numeric(shadows) && length(shadows) == 1L &&
        shadows > 0)
        malformed("decision", "is missing, but the shadows (", shadows,
                  ") decided the selection")
    if (!is.null(dec) && (!is.data.frame(dec) ||
        !all(c("variable", "statistic", "p_value", "q_value", "decision",
               "role", "group") %in% names(dec)) ||
        !setequal(dec$variable, names(freq))))
        malformed("decision", "must be NULL or a data frame with a row per ",
                  "variable: variable, statistic, p_value, q_value, ",
                  "decision, role, group")
    if (!is.null(dec) &&
        !setequal(dec$variable[dec$decision == "selected"], object$selected))
        malformed("decision", "must mark selected exactly the variables of ",
                  "selected")
    pred <- object$predictive
    if (!is.null(pred) && (!is.character(pred$variables) ||
                           !all(pred$variables %in% object$selected)))
        malformed("predictive", "must be NULL or name selected variables")
    if (!is.list(object$stability) || !is.numeric(object$stability$share))
        malformed("stability", "must hold the folds' share of every variable")
    if (!inherits(object$weights, "quill_weights"))
        malformed("weights", "must be the quill_weights of the final ranking")
    validateWeights(object$weights)
    ## the forest is checked by its own predict() method
    if (!is.list(object$settings) || !is.numeric(object$settings$top_counts))
        malformed("settings", "must hold the grid of top counts")
    invisible(object)
}
