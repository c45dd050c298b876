## Covers R/input_*.R, R/engine_weights_settings.R, R/engine_curves_settings.R,
## R/simplex_weights.R.
# Bad input handed to the exported functions: each must stop with a message
# naming the argument and the cause, quickly, and the next valid call in the
# same session must work.

rel_user <- local({
  d <- rel_data(n = 30L, v = 4L, k = 3L, seed = 21L)
  x <- t(d$x); colnames(x) <- paste0("g", 1:4)
  list(x = x, y = factor(c("a", "b", "c")[d$y]))
})

rel_lw <- function(...) {
  args <- utils::modifyList(list(x = rel_user$x, y = rel_user$y, trees = 3, iterations = 2,
                                 verbose = FALSE), list(...))
  do.call(rel_fun("learn_weights"), args)
}

rel_lc <- function(...) {
  args <- utils::modifyList(list(x = rel_user$x, y = rel_user$y, xtest = rel_user$x[1:8, ],
                                 ytest = rel_user$y[1:8], score = c(4, 3, 2, 1), trees = 3),
                            list(...))
  do.call(rel_fun("learn_curves"), args)
}

rel_valid_user <- function() {
  if (sink.number() != 0) stop("a diversion of the console output was left behind")
  set.seed(2)
  w <- rel_lw()
  p <- rel_simplex_problems(unname(w$weights))
  if (length(p)) stop(p)
  cv <- rel_lc()
  if (any(cv$test_error < 0 | cv$test_error > 1)) stop("test error outside [0, 1]")
  invisible(TRUE)
}

test_that("learn_weights refuses bad input with a message naming the cause", {
  rel_skip_without_r("learn_weights")
  rel_skip_without("classAgregTree")
  X <- rel_user$x; y <- rel_user$y
  na_at <- function(v) { X[3, 2] <- v; X }
  cases <- list(
    list("Inf in x", "x.*(Inf|finite)", list(x = na_at(Inf))),
    list("-Inf in x", "x.*(Inf|finite)", list(x = na_at(-Inf))),
    list("character matrix", "x.*numeric", list(x = matrix(as.character(X), nrow(X)))),
    list("a column of dates", "x.*neither numbers nor factors", list(x = data.frame(a = X[, 1], b = Sys.Date() + 1:30))),
    list("non-integer labels", "y.*whole", list(y = rep_len(c(1.5, 2, 3), 30))),
    list("missing label", "y.*missing", list(y = replace(y, 4, NA))),
    list("labels of the wrong length", "y.*labels.*rows", list(y = y[-1])),
    list("a single class", "y.*two classes", list(y = factor(rep("a", 30)))),
    list("a single class among empty levels", "y.*two classes",
         list(y = factor(rep("a", 30), levels = c("a", "b")))),
    list("one sample", "x.*2 samples", list(x = X[1, , drop = FALSE], y = y[1])),
    list("zero samples", "x.*2 samples|y.*two classes", list(x = X[0, , drop = FALSE], y = y[0])),
    list("zero variables", "x.*no columns", list(x = X[, 0, drop = FALSE])),
    list("no more samples than classes", "x.*more samples", list(x = X[1:3, ], y = factor(c("a", "b", "c")))),
    list("every variable constant", "x.*constant", list(x = X * 0 + 1)),
    list("every variable constant or missing", "x.*constant or missing in every sample",
         list(x = replace(X * 0 + 1, cbind(1:30, 3), NA))),
    list("vars_per_tree 0", "vars_per_tree", list(vars_per_tree = 0)),
    list("vars_per_tree above the variables", "vars_per_tree", list(vars_per_tree = 5)),
    list("check_size above the variables", "check_size", list(check_size = 5)),
    list("check_size 0", "check_size", list(check_size = 0)),
    list("negative trees", "trees", list(trees = -1)),
    list("zero trees", "trees", list(trees = 0)),
    list("negative iterations", "iterations", list(iterations = -3)),
    list("negative check_period", "check_period", list(check_period = -1)),
    list("negative vars_per_tree", "vars_per_tree", list(vars_per_tree = -2)),
    list("fractional trees", "trees.*whole", list(trees = 2.5)),
    list("NA trees", "trees", list(trees = NA)),
    list("node_capacity 0", "node_capacity", list(node_capacity = 0)),
    list("node_capacity 1", "node_capacity", list(node_capacity = 1)),
    list("node_capacity 2", "node_capacity", list(node_capacity = 2)),
    list("node_capacity even", "node_capacity.*odd", list(node_capacity = 14)),
    list("negative node_capacity", "node_capacity", list(node_capacity = -5)),
    # sizes the library can see would overflow a 32-bit count
    list("tree record too large", "tree record|entries|node_capacity",
         list(node_capacity = 2^31 - 1)),
    list("kept trees too large", "tree record|entries",
         list(node_capacity = 2^30 + 1, keep_all_trees = TRUE, trees = 4)),
    list("bag counts too large", "bag count|entries",
         list(keep_bag_counts = TRUE, trees = 2^30)),
    list("trees beyond a 32-bit count", "trees.*(at most|large|exceed|between|2147483647)",
         list(trees = 2^31)),
    list("iterations beyond a 32-bit count", "iterations.*(at most|large|exceed|between|2147483647)",
         list(iterations = 1e10)),
    list("unknown argument", "unknown argument", list(tree = 3))
  )
  for (case in cases) {
    rel_expect_refused(do.call(rel_lw, case[[3]]), case[[2]],
                       paste("learn_weights,", case[[1]]), after = rel_valid_user)
  }
})

