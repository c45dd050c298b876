## Settings that are not quill's.  learn_weights() and learn_curves() name
## every setting in full, so an abbreviation is an unknown argument; a name
## that ranger or randomForest users type by habit is answered with the
## setting that means it here.

peerSettings <- c(num.trees = "trees", ntree = "trees",
                  mtry = "vars_per_tree", num.threads = "threads",
                  write.forest = "keep_forest", keep.forest = "keep_forest",
                  classwt = "class_prior", class.weights = "class_prior")

## What an unknown name may have meant, among the `settings` of the call:
## "" when nothing is known of it.
peerHint <- function(name, settings) {
    if (identical(name, "seed"))
        return("quill draws from R's generator: call set.seed() first")
    meant <- peerSettings[name]
    if (is.na(meant) || !meant %in% settings) return("")
    sprintf("did you mean %s?", meant)
}

## Stops when `extra` (the dots of a call) holds anything: those are names
## the calling function does not take; the hints point to its `known`
## settings.
refuseUnknownArguments <- function(known, extra) {
    if (!length(extra)) return(invisible())
    given <- if (is.null(names(extra))) rep("", length(extra)) else names(extra)
    shown <- withHints(given, known)
    stop("unknown argument", if (length(extra) > 1L) "s", ": ",
         paste(shown, collapse = ", "), "; settings must be named in full",
         call. = FALSE)
}

## Unknown names as a message lists them, each with its hint.
withHints <- function(given, settings) {
    hints <- vapply(given, peerHint, "", settings, USE.NAMES = FALSE)
    shown <- ifelse(nzchar(given), given, "(unnamed)")
    ifelse(nzchar(hints), sprintf("%s (%s)", shown, hints), shown)
}

## Settings given by name as a list (the dots of a formula method), the
## others at `defaults`: a name that is no setting, or one given twice, is
## refused as an argument would be.
namedSettings <- function(given, defaults) {
    nm <- if (is.null(names(given))) character(length(given)) else names(given)
    refuseUnknownArguments(names(defaults), given[!nm %in% names(defaults)])
    if (anyDuplicated(nm))
        argError(nm[duplicated(nm)][1L], "is given more than once")
    replace(defaults, nm, given)
}
