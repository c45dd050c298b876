## Covers R/input_factors.R, R/input_factor_terms.R and the factor paths of
## R/input_training.R, R/input_design.R, R/tree_predict.R.
## A factor is one variable: its numbers against the literal references of
## helper-reference-factors.R, fits on data frames against fits on the
## matrix of those numbers, and what new data may hold.

factorData <- function(n = 45, classes = 2, seed = 81) {
  set.seed(seed)
  y <- factor(rep_len(paste0("k", seq_len(classes)), n))
  x <- data.frame(a = rnorm(n) + (as.integer(y) == 1), b = rnorm(n),
                  f = factor(sample(c("u", "v", "w", "z"), n, TRUE),
                             levels = c("u", "v", "w", "z", "empty")),
                  o = factor(sample(c("lo", "mid", "hi"), n, TRUE),
                             levels = c("lo", "mid", "hi"), ordered = TRUE),
                  ch = sample(c("p", "q", "r"), n, TRUE),
                  l = rep_len(c(TRUE, FALSE, FALSE), n),
                  g = factor(sample(sprintf("g%02d", 1:12), n, TRUE)))
  x$f[as.integer(y) == 1][1:8] <- "w"
  list(x = x, y = y)
}

strip <- function(fit) { fit$call <- NULL; fit$design <- NULL; fit }

# One factor column coded as a fit codes it, after set.seed(seed).
codedColumn <- function(column, y, seed) {
  factors <- list(f = quill:::levelNumbers(column))
  set.seed(seed)
  quill:::codedFactors(cbind(f = as.double(factors$f$index)), "f", factors, y)
}

test_that("an unordered factor's numbers: ranks of few levels, else shares before each sample", {
  d <- factorData(n = 60, classes = 3)
  cases <- list(
    list(name = "few levels, two classes", column = d$x$f, classes = 2, rank = TRUE),
    list(name = "few levels, three classes", column = d$x$f, classes = 3, rank = TRUE),
    list(name = "characters, three classes", column = d$x$ch, classes = 3, rank = TRUE),
    list(name = "many levels, two classes", column = d$x$g, classes = 2, rank = FALSE),
    list(name = "many levels, three classes", column = d$x$g, classes = 3, rank = FALSE))
  for (case in cases) {
    y <- if (case$classes == 2) factor(as.integer(d$y) %% 2) else d$y
    column <- case$column
    column[c(4, 9)] <- NA
    info <- case$name
    expect_identical(reference_by_rank(column), case$rank, info = info)
    got <- codedColumn(column, y, 5)
    after <- .Random.seed
    set.seed(5)
    visit <- if (!case$rank) sample.int(length(column))
    want <- reference_level_values(column, y, visit)
    expect_identical(.Random.seed, after, info = info)
    expect_identical(got$x[, "f"], want$values, info = info)
    expect_identical(got$factors$f$codes, want$codes, info = info)
    expect_identical(got$factors$f$unseen, want$unseen, info = info)
    if (case$rank) {
      # a level without samples has no rank
      if ("empty" %in% levels(column))
        expect_identical(got$factors$f$codes[["empty"]], NA_real_, info = info)
    } else {
      # every level's first sample in the visit order has the shares of all
      first <- visit[match(levels(droplevels(column)), as.character(column)[visit])]
      expect_identical(got$x[first, "f"], rep(want$unseen, length(first)),
                       info = info)
    }
  }
  # two classes: the ranks sort the levels by the share of the second class
  y <- factor(as.integer(d$y) %% 2)
  ranks <- codedColumn(d$x$f, y, 1)$factors$f$codes[1:4]
  share <- tapply(y == "1", droplevels(d$x$f), mean)
  expect_identical(names(sort(ranks)), names(sort(share)))
  # levels of equal shares keep the order of their labels
  tied <- factor(rep(c("t", "s", "r"), each = 4), levels = c("t", "s", "r"))
  y <- factor(rep(c("a", "b"), 6))
  expect_identical(codedColumn(tied, y, 1)$factors$f$codes, c(t = 1, s = 2, r = 3))
})

