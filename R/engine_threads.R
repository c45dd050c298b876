## Threads of the native runs.

## The number of threads: NULL takes the option quill.threads, else the
## number of cores the machine reports.  The sequential stream is R's own
## generator, drawn on R's thread alone.
checkThreads <- function(threads, rng) {
    given <- !is.null(threads)
    chosen <- given || !is.null(getOption("quill.threads"))
    if (!given)
        threads <- getOption("quill.threads", defaultThreads())
    arg <- if (given) "threads" else "option quill.threads"
    threads <- checkCount(threads, arg, min = 1L)
    if (rng == "sequential") {
        if (given && threads > 1L)
            warning("threads: rng = \"sequential\" draws from R's generator on one ",
                    "thread; threads = ", threads, " is not used", call. = FALSE)
        return(1L)
    }
    ## the default is the cores themselves
    if (chosen) capThreads(threads, arg, machineCores()) else threads
}

## A worker thread once started stays for the session, idle between runs:
## far more of them than cores would only hold memory, so the count is
## capped (results are the same for every count).
capThreads <- function(threads, arg, cores) {
    ## below the cap of any machine: the cores (a system call) are not asked
    if (threads <= 4L || is.na(cores) || cores < 1L) return(threads)
    cap <- 4L * as.integer(cores)
    if (threads <= cap) return(threads)
    warning(arg, ": ", threads, " threads is more than ", cap, " (4 per ",
            "core of this machine); using ", cap, call. = FALSE)
    cap
}

## The cores, asked of the system once a session (the question runs a shell
## command, slow next to a small run).
machineCores <- local({
    cores <- NULL
    function() {
        if (is.null(cores)) cores <<- parallel::detectCores()
        cores
    }
})

## R CMD check --as-cran asks packages to use at most 2 cores.
defaultThreads <- function() {
    cores <- parallel::detectCores()
    cores <- if (is.na(cores) || cores < 1L) 1L else as.integer(cores)
    if (nzchar(Sys.getenv("_R_CHECK_LIMIT_CORES_")) &&
        !identical(toupper(Sys.getenv("_R_CHECK_LIMIT_CORES_")), "FALSE"))
        cores <- min(cores, 2L)
    cores
}
