## The texts a plot writes, read from an uncompressed pdf.
pdfTexts <- function(draw) {
    file <- tempfile(fileext = ".pdf")
    on.exit(unlink(file))
    grDevices::pdf(file, compress = FALSE, useKerning = FALSE)
    draw()
    grDevices::dev.off()
    lines <- readLines(file, warn = FALSE)
    sub(".*[(](.*)[)] Tj$", "\\1", grep("Tj$", lines, value = TRUE))
}

## What `what` gives, evaluated in the frame of every call to the graphics
## function `fun` while `draw` runs on a png device of `size` pixels: a
## list per call.
seenByCalls <- function(fun, what, draw, size = c(600, 400)) {
    seen <- new.env()
    seen$values <- list()
    file <- tempfile(fileext = ".png")
    grDevices::png(file, width = size[1], height = size[2])
    suppressMessages(trace(fun, bquote(assign("values",
        c(get("values", envir = .(seen)), list(.(what))), envir = .(seen))),
        print = FALSE, where = asNamespace("graphics")))
    on.exit({
        suppressMessages(untrace(fun, where = asNamespace("graphics")))
        grDevices::dev.off()
        unlink(file)
    })
    suppressMessages(draw())
    seen$values
}
