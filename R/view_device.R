## Text that fits the device, for the plots of every result class: titles
## and axis labels shrunk to the panel they label, bar names sized to their
## bars, and legends put where the panel drew the least.  A size the user
## gives (cex.main, cex.lab, cex.names) is kept.

## The titles of a plot's arguments, taken out so that they can be drawn
## once the panel exists and its size is known (see drawTitles()).
takeTitles <- function(args) {
    titles <- args[intersect(c("main", "xlab", "ylab", "sub", "cex.main",
                               "cex.lab", "font.main", "col.main", "col.lab"),
                             names(args))]
    args[intersect(c("main", "xlab", "ylab", "sub"), names(args))] <- ""
    list(args = args, titles = titles)
}

## title() with every text shrunk, where the user set no size, to the
## room of the panel: title() centres main and xlab on the plot region and
## ylab beside it, so each may reach as far on either side as the nearer
## edge of the figure allows.
drawTitles <- function(titles) {
    mai <- graphics::par("mai")
    pin <- graphics::par("pin")
    across <- 2 * (min(mai[2L], mai[4L]) + pin[1L] / 2)
    along <- 2 * (min(mai[1L], mai[3L]) + pin[2L] / 2)
    fit <- function(text, cex, font, room) {
        if (is.null(text) || !nzchar(text)) return(cex)
        width <- max(graphics::strwidth(text, units = "inches",
                                        cex = cex, font = font))
        if (width <= room) cex else cex * room / width
    }
    mainCex <- if (is.null(titles$cex.main)) graphics::par("cex.main")
               else titles$cex.main
    labCex <- if (is.null(titles$cex.lab)) graphics::par("cex.lab")
              else titles$cex.lab
    font <- if (is.null(titles$font.main)) graphics::par("font.main")
            else titles$font.main
    if (is.null(titles$cex.main))
        mainCex <- fit(titles$main, mainCex, font, 0.95 * across)
    if (is.null(titles$cex.lab))
        labCex <- min(fit(titles$xlab, labCex, 1, 0.95 * across),
                      fit(titles$ylab, labCex, 1, 0.95 * along))
    titles$cex.main <- mainCex
    titles$cex.lab <- labCex
    do.call(graphics::title, titles)
}

## The size of `count` bar names: as large as the panel's height leaves
## each bar (at most 0.9, the size of axis labels beside them reads
## best), and small enough that the longest takes at most two fifths of
## the panel's width; never below 0.4.  The panel is the
## current figure region, which the next plot of a layout of equal panels
## takes too.
barNamesCex <- function(labels, count) {
    fin <- graphics::par("fin")
    mai <- graphics::par("mai")
    ## barplot() spaces bars by 1.2 of their width and pads its axis by
    ## 4% on either side
    slot <- max(fin[2L] - mai[1L] - mai[3L], 0.1) /
        (1.08 * max(count, 1L) + 0.25)
    high <- graphics::strheight("M", units = "inches", cex = 1)
    wide <- max(graphics::strwidth(labels, units = "inches", cex = 1), 1e-3)
    max(0.4, min(0.9, 0.85 * slot / high, 0.4 * fin[1L] / wide))
}

## The left margin (inches) that holds names of size cex.
namesMargin <- function(labels, cex)
    max(graphics::par("mai")[2L],
        max(graphics::strwidth(labels, units = "inches", cex = cex)) + 0.25)

## Every bar's name beside its bar: axis() would leave out names that
## overlap, and so label every other bar of a crowded panel.
drawBarNames <- function(at, labels, cex)
    graphics::mtext(labels, side = 2L, at = at, las = 1L, line = 0.3,
                    cex = cex)

## Horizontal bars, bottom to top, each named beside it at a size that fits
## (the user's cex.names if given) in a left margin widened for the longest
## name; `args` go to barplot(), overridden by the user's `user`, and the
## titles are drawn to fit.  The caller restores par("mai").  Gives the
## bars' positions.
namedBars <- function(names, args, user) {
    cex <- if (is.null(user$cex.names)) barNamesCex(names, length(names))
           else user$cex.names
    parts <- takeTitles(utils::modifyList(
        c(args, list(horiz = TRUE, las = 1, axisnames = FALSE)),
        user[setdiff(names(user), "cex.names")]))
    mai <- graphics::par("mai")
    graphics::par(mai = c(mai[1L], namesMargin(names, cex), mai[3L:4L]))
    at <- do.call(graphics::barplot, parts$args)
    drawBarNames(at, names, cex)
    drawTitles(parts$titles)
    at
}

## Points along what a panel drew, in user coordinates, for legendSpot():
## lines through (x, y), densified so that a legend on a segment between
## two points is seen.
lineInk <- function(x, y, steps = 20L) {
    ok <- !is.na(x) & !is.na(y)
    x <- x[ok]; y <- y[ok]
    if (length(x) < 2L) return(list(x = x, y = y))
    t <- seq(0, 1, length.out = steps)
    list(x = c(outer(t, diff(x)) + rep(x[-length(x)], each = steps)),
         y = c(outer(t, diff(y)) + rep(y[-length(y)], each = steps)))
}

## Horizontal bars from 0 to `height` at `at`, as points.
barInk <- function(height, at, steps = 20L) {
    t <- seq(0, 1, length.out = steps)
    list(x = c(outer(t, height)), y = rep(at, each = steps))
}

## Vertical and horizontal lines across the panel, as points.
referenceInk <- function(v = NULL, h = NULL, steps = 50L) {
    usr <- graphics::par("usr")
    unlog <- function(u, log) if (log) 10^u else u
    across <- function(lim, log) unlog(seq(lim[1L], lim[2L],
                                           length.out = steps), log)
    xs <- across(usr[1:2], graphics::par("xlog"))
    ys <- across(usr[3:4], graphics::par("ylog"))
    list(x = c(rep(v, each = steps), rep(xs, length(h))),
         y = c(rep(ys, length(v)), rep(h, each = length(xs))))
}

## Joins ink lists.
ink <- function(...) {
    parts <- list(...)
    list(x = unlist(lapply(parts, `[[`, "x")),
         y = unlist(lapply(parts, `[[`, "y")))
}

## legend() at the place of the plot region where its box covers the
## fewest of the points `drawn`.  Near ties go to the first place in
## `places`, the corners first: within a quarter of the fewest (and two
## points) a box covers no more than the stretch of a line it must cross
## anyway.  `...` are legend()'s arguments but the position.  Returns the
## place.
legendSpot <- function(drawn, ...,
                       places = c("topright", "topleft", "bottomright",
                                  "bottomleft", "top", "bottom", "right",
                                  "left")) {
    usr <- graphics::par("usr")
    px <- graphics::grconvertX(drawn$x, "user", "npc")
    py <- graphics::grconvertY(drawn$y, "user", "npc")
    covered <- vapply(places, function(place) {
        box <- graphics::legend(place, ..., plot = FALSE)$rect
        x0 <- (box$left - usr[1L]) / (usr[2L] - usr[1L])
        x1 <- x0 + box$w / (usr[2L] - usr[1L])
        y1 <- (box$top - usr[3L]) / (usr[4L] - usr[3L])
        y0 <- y1 - box$h / (usr[4L] - usr[3L])
        sum(px >= x0 & px <= x1 & py >= y0 & py <= y1, na.rm = TRUE)
    }, 0)
    least <- min(covered)
    place <- places[which(covered <= least + max(2, least / 4))[1L]]
    graphics::legend(place, ...)
    invisible(place)
}