test_that("a fit on a data frame with factors equals the fit on their numbers", {
  for (classes in 2:3) {
    d <- factorData(classes = classes, seed = 82)
    # missing cells of a factor are missing cells
    d$x$f[c(2, 30)] <- NA
    d$x$o[5] <- NA
    d$x$ch[c(7, 8)] <- NA
    d$x$g[c(1, 3)] <- NA
    info <- paste(classes, "classes")
    set.seed(9)
    got <- learn_weights(d$x, d$y, trees = 6, iterations = 3, score = "weights",
                         keep_all_trees = TRUE, verbose = FALSE, threads = 2)
    after <- .Random.seed
    set.seed(9)
    x <- reference_coded_matrix(d$x, d$y)
    want <- learn_weights(x, d$y, trees = 6, iterations = 3, score = "weights",
                          keep_all_trees = TRUE, verbose = FALSE, threads = 2)
    expect_identical(.Random.seed, after, info = info)
    for (name in c("f", "g"))
      expect_identical(got$factors[[name]]$codes,
                       reference_level_values(d$x[[name]], d$y, 1:45)$codes,
                       info = info)
    got["factors"] <- list(NULL)
    expect_identical(strip(got), strip(want), info = info)
    # the formula method reads the same variables, factors as they are
    set.seed(9)
    viaFormula <- learn_weights(Class ~ ., data = cbind(Class = d$y, d$x),
                                trees = 6, iterations = 3, score = "weights",
                                keep_all_trees = TRUE, verbose = FALSE,
                                threads = 2)
    viaFormula["factors"] <- list(NULL)
    expect_identical(strip(viaFormula), strip(want), info = info)
  }
  # curves: training numbers as above, the test samples' from all training samples
  d <- factorData(n = 60, seed = 83)
  train <- 1:40; test <- 41:60
  set.seed(4)
  got <- learn_curves(d$x[train, ], d$y[train], d$x[test, ], d$y[test],
                      score = 7:1, trees = 9, top_count = 4, keep_forest = TRUE)
  set.seed(4)
  x <- reference_coded_matrix(d$x[train, ], d$y[train])
  xt <- x[seq_along(test), ]
  for (name in c("f", "ch", "g")) {
    codes <- reference_level_values(d$x[[name]][train], d$y[train], 1:40)$codes
    xt[, name] <- unname(codes[as.character(d$x[[name]][test])])
  }
  xt[, c("a", "b", "o", "l")] <- as.matrix(data.frame(
    d$x[test, c("a", "b")], o = as.integer(d$x$o[test]), l = d$x$l[test]))
  want <- learn_curves(x, d$y[train], xt, d$y[test], score = 7:1, trees = 9,
                       top_count = 4, keep_forest = TRUE)
  got["factors"] <- list(NULL)
  expect_identical(strip(got), strip(want))
  expect_identical(predict(want, xt, "votes"), got$test_votes)
})

test_that("the fit keeps each factor's codes and predicts new data by label", {
  d <- factorData(n = 60, seed = 84)
  set.seed(5)
  fit <- learn_weights(d$x, d$y, trees = 8, iterations = 2, score = "weights",
                       keep_all_trees = TRUE, verbose = FALSE)
  expect_identical(names(fit$factors), c("f", "o", "ch", "g"))
  expect_identical(fit$factors$o$codes, c(lo = 1, mid = 2, hi = 3))
  expect_identical(names(fit$weights), names(d$x))
  new <- d$x[1:6, ]
  new$ch <- c("q", "r", "never", "p", "q", "seen")  # characters by label
  new$f <- factor(as.character(new$f), levels = rev(c(levels(new$f), "other")))
  new$f[2] <- "other"
  new$g <- as.character(new$g)
  new$g[3] <- "g99"
  x <- as.matrix(data.frame(a = new$a, b = new$b,
    f = unname(c(fit$factors$f$codes, other = fit$factors$f$unseen)[as.character(new$f)]),
    o = as.integer(new$o),
    ch = unname(c(fit$factors$ch$codes, never = fit$factors$ch$unseen,
                  seen = fit$factors$ch$unseen)[new$ch]),
    l = as.double(new$l),
    g = unname(c(fit$factors$g$codes, g99 = fit$factors$g$unseen)[new$g])))
  # a level the training data lack reads as missing where the codes are
  # ranks, and as the shares of all samples where they are shares
  expect_true(is.na(fit$factors$f$unseen) && !is.na(fit$factors$g$unseen))
  expect_identical(predict(fit, new, "votes"),
                   quill:::forestVotes(fit$trees, x, fit$classes))
  formulaFit <- learn_weights(Class ~ ., data = cbind(Class = d$y, d$x),
                              trees = 8, iterations = 2, score = "weights",
                              keep_all_trees = TRUE, verbose = FALSE)
  expect_silent(predict(formulaFit, new))
})