test_that("the formula method refuses bad data frames", {
  rel_skip_without_r("learn_weights")
  rel_skip_without("classAgregTree")
  lw <- rel_fun("learn_weights")
  df <- data.frame(rel_user$x, Class = rel_user$y)
  cases <- list(
    list("NA in a column under na.fail", "(data|x).*(NA|finite)", quote(lw(Class ~ ., data = replace(df, "g2", replace(df$g2, 3, NA)), na.action = na.fail, trees = 2, iterations = 1, verbose = FALSE))),
    list("Inf in a column", "(data|x).*(Inf|finite)", quote(lw(Class ~ ., data = replace(df, "g2", replace(df$g2, 3, -Inf)), trees = 2, iterations = 1, verbose = FALSE))),
    # a factor is one variable; one of a single level cannot separate the samples
    list("a factor column of one level", "f has a single value", quote(lw(Class ~ ., data = cbind(df, f = factor(rep_len("u", 30))), trees = 2, iterations = 1, verbose = FALSE))),
    list("no labels on the left", "formula", quote(lw(~ g1 + g2, data = df, trees = 2, iterations = 1, verbose = FALSE))),
    list("no variables on the right", "formula|variables", quote(lw(Class ~ 1, data = df, trees = 2, iterations = 1, verbose = FALSE))),
    list("a missing label", "missing", quote(lw(Class ~ ., data = replace(df, "Class", replace(df$Class, 2, NA)), trees = 2, iterations = 1, verbose = FALSE))),
    list("not a data frame", "data", quote(lw(Class ~ ., data = 42, trees = 2, iterations = 1, verbose = FALSE)))
  )
  env <- environment()
  for (case in cases)
    rel_expect_refused(eval(case[[3]], env), case[[2]], paste("learn_weights formula,", case[[1]]),
                       after = rel_valid_user)
})

test_that("learn_curves refuses a tree record that a native call cannot take", {
  rel_skip_without_r("learn_curves")
  skip_if(!nzchar(Sys.which("bash")), "needs bash for ulimit")
  skip_if(nzchar(Sys.getenv("QUILL_SANITIZER")), "the sanitizer's shadow memory needs the address space")
  # Unguarded, the call would first allocate gigabytes; a child R with a
  # small address space turns that into R's allocation error instead.
  lib <- dirname(find.package("quill"))
  code <- paste0(
    ".libPaths(c(", deparse(lib), ", .libPaths())); library(quill);",
    "x <- cbind(a = c(1:10, 1:10), b = 20:1); y <- rep(1:2, each = 10);",
    "m <- tryCatch({ learn_curves(x, y, x, y, score = c(2, 1), trees = 2,",
    "  node_capacity = 2^31 - 1); 'not refused' }, error = function(e) conditionMessage(e));",
    "ok <- tryCatch({ learn_curves(x, y, x, y, score = c(2, 1), trees = 2); 'ok' },",
    "  error = function(e) conditionMessage(e));",
    "cat(m, ok, sep = '\\n')")
  rscript <- file.path(R.home("bin"), "Rscript")
  out <- system2("bash", c("-c", shQuote(paste("ulimit -v 3000000;", shQuote(rscript), "-e",
                                               shQuote(code)))), stdout = TRUE, stderr = TRUE)
  expect_length(out, 2)
  expect_match(out[1], "tree record|entries")
  expect_identical(out[2], "ok")
})

