## The text of every plot fits the device: titles and axis labels within
## their panel, a name beside every bar without overlap, legends where the
## panel drew the least.

deviceFits <- local({
    fits <- NULL
    function() {
        if (is.null(fits)) {
            sim <- simulate_wide(n = 40, p = 60, informative = 4, effect = 1.5,
                                 seed = 8)
            colnames(sim$x)[5] <- "a_rather_long_variable_name_of_a_gene"
            tr <- 1:28
            set.seed(1)
            gini <- learn_weights(sim$x[tr, ], sim$y[tr], trees = 60,
                                  verbose = FALSE)
            set.seed(1)
            byWeight <- learn_weights(sim$x[tr, ], sim$y[tr], score = "weights",
                                      trees = 20, iterations = 8,
                                      check_period = 0, verbose = FALSE)
            set.seed(2)
            cur <- learn_curves(sim$x[tr, ], sim$y[tr], sim$x[-tr, ],
                                sim$y[-tr], score = gini, trees = 20,
                                top_count = 8)
            future::plan(future::sequential)
            set.seed(3)
            sel <- suppressWarnings(select_variables(sim$x, sim$y, folds = 2, repeats = 2,
                                    top_counts = c(1, 2, 4, 8, 16, 32),
                                    score = "weights", trees = 20,
                                    iterations = 4, verbose = FALSE,
                                    curve_settings = list(trees = 10)))
            fits <<- list(gini = gini, byWeight = byWeight, cur = cur,
                          sel = sel)
        }
        fits
    }
})

plotCases <- function(f) list(
    "weights, Gini score" = function() plot(f$gini),
    "weights, weights score" = function() plot(f$byWeight),
    "curves" = function() plot(f$cur),
    "selection" = function() suppressWarnings(plot(f$sel)),
    "selection, 40 bars" = function() suppressWarnings(plot(f$sel, top = 40)))

## 600 x 400 and 1200 x 900 pixels, and the vignette's 7 x 3.5 inches
sizes <- list(c(600, 400), c(1200, 900), c(504, 252), c(700, 350))

test_that("titles and axis labels fit within their panel", {
    f <- deviceFits()
    ## title() centres main and xlab on the plot region, ylab beside it
    extent <- quote({
        mai <- graphics::par("mai"); pin <- graphics::par("pin")
        fin <- graphics::par("fin"); a <- list(...)
        width <- function(text, cex, font)
            if (is.null(text) || !nzchar(text)) 0
            else graphics::strwidth(text, units = "inches", cex = cex, font = font)
        main <- width(main, a$cex.main, graphics::par("font.main"))
        xlab <- width(xlab, a$cex.lab, 1)
        ylab <- width(ylab, a$cex.lab, 1)
        c(across = mai[2] + pin[1] / 2 + max(main, xlab) / 2 - fin[1],
          left = max(main, xlab) / 2 - mai[2] - pin[1] / 2,
          along = mai[1] + pin[2] / 2 + ylab / 2 - fin[2],
          below = ylab / 2 - mai[1] - pin[2] / 2)
    })
    for (name in names(plotCases(f))) for (size in sizes) {
        info <- sprintf("%s at %d x %d", name, size[1], size[2])
        seen <- seenByCalls("title", extent, plotCases(f)[[name]], size)
        expect_gt(length(seen), 0L)
        for (s in seen) expect_true(all(s <= 1e-9), info = info)
    }
})

test_that("every bar is named, and the names do not overlap", {
    f <- deviceFits()
    names <- quote(list(text = text, gap = diff(at)[1] * graphics::par("pin")[2] /
                                          diff(graphics::par("usr")[3:4]),
                        high = graphics::strheight("M", units = "inches", cex = cex)))
    bars <- list(
        list(draw = function() plot(f$gini, top = 25), want = rev(head(f$gini$ranking, 25)),
             sizes = sizes[1:2]),
        list(draw = function() suppressWarnings(plot(f$sel, top = 30)),
             want = rev(head(as.data.frame(f$sel)$variable, 30)), sizes = sizes[-3]),
        list(draw = function() suppressWarnings(plot(f$sel, top = 15)),
             want = rev(head(as.data.frame(f$sel)$variable, 15)), sizes = sizes))
    for (b in bars) for (size in b$sizes) {
        info <- sprintf("%d bars at %d x %d", length(b$want), size[1], size[2])
        seen <- seenByCalls("mtext", names, b$draw, size)
        drawn <- Filter(function(s) length(s$text) > 1L, seen)
        expect_length(drawn, 1L)
        expect_identical(drawn[[1]]$text, b$want, info = info)
        expect_lte(drawn[[1]]$high, drawn[[1]]$gap, label = info)
    }
})

test_that("a legend goes where the panel drew the least", {
    place <- function(x, y, ...) {
        file <- tempfile(fileext = ".png")
        grDevices::png(file, width = 600, height = 400)
        on.exit({ grDevices::dev.off(); unlink(file) })
        plot(x, y, type = "l", ...)
        quill:::legendSpot(quill:::lineInk(x, y), legend = c("test", "training"),
                           lty = 1:2, bty = "n")
    }
    x <- 1:50
    cases <- list(
        list(y = 50:1, not = c("topleft", "bottomright")),
        list(y = x, not = c("topright", "bottomleft")),
        ## a curve along the top leaves the bottom
        list(y = rep(1, 50), ylim = c(0, 1), not = c("topright", "topleft", "top")),
        ## on a log axis too
        list(y = x, log = "x", not = c("topright", "bottomleft")))
    for (cs in cases) {
        args <- c(list(x, cs$y), if (!is.null(cs$ylim)) list(ylim = cs$ylim),
                  if (!is.null(cs$log)) list(log = cs$log))
        got <- do.call(place, args)
        expect_false(got %in% cs$not, label = paste(got, "for", deparse(cs$y)[1]))
    }
    ## the plots put their legends through it
    f <- deviceFits()
    for (draw in list(function() plot(f$cur), function() plot(f$byWeight),
                      function() suppressWarnings(plot(f$sel))))
        expect_gt(length(seenByCalls("legend", quote(x), draw)), 0L)
})
