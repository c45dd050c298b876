# bench/results/quality-results.md: the tables of every run kept in
# bench/results/quality-runs/, with what produced them.

# The rows of every run of one part, each with the run (file) it came from.
readRuns <- function(runsDir, part) {
    files <- list.files(runsDir, pattern = paste0("-", part, "[.]csv$"),
                        full.names = TRUE)
    rows <- lapply(files, function(f) cbind(
        utils::read.csv(f, stringsAsFactors = FALSE),
        run = sub("[.]csv$", "", basename(f)), stringsAsFactors = FALSE))
    if (length(rows)) do.call(rbind, rows) else NULL
}

# A variant's settings in words; a variant of its own kind carries them.
describeSettings <- function(s) {
    if (!is.null(attr(s, "about"))) return(attr(s, "about"))
    if (is.function(s)) return(paste(describeSettings(s(10000, 200)),
                                     "at V = 10,000"))
    if (!length(s)) return("its defaults")
    shown <- vapply(s, function(v) if (is.character(v)) sprintf('"%s"', v)
                                   else format(v), "")
    paste(names(s), shown, sep = " = ", collapse = ", ")
}

variantLines <- function() {
    variants <- quillVariants()
    paste0("- `", names(variants), "`: ", vapply(variants, describeSettings, ""))
}

machineLine <- function() {
    cpu <- tryCatch({
        m <- grep("^model name", readLines("/proc/cpuinfo"), value = TRUE)
        if (length(m)) sub("^model name\\s*:\\s*", "", m[[1L]]) else "?"
    }, error = function(e) "?")
    version <- function(p) if (requireNamespace(p, quietly = TRUE))
        as.character(utils::packageVersion(p)) else "not installed"
    sprintf("%d cores (%s), %s; quill %s, ranger %s, randomForest %s.",
            parallel::detectCores(), cpu, R.version.string, version("quill"),
            version("ranger"), version("randomForest"))
}

provenance <- function(rows) {
    if (is.null(rows)) return(character())
    made <- tapply(rows$made, rows$build, function(m)
        paste(sort(unique(m)), collapse = ", "))
    paste0("Rows from quill build ", paste0(names(made), " (", made, " UTC)",
                                            collapse = "; "), ".")
}

# The methods `make bench` runs and, apart, the variants of the search with
# ranger beside them where they ran (`keys` make a table's row), so that no
# table grows too wide to read.
methodGroups <- function(rows, keys) {
    groups <- list(rows[rows$method %in% benchMethods, , drop = FALSE])
    search <- !rows$method %in% c(benchMethods, "randomForest")
    if (any(search)) {
        cell <- do.call(paste, rows[keys])
        groups$search <- rows[search | (rows$method == "ranger" &
                                        cell %in% cell[search]), , drop = FALSE]
    }
    groups
}

designSection <- function(rows) {
    if (is.null(rows)) return(c("No design runs recorded.", ""))
    rows$design <- factor(rows$design, levels = names(designMakers))
    groups <- methodGroups(rows, designKeys)
    c(provenance(rows), "",
      paste("Data: `easyDesign()` (simulate_wide(), 20 informative variables with",
            "class means -1 and +1), `hardDesign()` (6 shifts of 1 sd, 10 of 0.6 sd,",
            "2 XOR pairs, noise in correlated blocks of 10) and `b3Design()` (B3's",
            "generator: 20 independent shifts of 0.5 to 1.2 sd) in",
            "bench/lib/quality-data.R. Every method ranks the same data on the same",
            "thread count; `threads` is ranger's num.threads and quill's `threads`."),
      "", designTables(groups[[1L]]),
      if (!is.null(groups$search)) c(
          "### The search: other variants", "",
          designTables(groups$search, level = "####")))
}

designTables <- function(rows, level = "###") {
    hard <- kindTable(rows)
    c(paste(level, "Recall: informative variables among the top 20 (of 20), mean ± se over seeds"), "",
      markdownTable(recallTable(rows)), "",
      paste(level, "Recall minus ranger's, seed by seed (mean ± se)"), "",
      markdownTable(recallGainTable(rows)), "",
      paste(level, "Time to a ranking: ranger's seconds, every other method's time ÷ ranger's"), "",
      "Ratios seed by seed on the same data in the same run: mean (min–max).", "",
      markdownTable(timeTable(rows)), "",
      if (!is.null(hard)) c(
          paste(level, "Hard design by kind: moderate / weak / XOR among the top 20 (of 6 / 10 / 4)"), "",
          markdownTable(hard), ""))
}

realSection <- function(rows) {
    if (is.null(rows)) return(c("No real-set runs recorded.", ""))
    groups <- methodGroups(rows, "set")
    sets <- unique(rows$set)
    about <- vapply(sets, function(s) sprintf("`%s` (%s, %s)", s,
                    realSetSources[[s]]$package, realSetSources[[s]]$about), "")
    c(provenance(rows), "",
      paste0("Sets: ", paste(about, collapse = "; "), "."), "",
      paste(sprintf("Repeated stratified 5-fold CV (%d repeats).",
                    length(unique(rows$repeat_))),
            "Each method ranks the training folds only (one thread);",
            "randomForest at its defaults (500 trees, default mtry), grown from the",
            "same seed for every method, is trained on the method's top 10 or top",
            "50 variables and classifies the held-out fold. Cell: CV error",
            "(misclassified / samples, mean over the repeats) and, in brackets, the",
            "method's held-out error minus ranger's fold by fold, mean ± se over",
            "the folds (folds share training samples, so the se is a rough guide)."),
      "", realTables(groups[[1L]]),
      if (!is.null(groups$search)) c("### The search: other variants", "",
                                     realTables(groups$search)))
}

realTables <- function(rows)
    c(markdownTable(realTable(rows)), "",
      "Seconds to the rankings, summed over all folds and repeats:", "",
      markdownTable(realTimeTable(rows)), "")

qualityDocument <- function(runsDir) {
    c("# Ranking quality", "",
      paste("Made by `bench/quality.R` (`make bench` runs the full grid); the raw rows",
            "are in bench/results/quality-runs/, and the commands that made the runs",
            "shown here are in bench/DEFAULTS.md (the current defaults) and",
            "bench/history/defaults-search-2026.md (the search)."), "",
      paste("Machine:", machineLine()), "",
      "Methods: `ranger` (impurity importance, 500 trees, default mtry) and quill's",
      "variants, `learn_weights()` with `threads`, `verbose = FALSE` and:", "",
      variantLines(), "",
      "## Simulated designs", "",
      designSection(readRuns(runsDir, "designs")),
      "## Real wide data", "",
      realSection(readRuns(runsDir, "real")))
}