test_that("negative whole-number labels are class names, not codes", {
  rel_skip_without_r("learn_weights")
  rel_skip_without("classAgregTree")
  y <- c(-1, 1, 1)[as.integer(rel_user$y)]
  set.seed(6)
  w <- rel_lw(y = y)
  expect_identical(w$classes, c("-1", "1"))
  expect_identical(rel_simplex_problems(unname(w$weights)), character())
})

test_that("learn_weights drops empty classes with a warning and still works", {
  rel_skip_without_r("learn_weights")
  rel_skip_without("classAgregTree")
  y <- factor(as.character(rel_user$y), levels = c("a", "b", "c", "zz"))
  set.seed(3)
  expect_warning(w <- rel_lw(y = y), "zz")
  expect_identical(rel_simplex_problems(unname(w$weights)), character())
  expect_identical(w$classes, c("a", "b", "c"))
})

test_that("learn_curves refuses bad input with a message naming the cause", {
  rel_skip_without_r("learn_curves")
  rel_skip_without("classLearn")
  X <- rel_user$x; y <- rel_user$y
  xt <- X[1:8, ]; yt <- y[1:8]
  cases <- list(
    list("Inf in x", "x.*(Inf|finite)", list(x = replace(X, 5, Inf))),
    list("Inf in xtest", "xtest.*(Inf|finite)", list(xtest = replace(xt, 2, Inf))),
    list("test data too narrow", "xtest.*column", list(xtest = unname(xt[, 1:3]))),
    list("test data too wide", "xtest.*column", list(xtest = cbind(unname(xt), 1))),
    list("test columns named otherwise", "xtest.*columns",
         list(xtest = `colnames<-`(xt, c("g1", "g2", "g3", "h4")))),
    list("no test samples", "xtest.*sample", list(xtest = xt[0, , drop = FALSE], ytest = yt[0])),
    list("test labels of the wrong length", "ytest.*labels", list(ytest = yt[-1])),
    list("a test label that is no class", "ytest.*not classes", list(ytest = replace(as.character(yt), 2, "q"))),
    list("missing test label", "ytest.*missing", list(ytest = replace(yt, 2, NA))),
    list("non-integer labels", "y.*whole", list(y = rep_len(c(0.5, 2, 3), 30))),
    list("a single class", "y.*two classes", list(y = factor(rep("a", 30)), ytest = rep("a", 8))),
    list("one sample", "x.*2 samples", list(x = X[1, , drop = FALSE], y = y[1])),
    list("zero variables", "x.*no columns", list(x = X[, 0, drop = FALSE])),
    list("every variable constant", "x.*constant", list(x = X * 0)),
    list("score of the wrong length", "score", list(score = c(1, 2, 3))),
    list("score with NA", "score", list(score = c(1, NA, 2, 3))),
    list("score naming other variables", "score", list(score = c(g1 = 1, g2 = 2, g3 = 3, zz = 4))),
    list("vars_per_tree 0", "vars_per_tree", list(vars_per_tree = 0)),
    list("vars_per_tree above the variables", "vars_per_tree", list(vars_per_tree = 5)),
    list("top_count above the variables", "top_count", list(top_count = 5)),
    list("negative trees", "trees", list(trees = -2)),
    list("node_capacity 2", "node_capacity", list(node_capacity = 2)),
    list("node_capacity even", "node_capacity.*odd", list(node_capacity = 8)),
    list("class priors all 0", "class_prior", list(class_prior = c(0, 0, 0))),
    list("a negative class prior", "class_prior", list(class_prior = c(1, -1, 1))),
    list("class priors all negative", "class_prior", list(class_prior = -1)),
    list("class priors of the wrong length", "class_prior", list(class_prior = c(1, 1))),
    list("vote divisor 0", "vote_divisor", list(vote_divisor = c(1, 0, 1))),
    list("negative class weight", "class_weights", list(class_weights = c(1, -1, 1))),
    list("class weights all 0", "^class_weights: give every sample weight 0",
         list(class_weighted = TRUE, class_weights = c(0, 0, 0))),
    list("class weights whose sum overflows", "^class_weights: are too large",
         list(class_weighted = TRUE, class_weights = c(1e308, 1e308, 1e308))),
    list("class priors whose squared weight overflows", "^class_prior: is too large.*overflows",
         list(class_prior = c(1e160, 1e160, 1e160))),
    list("node_capacity beyond a 32-bit count", "node_capacity|entries|large",
         list(node_capacity = 2^33 + 1))
  )
  for (case in cases) {
    rel_expect_refused(do.call(rel_lc, case[[3]]), case[[2]],
                       paste("learn_curves,", case[[1]]), after = rel_valid_user)
  }
})

