## The calls the results record: the call as the user wrote it, under the
## generic's name rather than the method's.
namedCall <- function(call, name) {
    call[[1L]] <- as.name(name)
    call
}

## The call recorded for a fit made inside select_variables(), as the user
## would write it: the `data` by name, then the settings in the order of
## the function's arguments (the names of `defaults`), as match.call()
## orders them.
recordedCall <- function(name, data, settings, defaults) {
    settings <- settings[order(match(names(settings), names(defaults)))]
    as.call(c(as.name(name), lapply(stats::setNames(nm = data), as.name),
              settings))
}
