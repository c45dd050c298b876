## Text on the console, for the print methods of every result class, kept
## to the console's width: lines that wrap under a hanging indent, and
## tables of the columns that fit, the leading ones (the variable) first,
## with a line that names the others and where to find them, rather than
## print.data.frame()'s wrapping, whose later blocks lose the variable
## column.

## Prints every line, wrapped where it is wider than the console; a short
## line keeps its spacing.
sayLines <- function(lines, width = getOption("width")) {
    for (line in lines) {
        if (nchar(line, type = "width") < width) {
            cat(line, "\n", sep = "")
            next
        }
        indent <- nchar(line) - nchar(sub("^ +", "", line))
        cat(strwrap(line, width = width - 1L, indent = indent,
                    exdent = indent + 2L), sep = "\n")
    }
}

## Prints `table` without row names: the columns `first` (those that
## exist) always, then the ones `preferred`, then the others in their
## order, as many as fit; `rest` says where the columns left out are.
printTable <- function(table, first = "variable", preferred = character(),
                       digits = 4, width = getOption("width"),
                       rest = "as.data.frame()") {
    columns <- unique(c(intersect(c(first, preferred), names(table)),
                        names(table)))
    widths <- vapply(columns, function(column)
        printedWidth(table[column], digits), 0)
    ## every printed column starts with the space that parts it from the
    ## one before, so the widths add up; print.data.frame() wraps a line
    ## as wide as the console
    lead <- seq_along(intersect(first, names(table)))
    room <- width - 1L - sum(widths[lead])
    shown <- lead
    for (j in setdiff(seq_along(columns), lead)) {
        if (widths[j] <= room) {
            shown <- c(shown, j)
            room <- room - widths[j]
        }
    }
    if (!length(shown)) shown <- 1L
    print(table[columns[sort(shown)]], row.names = FALSE, digits = digits)
    left <- columns[-shown]
    if (length(left))
        sayLines(sprintf("  (not shown at this width: %s; %s has them)",
                         paste(left, collapse = ", "), rest), width)
    invisible(table)
}

## The width print.data.frame() gives one column, its name and leading
## space included.
printedWidth <- function(column, digits) {
    old <- options(width = 10000L)
    on.exit(options(old))
    lines <- utils::capture.output(print(column, row.names = FALSE,
                                         digits = digits))
    max(nchar(lines, type = "width"))
}
