## The call as the user wrote it, under the generic's name rather than the
## method's.
namedCall <- function(call, name) {
    call[[1L]] <- as.name(name)
    call
}
