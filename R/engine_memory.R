## Work whose memory the machine cannot give is refused before anything is
## allocated: a call that asks for more grows the process until the system
## ends it.  A call counts what its stages allocate, from the data's size
## and the settings (engine_memory_needs.R, engine_memory_selection.R), and
## compares the sum with the memory available when it starts: the kernel's
## MemAvailable, what it can give without swapping, which already leaves
## out the data the caller holds.  Where the system tells only its total
## memory, that is the bound; where it tells nothing, only R's length
## limits apply.

## The memory this process can still take, in bytes, with the figure it
## comes from ("available" or "total"); NA where the system tells neither.
availableMemory <- function(info = "/proc/meminfo") {
    lines <- if (file.exists(info))
        tryCatch(readLines(info, n = 8L, warn = FALSE),
                 error = function(e) character())
    fields <- c(available = "^MemAvailable:", total = "^MemTotal:")
    for (field in names(fields)) {
        line <- grep(fields[[field]], lines, value = TRUE)
        kb <- suppressWarnings(as.double(gsub("[^0-9]", "", line)))
        if (length(kb) == 1L && is.finite(kb) && kb > 0)
            return(structure(1024 * kb, figure = field))
    }
    NA_real_
}

## One reading per call: the function returned reads the system's figures
## the first time a check needs them and gives the same bytes to every
## later check of the call, so that a call's checks agree with each other
## and small calls never read them.
memoryReading <- function(read = availableMemory) {
    bytes <- NULL
    function() {
        if (is.null(bytes)) bytes <<- read()
        bytes
    }
}

## `need` holds what a call allocates, in bytes, named by its parts; its
## attribute "why" (see needOf()) says, for a part, the argument that
## drives it, what it is and what to lower.  `memory` is a call's reading,
## a number of bytes, or NULL to read the system now.  A need below 256 MB
## passes without a reading, which would cost small calls (a draw of a few
## variables) more than their own work.  The refusal names the largest
## part: the one whose setting, lowered, saves most.
checkMemory <- function(need, memory = NULL) {
    total <- sum(need)
    if (total < 2^28)
        return(invisible(total))
    available <- if (is.null(memory)) availableMemory()
                 else if (is.function(memory)) memory() else memory
    if (is.na(available) || total <= available)
        return(invisible(total))
    part <- names(need)[which.max(need)]
    why <- attr(need, "why")
    reason <- if (is.null(why)) plainReason(part) else why(part)
    stop(if (!is.null(reason[["arg"]])) paste0(reason[["arg"]], ": "),
         reason[["what"]], " need", if (!isTRUE(reason[["plural"]])) "s",
         " about ", byteText(need[[part]]), " of memory",
         if (need[[part]] < 0.95 * total)
             paste0(" (the call ", byteText(total), " in all)"),
         ", more than the ", byteText(available),
         if (identical(attr(available, "figure"), "total"))
             " this machine has" else " available",
         "; ", reason[["lower"]], call. = FALSE)
}

## The check of a run on checked data d, `need` its bytes as a function of
## d and the run's settings (`...`).  Data the user gave carry the call's
## reading (prepareTraining()); data made from them (a fold's rows, the
## columns beside their shadows, the confirmation's copies) carry none: the
## call that made them counted their runs in its own need.
checkCallMemory <- function(need, d, ...) {
    memory <- d[["memory"]]
    if (!is.null(memory))
        checkMemory(need(d, ...), memory)
    invisible()
}

## A need whose parts are named by the setting that drives each.
plainReason <- function(part)
    list(arg = part, what = "the records of these settings", plural = TRUE,
         lower = paste("lower", part))

## `bytes` named by part, with `why`, a function of a part's name that
## returns list(arg, what, lower, plural = FALSE), built only for a
## refusal (without `arg`, `what` opens the message).
needOf <- function(bytes, why)
    structure(bytes, why = why)

byteText <- function(bytes) {
    power <- min(4, max(0, floor(log10(bytes) / 3)))
    paste(format(signif(bytes / 1000^power, 3)),
          c("bytes", "kB", "MB", "GB", "TB")[power + 1])
}

## A count as the messages write it: 1,000,000.
countText <- function(count)
    format(count, big.mark = ",", scientific = FALSE, trim = TRUE)
