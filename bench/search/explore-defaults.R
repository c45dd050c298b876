# The search of bench/history/defaults-search-2026.md (sections 1 to 7):
# learn_weights() with explicit settings on data with a known answer, many
# settings per data set.
#   R_LIBS=LIB Rscript bench/search/explore-defaults.R STAGE...  (runs, writes CSVs)
#   Rscript bench/search/explore-defaults.R digest    (the tables of that file)
#   Rscript bench/search/explore-defaults.R summary   (every setting of every stage)
# Stages: grid, scale, iterations, rules, stop, nodes, joint, weak, xor,
# holdout. Each writes bench/search/explore/STAGE.csv with one row per run (data set
# x setting).
# QUILL_EXPLORE_CORES: parallel workers (default 6, never more); the nodes
# stage needs a quill built with the temporary QUILL_MIN_NODE_SCALE patch
# described in bench/history/defaults-search-2026.md.
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
benchDir <- if (length(file)) dirname(dirname(normalizePath(file))) else "bench"
source(file.path(benchDir, "lib", "quality-data.R"))
source(file.path(benchDir, "lib", "quality-methods.R"))
source(file.path(benchDir, "search", "explore-stages.R"))
source(file.path(benchDir, "lib", "quality-report.R"))
source(file.path(benchDir, "search", "explore-summary.R"))
outDir <- file.path(benchDir, "search", "explore")
dir.create(outDir, showWarnings = FALSE)
cores <- min(6L, as.integer(Sys.getenv("QUILL_EXPLORE_CORES", "6")))

stages <- commandArgs(trailingOnly = TRUE)
if (!length(stages)) stop("name the stages to run, or 'summary'")
for (stage in stages) {
    if (stage == "summary" || stage == "digest") {
        if (stage == "summary") printSummary(outDir) else printDigest(outDir)
        next
    }
    plan <- explorationStages()[[stage]]
    if (is.null(plan)) stop("unknown stage: ", stage)
    started <- Sys.time()
    rows <- runStage(plan, cores)
    utils::write.csv(rows, file.path(outDir, paste0(stage, ".csv")),
                     row.names = FALSE)
    cat(sprintf("%s: %d runs in %.1f min\n", stage, nrow(rows),
                as.numeric(difftime(Sys.time(), started, units = "mins"))))
}
})