test_that("formulas keep single factor terms and code the rest by model.matrix", {
  d <- factorData(n = 48, seed = 85)
  df <- cbind(Class = d$y, d$x)
  train <- df[1:32, ]; test <- df[33:48, ]
  formulas <- list(Class ~ a + f + o + ch + l, Class ~ a * f + log(abs(b)),
                   Class ~ factor(l) + poly(a, 2) + f:b, Class ~ 0 + f + a)
  for (form in formulas) {
    info <- deparse(form)
    set.seed(6)
    got <- learn_weights(form, data = train, trees = 5, iterations = 2,
                         score = "weights", keep_all_trees = TRUE,
                         verbose = FALSE)
    after <- .Random.seed
    set.seed(6)
    want <- learn_weights(reference_formula_frame(form, train), train$Class,
                          trees = 5, iterations = 2, score = "weights",
                          keep_all_trees = TRUE, verbose = FALSE)
    expect_identical(.Random.seed, after, info = info)
    expect_identical(strip(got), strip(want), info = info)
    expect_identical(predict(got, test, "votes"),
                     predict(want, reference_formula_frame(form, test, train),
                             "votes"), info = info)
  }
})

test_that("a factor column of the training data that cannot be read is refused", {
  d <- factorData(n = 30, seed = 86)
  lw <- function(x, ...) learn_weights(x, d$y, trees = 2, iterations = 1,
                                       verbose = FALSE, ...)
  with <- function(...) { x <- d$x; args <- list(...); x[names(args)] <- args; x }
  ordered <- factor(rep_len(c("lo", "hi"), 30), levels = c("lo", "mid", "hi"),
                    ordered = TRUE)
  cases <- list(
    list("a factor of one level", quote(lw(with(f = factor(rep("u", 30), levels = c("u", "v"))))),
         "^x: column f has a single value \\(u\\), so it cannot separate the samples; leave it out$"),
    list("a character column of one value", quote(lw(with(ch = rep("p", 30)))),
         "^x: column ch has a single value \\(p\\)"),
    list("an ordered factor of one level", quote(lw(with(o = factor(rep("lo", 30), ordered = TRUE)))),
         "^x: column o has a single value \\(lo\\)"),
    list("a level for every sample", quote(lw(with(ch = sprintf("id%02d", 1:30)))),
         "^x: column ch is a factor with a level of its own for every sample \\(30 levels\\): the samples cannot order its levels; leave it out$"),
    list("a column of dates", quote(lw(with(a = Sys.Date() + 1:30))),
         "^x: has columns that are neither numbers nor factors: a \\(Date\\)"),
    list("a formula's factor of one level",
         quote(learn_weights(Class ~ a + f, data = cbind(Class = d$y, with(f = factor(rep("v", 30)))),
                             trees = 2, iterations = 1, verbose = FALSE)),
         "^data: column f has a single value \\(v\\)"),
    list("a formula's factor term of one level",
         quote(learn_weights(Class ~ log(abs(a)) + f, data = cbind(Class = d$y, with(f = factor(rep("v", 30)))),
                             trees = 2, iterations = 1, verbose = FALSE)),
         "^data: column f has a single value \\(v\\)"))
  for (case in cases)
    expect_error(eval(case[[2]]), case[[3]], info = case[[1]])
  # an ordered factor's place stays its own with a level per sample
  expect_silent(lw(with(o = factor(sprintf("id%02d", 1:30), ordered = TRUE))))
  expect_silent(lw(with(o = ordered)))
  # a factor missing in every sample is left out, as a numeric column is
  expect_message(fit <- learn_weights(with(f = factor(rep(NA, 30), levels = "u")), d$y,
                                      trees = 2, iterations = 1),
                 "left out 1 variable .*missing in every sample")
  expect_identical(fit$left_out, "f")
})

