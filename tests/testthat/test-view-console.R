## Text on the console keeps to its width: tables lead with their first
## columns and name the ones they leave out; long lines wrap.

`%||%` <- function(a, b) if (is.null(a)) b else a

test_that("a table prints the columns that fit, the leading ones first", {
    tab <- data.frame(rank = 1:3, variable = c("a_long_gene_name", "b", "c"),
                      p_value = c(1e-5, 0.2, 0.5),
                      decision = c("selected", "rejected", "rejected"),
                      note = strrep("x", 30), stringsAsFactors = FALSE)
    cases <- list(
        list(width = 200, shown = names(tab)),
        list(width = 41, shown = c("rank", "variable", "p_value", "decision")),
        list(width = 31, shown = c("rank", "variable", "p_value")),
        ## a narrow column after a wide one still fits
        list(width = 41, shown = c("rank", "variable", "p_value", "decision"),
             order = c("rank", "variable", "note", "p_value", "decision")),
        ## a preferred column is tried, and printed, before the others
        list(width = 32, shown = c("rank", "variable", "decision"),
             preferred = "decision"),
        ## the leading columns are printed even when they alone are too wide
        list(width = 10, shown = c("rank", "variable")))
    for (cs in cases) {
        info <- paste("width", cs$width)
        table <- if (is.null(cs$order)) tab else tab[cs$order]
        out <- capture.output(quill:::printTable(table, first = c("rank", "variable"),
                                                 preferred = cs$preferred %||% character(),
                                                 width = cs$width))
        expect_identical(strsplit(trimws(out[1]), " +")[[1]], cs$shown, info = info)
        body <- out[1:4]
        if (length(cs$shown) > 2L)
            expect_true(all(nchar(body) < cs$width), info = info)
        left <- setdiff(names(tab), cs$shown)
        if (length(left)) {
            note <- paste(trimws(out[-(1:4)]), collapse = " ")
            expect_match(note, "^\\(not shown at this width: ", info = info)
            for (name in left) expect_match(note, name, fixed = TRUE, info = info)
            expect_match(note, "as.data.frame() has them)", fixed = TRUE, info = info)
            expect_true(all(nchar(out) <= max(cs$width, 40)), info = info)
        } else {
            expect_length(out, 4L)
        }
    }
})

test_that("long lines wrap under a hanging indent, short ones keep their spacing", {
    lines <- c("  within one se:    0.0208", paste0("  ", strrep("word ", 30)))
    out <- capture.output(quill:::sayLines(lines, width = 40))
    expect_identical(out[1], lines[1])
    expect_true(all(nchar(out) < 40))
    expect_true(all(startsWith(out[-(1:2)], "    ")))
    expect_identical(gsub(" +", " ", paste(out[-1], collapse = " ")),
                     gsub(" +", " ", trimws(lines[2], "right")))
    ## the print methods write through it
    sim <- simulate_wide(n = 30, p = 10, informative = 2, seed = 5)
    set.seed(1)
    fit <- learn_weights(sim$x, sim$y, trees = 5, iterations = 4,
                         check_period = 2, verbose = FALSE)
    local_reproducible_output(width = 50)
    expect_true(all(nchar(capture.output(print(summary(fit)))) < 50))
})
