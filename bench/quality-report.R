# Markdown pieces of the ranking-quality report, and its section of
# bench/RESULTS.md: bench/quality.R writes the section, bench/run.R keeps it
# when it rewrites the rest of the file.

qualityBegin <- "<!-- ranking quality: begin (written by bench/quality.R) -->"
qualityEnd <- "<!-- ranking quality: end -->"

meanSd <- function(v, digits = 1) {
    v <- v[!is.na(v)]
    if (!length(v)) return("")
    if (length(v) == 1L) return(sprintf(paste0("%.", digits, "f"), v))
    sprintf(paste0("%.", digits, "f ± %.", digits, "f"), mean(v), stats::sd(v))
}

minMax <- function(v, digits = 0) {
    v <- v[!is.na(v)]
    if (!length(v)) return("")
    fmt <- paste0("%.", digits, "f")
    paste0(sprintf(fmt, min(v)), "–", sprintf(fmt, max(v)))
}

markdownTable <- function(df) {
    cells <- lapply(df, function(col)
        if (is.numeric(col)) format(col, trim = TRUE, big.mark = ",")
        else as.character(col))
    c(paste("|", paste(names(df), collapse = " | "), "|"),
      paste("|", paste(rep("---", ncol(df)), collapse = " | "), "|"),
      paste("|", do.call(paste, c(cells, sep = " | ")), "|"))
}

# The quality section of an existing results file (markers included), or
# nothing.
keptQualitySection <- function(file) {
    if (!file.exists(file)) return(character())
    lines <- readLines(file)
    from <- match(qualityBegin, lines)
    to <- match(qualityEnd, lines)
    if (is.na(from) || is.na(to) || to < from) return(character())
    c("", lines[from:to])
}

# Puts `section` between the markers of `file`, in place of what was there,
# or at its end; the rest of the file is left as it was.
writeQualitySection <- function(file, section) {
    lines <- if (file.exists(file)) readLines(file) else character()
    block <- c(qualityBegin, section, qualityEnd)
    from <- match(qualityBegin, lines)
    to <- match(qualityEnd, lines)
    lines <- if (!is.na(from) && !is.na(to) && to >= from)
        c(lines[seq_len(from - 1L)], block, lines[-seq_len(to)])
    else c(lines, "", block)
    writeLines(lines, file)
}