test_that("the weight vector helpers refuse bad input", {
  rel_skip_without_r("uniform_weights")
  rel_skip_without_r("project_simplex")
  rel_skip_without_r("draw_variables")
  uw <- rel_fun("uniform_weights"); ps <- rel_fun("project_simplex"); dv <- rel_fun("draw_variables")
  after <- function() {
    stopifnot(identical(uw(4), rep(0.25, 4)),
              length(rel_simplex_problems(ps(c(3, 1, 0, -2)))) == 0,
              length(dv(c(0.2, 0.8), 3)) == 3)
  }
  cases <- list(
    list("uniform_weights of a negative count", "n", quote(uw(-1))),
    list("uniform_weights of NA", "n", quote(uw(NA))),
    list("uniform_weights of a fraction", "n.*whole", quote(uw(2.5))),
    list("uniform_weights beyond a 32-bit count", "n.*(at most|large|exceed|between|2147483647)",
         quote(uw(2^31))),
    list("project_simplex with NA", "x.*(NA|finite)", quote(ps(c(1, NA)))),
    list("project_simplex with Inf", "x.*(Inf|finite)", quote(ps(c(1, Inf)))),
    list("project_simplex of text", "x.*numeric", quote(ps("a"))),
    list("draw_variables with a negative weight", "weights.*negative", quote(dv(c(1, -0.5), 2))),
    list("draw_variables with NaN", "weights.*(NaN|finite)", quote(dv(c(NaN, 1), 2))),
    list("draw_variables with no weights", "weights.*empty", quote(dv(numeric(0), 1))),
    list("draw_variables with all weights 0", "weights.*positive", quote(dv(c(0, 0), 1))),
    list("draw_variables with a negative count", "k", quote(dv(c(0.5, 0.5), -1))),
    list("draw_variables with Inf weights", "weights.*(Inf|finite)", quote(dv(c(Inf, 1), 1))),
    list("draw_variables of a huge count", "k.*(at most|large|exceed|between|2147483647)",
         quote(dv(c(0.5, 0.5), 2^31)))
  )
  env <- environment()
  for (case in cases) {
    rel_expect_refused(eval(case[[3]], env), case[[2]], case[[1]], after = after)
  }
})