test_that("new data must give a factor where the fit had one, and only there", {
  d <- factorData(n = 40, seed = 87)
  set.seed(7)
  fit <- learn_weights(d$x, d$y, trees = 40, iterations = 1, score = "weights",
                       keep_all_trees = TRUE, verbose = FALSE)
  used <- unique(na.omit(fit$trees$split_var))
  set.seed(7)
  numeric <- learn_weights(as.matrix(d$x[c("a", "b")]), d$y, trees = 3,
                           iterations = 1, score = "weights",
                           keep_all_trees = TRUE, verbose = FALSE)
  new <- d$x[1:4, ]
  cases <- list(
    list("a factor given as numbers", quote(predict(fit, replace(new, "f", 1:4))),
         "^newdata: column f is numeric, but f was a factor in the training data; give it as it was there$"),
    list("a factor given in a matrix", quote(predict(fit, as.matrix(replace(new, c("f", "o", "ch", "g"), 1)))),
         "^newdata: column (f|o|ch|g) is numeric, but (f|o|ch|g) was a factor"),
    list("numbers given as a factor", quote(predict(numeric, replace(new, "a", factor(letters[1:4])))),
         "^newdata: column a is a factor, but a was numeric in the training data"),
    list("test data with a factor given as numbers",
         quote(learn_curves(d$x, d$y, replace(new, "ch", 1), d$y[1:4], score = 7:1, trees = 2)),
         "^xtest: column ch is numeric, but ch was a factor"),
    list("a formula's factor in a matrix",
         quote(learn_curves(Class ~ a + f, data = cbind(Class = d$y, d$x), test_data = cbind(Class = d$y, d$x)[1:4, ],
                            score = 2:1, trees = 2)$test_error),
         NA))
  for (case in cases) {
    if (identical(case[[3]], NA)) expect_no_error(eval(case[[2]]))
    else expect_error(eval(case[[2]]), case[[3]], info = case[[1]])
  }
  expect_true(all(c("f", "o", "ch") %in% used))
  # an ordered factor's level without a place, and a missing label, are
  # missing cells
  odd <- replace(new, "o", factor(c("lo", "top", NA, "top"), ordered = TRUE))
  x <- quill:::namedMatrix(quill:::mappedFactors(
    quill:::asDataMatrix(new[used], "newdata"), fit$factors, used, NULL, "newdata"))
  x[, "o"] <- c(fit$factors$o$codes[["lo"]], NA, NA, NA)
  expect_identical(predict(fit, odd, "votes"),
                   quill:::forestVotes(fit$trees, x, fit$classes))
})

test_that("each fold of a selection codes its factors on its own training part", {
  d <- factorData(n = 40, seed = 88)
  m <- quill:::asDataMatrix(d$x, "x")
  rows <- seq(1, 40, by = 2)
  set.seed(12)
  got <- quill:::recodedTraining(m$x[rows, ], d$y[rows], m$vars,
                                 quill:::factorRows(m$factors, rows))
  set.seed(12)
  want <- reference_coded_matrix(d$x[rows, ], d$y[rows])
  expect_identical(unname(got$x), unname(want))
  held <- setdiff(1:40, rows)
  test <- quill:::madeTest(m$x[held, ], d$y[held], got,
                           quill:::factorRows(m$factors, held))
  codes <- reference_level_values(d$x$f[rows], d$y[rows], seq_along(rows))$codes
  expect_identical(test$x[, "f"], unname(codes[as.character(d$x$f[held])]))
  # the selection names the factors and predicts from a data frame
  set.seed(13)
  sel <- suppressWarnings(select_variables(
    d$x, d$y, folds = 2, repeats = 1, top_counts = 1:3, shadows = 6,
    verbose = FALSE))
  expect_setequal(sel$ranking, names(d$x))
  expect_true(all(sel$fold_ranking %in% names(d$x)))
  if (length(sel$selected))
    expect_length(predict(sel, d$x[1:3, ]), 3L)
})

test_that("a formula's factor read by no other term takes levels new to it", {
  d <- factorData(n = 40, seed = 89)
  df <- cbind(Class = d$y, d$x)
  set.seed(8)
  fit <- learn_weights(Class ~ log(abs(b)) + f, data = df, trees = 30,
                       iterations = 1, score = "weights", keep_all_trees = TRUE,
                       verbose = FALSE)
  expect_true("f" %in% fit$trees$split_var)
  new <- df[1:5, ]
  new$f <- factor(c("u", "brand new", "w", "brand new", "v"))
  x <- cbind(`log(abs(b))` = log(abs(new$b)),
             f = unname(c(fit$factors$f$codes, `brand new` = fit$factors$f$unseen)[
               as.character(new$f)]))
  expect_identical(predict(fit, new, "votes"),
                   quill:::forestVotes(fit$trees, x, fit$classes))
})
