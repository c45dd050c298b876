# Argument lists of the .C() routines and the one way the tests run them.
# A list names every argument of its routine once; the routine's order and
# storage types come from routine_signatures, so no test writes a positional
# list. as.integer() and as.double() drop attributes too, so a list holds
# exactly what .C() hands over and what the routine hands back.

routine_args <- function(routine, values) {
  sig <- routine_signatures[[routine]]
  if (is.null(sig)) stop("no signature for routine ", routine)
  given <- names(values)
  if (is.null(given) || any(given == "")) stop(routine, ": every argument needs its name")
  problems <- list(missing = setdiff(names(sig), given), unknown = setdiff(given, names(sig)),
                   twice = unique(given[duplicated(given)]))
  problems <- vapply(problems[lengths(problems) > 0], paste, "", collapse = " ")
  if (length(problems)) stop(routine, ": ", paste(names(problems), problems, collapse = "; "))
  values <- values[names(sig)]
  for (name in names(sig)) {
    values[[name]] <- if (sig[[name]] == "integer") as.integer(values[[name]])
                      else as.double(values[[name]])
  }
  values
}

# The argument list of `routine` from the variables of the calling function,
# taken in the routine's order. A builder whose formals are the routine's
# arguments thus evaluates them in that order, and random fills handed to it
# draw in that order.
routine_args_here <- function(routine, frame = parent.frame()) {
  routine_args(routine, mget(names(routine_signatures[[routine]]), envir = frame))
}

# NAOK is on: the routines check their input themselves, and a test of R's
# own check for NA, NaN and Inf asks for it with naok = FALSE.
call_routine <- function(routine, args, naok = TRUE) {
  do.call(.C, c(list(routine), routine_args(routine, args),
                list(NAOK = naok, PACKAGE = "quill")))
}

# call_routine() on the variables of the calling function, for a wrapper
# whose formals are the routine's arguments.
call_routine_here <- function(routine, naok = TRUE, frame = parent.frame()) {
  call_routine(routine, routine_args_here(routine, frame), naok)
}

# The helper files that a second R session sources to build and run the
# procedures' argument lists; they need nothing but base R.
routine_helper_files <- function() {
  normalizePath(testthat::test_path(c("helper-routine-signatures.R", "helper-routine-calls.R",
                                      "helper-routine-procedures.R")))
}