test_that("random small inputs to the exported functions give valid results or errors", {
  rel_skip_without_r("learn_weights")
  rel_skip_without_r("learn_curves")
  rel_skip_without("classAgregTree")
  rel_skip_without("classLearn")
  set.seed(99)
  tried <- 0L; refused <- 0L; bad <- character()
  for (i in seq_len(300)) {
    v <- sample(1:5, 1); n <- sample(2:16, 1); k <- sample(2:3, 1)
    x <- t(rel_random_x(v, n))
    y <- factor(rel_random_labels(n, k))
    seed <- sample.int(1e6, 1)
    set.seed(seed)
    tried <- tried + 2L
    w <- tryCatch(suppressWarnings(rel_lw(x = x, y = y, trees = sample(1:3, 1),
                                          iterations = sample(1:3, 1),
                                          check_period = sample(0:2, 1),
                                          check_size = sample(seq_len(v), 1),
                                          keep_all_trees = stats::runif(1) < 0.5,
                                          keep_bag_counts = stats::runif(1) < 0.5,
                                          class_weighted = stats::runif(1) < 0.5)),
                  error = function(e) NULL)
    if (is.null(w)) refused <- refused + 1L else {
      p <- rel_simplex_problems(unname(w$weights))
      e <- w$mean_oob_error
      if (anyNA(e) || any(e < 0 | e > 1)) p <- c(p, "mean OOB error outside [0, 1]")
      if (any(w$node_counts %% 2L != 1L)) p <- c(p, "even node count")
      if (length(p)) bad <- c(bad, sprintf("learn_weights seed %d: %s", seed, paste(p, collapse = "; ")))
    }
    nt <- sample(1:5, 1)
    xt <- t(rel_random_x(v, nt)); colnames(xt) <- colnames(x)
    cv <- tryCatch(suppressWarnings(rel_lc(x = x, y = y, xtest = xt,
                                           ytest = sample(levels(droplevels(y)), nt, TRUE),
                                           score = stats::rnorm(v), trees = sample(1:4, 1),
                                           top_count = sample(seq_len(v), 1))),
                   error = function(e) NULL)
    if (is.null(cv)) refused <- refused + 1L else {
      p <- character()
      if (anyNA(cv$test_error) || any(cv$test_error < 0 | cv$test_error > 1)) p <- c(p, "test error")
      if (anyNA(cv$train_error) || any(cv$train_error < 0 | cv$train_error > 1)) p <- c(p, "train error")
      if (any(rowSums(cv$train_votes) != length(cv$node_counts))) p <- c(p, "train votes")
      if (any(rowSums(cv$test_votes) != length(cv$node_counts))) p <- c(p, "test votes")
      if (length(p)) bad <- c(bad, sprintf("learn_curves seed %d: %s", seed, paste(p, collapse = "; ")))
    }
  }
  ps <- rel_fun("project_simplex"); dv <- rel_fun("draw_variables")
  for (i in seq_len(300)) {
    n <- sample(1:10, 1)
    p <- stats::rnorm(n, sd = 10^sample(-5:300, 1))
    names(p) <- paste0("v", seq_len(n))
    tried <- tried + 2L
    w <- ps(p)
    pr <- rel_simplex_problems(unname(w), tol = 1e-12 * max(1, abs(p)))
    if (length(pr) || !identical(names(w), names(p)))
      bad <- c(bad, sprintf("project_simplex(%s): %s", paste(signif(p, 3), collapse = ", "),
                            paste(c(pr, "names")[c(length(pr) > 0, !identical(names(w), names(p)))],
                                  collapse = "; ")))
    k <- sample(0:5, 1)
    d <- dv(w, k)
    if (length(d) != k || !all(d %in% names(p)[w > 0]))
      bad <- c(bad, sprintf("draw_variables(%s, %d) gave %s", paste(signif(w, 3), collapse = ", "),
                            k, paste(d, collapse = ", ")))
  }
  message(sprintf("exported functions: %d random inputs, %d refused, %d with broken invariants",
                  tried, refused, length(bad)))
  expect_identical(head(bad, 10), character())
})

test_that("print, summary, plot and as.data.frame survive degenerate fits", {
  rel_skip_without_r("learn_weights")
  rel_skip_without_r("learn_curves")
  lw <- rel_fun("learn_weights"); lc <- rel_fun("learn_curves")
  set.seed(1)
  x <- matrix(stats::rnorm(40), 20); y <- rep(c("u", "v"), 10)
  fits <- list(
    "one variable" = lw(matrix(stats::rnorm(10)), rep(1:2, 5), trees = 1, iterations = 1, verbose = FALSE),
    "four samples" = lw(matrix(c(1, 2, 3, 4), 4), c("a", "a", "b", "b"), trees = 2, iterations = 3,
                        check_period = 1, check_size = 1, verbose = FALSE),
    "an early stop with every record kept" = lw(x, y, trees = 2, iterations = 30, check_period = 2,
                                                check_size = 1, keep_all_trees = TRUE,
                                                keep_bag_counts = TRUE, verbose = FALSE),
    "curves of one variable and one test sample" = lc(x[, 1, drop = FALSE], y, x[1, 1, drop = FALSE],
                                                      y[1], score = 1, trees = 1),
    "curves" = lc(x, y, x[1:3, ], y[1:3], score = c(1, 2), trees = 2))
  for (nm in names(fits)) {
    f <- fits[[nm]]
    for (what in c("print", "summary", "plot", "as.data.frame")) {
      r <- tryCatch({
        if (what == "plot") {
          grDevices::png(tempfile(fileext = ".png"))
          tryCatch(plot(f), finally = grDevices::dev.off())
        } else utils::capture.output(switch(what, print = print(f), summary = print(summary(f)),
                                            as.data.frame = as.data.frame(f)))
        "ok"
      }, error = function(e) conditionMessage(e))
      expect(identical(r, "ok"), sprintf("%s of %s: %s", what, nm, r))
    }
  }
})
