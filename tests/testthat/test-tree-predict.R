## Covers R/tree_predict.R, R/tree_descent.R, R/weights_predict.R,
## R/curves_predict.R.
## predict() against the numbers of the native routines: the forest's test
## and training votes, and the out-of-bag error of the weighting trees.

predictData <- function(seed, classes = 2) {
    sim <- simulate_wide(n = 45, p = 9, informative = 4, classes = classes,
                         effect = 1.5, seed = seed)
    tr <- 1:30
    list(x = sim$x[tr, ], y = sim$y[tr], xt = sim$x[-tr, ], yt = sim$y[-tr])
}

test_that("a one-tree forest predicts its own test and training votes", {
    ## One tree is the whole forest, so last_tree is all predict needs.
    ## Extend to many trees once learn_curves() keeps its forest (see the
    ## keep_forest test below).
    for (seed in 1:12) {
        d <- predictData(seed, classes = 2 + seed %% 2)
        set.seed(seed)
        cur <- learn_curves(d$x, d$y, d$xt, d$yt, score = runif(9), trees = 1,
                            top_count = 6, class_prior = if (seed %% 3 == 0) "balanced",
                            vote_divisor = if (seed %% 4 == 0) c(2, rep(1, 1 + seed %% 2)))
        info <- paste("seed", seed)
        expect_identical(predict(cur, d$xt, type = "votes"), cur$test_votes, info = info)
        expect_identical(predict(cur, d$x, type = "votes"),
                         `storage.mode<-`(cur$train_votes, "double"), info = info)
        expect_identical(unname(predict(cur, d$xt)), cur$test_class, info = info)
        expect_identical(unname(predict(cur, d$x)), cur$train_class, info = info)
        expect_identical(predict(cur, d$xt, type = "prob"), cur$test_votes / 1,
                         info = info)
        ## without newdata: the call's own test set
        expect_identical(predict(cur, type = "votes"), cur$test_votes, info = info)
        expect_identical(unname(predict(cur)), cur$test_class, info = info)
    }
})

test_that("the weighting trees reproduce their out-of-bag error", {
    for (seed in 1:8) {
        d <- predictData(seed + 20, classes = 2 + seed %% 2)
        set.seed(seed)
        w <- learn_weights(d$x, d$y, trees = 7, iterations = 3,
                           keep_all_trees = TRUE, keep_bag_counts = TRUE,
                           class_weighted = seed %% 2 == 0, verbose = FALSE)
        code <- vapply(split(w$trees, w$trees$tree), quill:::treeClassCodes,
                       integer(nrow(d$x)), x = d$x)
        label <- as.integer(d$y)
        weight <- if (w$settings$class_weighted)
                      1 / (length(w$classes) * w$class_sizes[label]) else rep(1, length(label))
        err <- vapply(seq_len(7), function(t) {
            oob <- w$bag_counts[, t] == 0
            sum(weight[oob & code[, t] != label]) / sum(weight[oob])
        }, 0)
        expect_equal(Reduce(`+`, err) / 7, w$mean_oob_error[w$iterations_run],
                     tolerance = 1e-14, info = paste("seed", seed))
        votes <- predict(w, d$x, type = "votes")
        expect_identical(unname(votes),
                         vapply(seq_along(w$classes), function(k)
                             as.double(rowSums(code == k)), double(nrow(d$x))))
        expect_identical(predict(w, d$x, type = "prob"), votes / 7)
    }
})

test_that("samples are read by name, and a tie of a sequential fit goes to the first class", {
    d <- predictData(5)
    set.seed(1)
    cur <- learn_curves(d$x, d$y, d$xt, d$yt, score = 9:1, trees = 1,
                        top_count = 9, vars_per_tree = 3)
    ref <- predict(cur, d$xt, "votes")
    perm <- rev(seq_len(9))
    used <- unique(na.omit(cur$last_tree$split_var))
    same <- list(
        "columns in another order" = d$xt[, perm],
        "a data frame" = as.data.frame(d$xt),
        "extra columns" = cbind(d$xt, extra = 0),
        "only the split variables" = d$xt[, used, drop = FALSE],
        "no column names" = unname(d$xt))
    for (nm in names(same))
        expect_identical(unname(predict(cur, same[[nm]], "votes")), unname(ref),
                         info = nm)
    expect_identical(predict(cur, d$xt[4, ], "votes"), ref[4, , drop = FALSE])
    expect_identical(predict(cur, d$xt[4, perm], "votes"), ref[4, , drop = FALSE])
    rownames(d$xt) <- paste0("s", 1:15)
    expect_identical(names(predict(cur, d$xt)), paste0("s", 1:15))

    ## two trees that disagree on every sample of a fit on R's generator,
    ## whose tie draws cannot be repeated
    set.seed(1)
    w <- learn_curves(d$x, d$y, d$xt, d$yt, score = 9:1, trees = 2,
                      top_count = 9, vars_per_tree = 3, rng = "sequential",
                      keep_forest = TRUE)
    expect_null(w$vote_key)
    w$forest <- rbind(cur$last_tree, transform(cur$last_tree, tree = 2L,
        class = factor(rev(cur$classes)[as.integer(class)], levels = cur$classes)))
    expect_warning(p <- predict(w, d$xt),
                   "^15 of 15 samples have tied votes; they go to the first tied class")
    expect_identical(as.character(unique(p)), cur$classes[1])
    w$settings$vote_divisor[] <- c(2, 1)
    expect_identical(as.character(unique(predict(w, d$xt))), cur$classes[2])
    expect_silent(predict(w, d$xt, "votes"))
})

test_that("the descent sends a value equal to the split left and NaN right", {
    tree <- data.frame(tree = 1L, node = 1:5,
                       state = c("split", "terminal", "split", "terminal", "terminal"),
                       split_var = c("b", NA, "a", NA, NA),
                       split_value = c(0.5, NA, 3, NA, NA),
                       left = c(2L, NA, 4L, NA, NA), right = c(3L, NA, 5L, NA, NA),
                       class = factor(c(NA, "p", NA, "q", "r")))
    x <- rbind(c(a = 100, b = 0.5), c(3, NaN), c(NaN, NaN), c(-Inf, Inf), c(3.5, 1))
    expect_identical(quill:::treeClassCodes(tree, x), c(1L, 2L, 3L, 2L, 3L))
    expect_identical(quill:::treeClassCodes(tree[5:1, ], x), c(1L, 2L, 3L, 2L, 3L))
})

test_that("predict refuses what it cannot classify, naming the argument", {
    d <- predictData(7)
    set.seed(2)
    one <- learn_curves(d$x, d$y, d$xt, d$yt, score = 9:1, trees = 1)
    set.seed(2)
    many <- learn_curves(d$x, d$y, d$xt, d$yt, score = 9:1, trees = 3)
    set.seed(3)
    w <- learn_weights(d$x, d$y, trees = 4, iterations = 2, verbose = FALSE)
    used <- unique(na.omit(one$last_tree$split_var))
    cases <- list(
        list(quote(predict(many, d$xt)), "^object: keeps only the last of its 3 trees.*keep_forest = TRUE"),
        list(quote(predict(w, d$x)), "^object: keeps only the last of the 4 trees.*keep_all_trees = TRUE"),
        list(quote(predict(w)), "^newdata: is missing"),
        list(quote(predict(one, d$xt, type = "response")), "^type: must be one of \"class\", \"votes\", \"prob\""),
        list(quote(predict(one, d$xt[, setdiff(colnames(d$xt), used[1])])),
             paste0("^newdata: lacks variables that the trees split on: ", used[1])),
        list(quote(predict(one, unname(d$xt[, 1:4]))), "^newdata: has no column names and 4 columns"),
        list(quote(predict(one, replace(d$xt, cbind(3, match(used[1], colnames(d$xt))), Inf))),
             paste0("^newdata: contains infinite values \\(columns ", used[1], "\\)")),
        list(quote(predict(one, d$xt[0, ])), "^newdata: has no samples"),
        list(quote(predict(one, d$xt[1, 1:3])), "^newdata: is a named vector of 3 values that lacks"),
        list(quote(predict(one, letters)), "^newdata: "))
    for (case in cases)
        expect_error(eval(case[[1]]), case[[2]], info = deparse(case[[1]]))
})

test_that("a formula fit predicts from a data frame through its design", {
    sim <- simulate_wide(n = 48, p = 5, informative = 3, effect = 1.5, seed = 61)
    df <- data.frame(Class = sim$y, sim$x,
                     f = factor(rep_len(c("a", "b", "c"), 48)))
    train <- df[1:32, ]
    test <- df[33:48, ]
    unlabelled <- test[names(test) != "Class"]
    for (form in list(Class ~ ., Class ~ V1 * f + poly(V2, 2))) {
        info <- deparse(form)
        set.seed(4)
        w <- learn_weights(form, data = train, trees = 5, iterations = 2,
                           keep_all_trees = TRUE, verbose = FALSE)
        ## the same trees from the default method on the formula's variables
        x <- reference_formula_frame(form, train)
        xt <- reference_formula_frame(form, test, train)
        set.seed(4)
        wm <- learn_weights(x, train$Class, trees = 5, iterations = 2,
                            keep_all_trees = TRUE, verbose = FALSE)
        expect_identical(unname(predict(w, unlabelled, "votes")),
                         unname(predict(wm, xt, "votes")), info = info)
        set.seed(5)
        cur <- learn_curves(form, data = train, test_data = test, score = w,
                            trees = 1)
        expect_identical(predict(cur, test, "votes"), cur$test_votes, info = info)
        expect_identical(predict(cur, unlabelled[rev(names(unlabelled))], "votes"),
                         cur$test_votes, info = info)
        if (!identical(form, Class ~ .))
            expect_error(predict(cur, as.matrix(test[2:6])),
                         "^newdata: must be a data frame with the variables of the formula")
    }
})

test_that("predict on a kept forest gives the forest's votes", {
    for (seed in 1:6) {
        d <- predictData(seed + 40, classes = 2 + seed %% 2)
        set.seed(seed)
        cur <- learn_curves(d$x, d$y, d$xt, d$yt, score = runif(9),
                            trees = 24, top_count = 6, keep_forest = TRUE)
        info <- paste("seed", seed)
        expect_identical(sort(unique(cur$forest$tree)), 1:24, info = info)
        expect_identical(predict(cur, d$xt, "votes"), cur$test_votes, info = info)
        expect_identical(predict(cur, d$x, "votes"),
                         `storage.mode<-`(cur$train_votes, "double"), info = info)
        ## the tie draws of the fit's own test set are repeated
        expect_identical(unname(predict(cur, d$xt)), cur$test_class, info = info)
    }
})

test_that("predict on the fit's own test set gives its test classes, ties included", {
    tied <- 0
    for (seed in 1:20) {
        d <- predictData(seed + 60, classes = 2 + seed %% 2)
        set.seed(seed)
        cur <- learn_curves(d$x, d$y, d$xt, d$yt, score = runif(9),
                            trees = 2 * (1 + seed %% 5), top_count = 6,
                            keep_forest = TRUE, threads = 1 + seed %% 2,
                            vote_divisor = if (seed %% 4 == 0) c(2, rep(1, 1 + seed %% 2)))
        tied <- tied + sum(apply(cur$test_votes, 1, function(v) sum(v == max(v)) > 1))
        expect_identical(unname(predict(cur, d$xt)), cur$test_class,
                         info = paste("seed", seed))
        ## the same through a selection-like copy of the rows, one by one
        expect_identical(unname(predict(cur, d$xt[1, ])), cur$test_class[1],
                         info = paste("seed", seed))
    }
    expect_gt(tied, 20)  # the cases hold enough ties to show the rule
})

test_that("predict refuses arguments it does not take rather than answer the test set", {
    d <- predictData(9)
    set.seed(2)
    cur <- learn_curves(d$x, d$y, d$xt, d$yt, score = 9:1, trees = 1)
    set.seed(3)
    w <- learn_weights(d$x, d$y, trees = 1, iterations = 2, verbose = FALSE)
    calls <- list(quote(predict(cur, data = d$xt)),
                  quote(predict(cur, new_data = d$xt)),
                  quote(predict(cur, d$xt, "votes", d$xt)),
                  quote(predict(w, data = d$xt)),
                  quote(predict(w, d$xt, new_data = 1)))
    for (call in calls)
        expect_error(eval(call), "^unknown argument (data|new_data|\\(unnamed\\)) of predict\\(\\): the samples to classify go in newdata",
                     info = deparse(call))
    ## what the help allows: no newdata at all on curves
    expect_identical(predict(cur, type = "prob"), cur$test_votes / 1)
})

test_that("only the columns the trees split on are read, checked and required", {
    sim <- simulate_wide(n = 48, p = 8, informative = 3, effect = 1.5, seed = 62)
    df <- data.frame(Class = sim$y, sim$x, f = factor(rep_len(c("a", "b", "c"), 48)))
    train <- df[1:32, ]
    test <- df[33:48, names(df) != "Class"]
    set.seed(6)
    cur <- learn_curves(Class ~ ., data = train, test_data = df[33:48, ],
                        score = 9:1, trees = 1, top_count = 3, vars_per_tree = 3)
    used <- unique(na.omit(cur$last_tree$split_var))
    unused <- setdiff(names(test), c(used, "f"))
    expect_true(length(unused) > 0)
    ref <- predict(cur, test, "votes")
    same <- list(
        "a data frame of the split variables alone" = test[used],
        "NA in a column no tree reads" = replace(test, unused[1], NA),
        "a text column no tree reads" = replace(test, unused[1], "x"))
    for (nm in names(same))
        expect_identical(predict(cur, same[[nm]], "votes"), ref, info = nm)
    ## through a model frame: the variables of the terms the trees read
    set.seed(7)
    model <- learn_curves(Class ~ V1 * f + poly(V2, 2) + log(V3 + 10) + V4 + V5,
                          data = train, test_data = df[33:48, ], score = 9:1,
                          trees = 1, top_count = 2, vars_per_tree = 2)
    usedModel <- unique(na.omit(model$last_tree$split_var))
    feeds <- list(V1 = "^V1", f = "f", V2 = "poly", V3 = "log", V4 = "^V4$", V5 = "^V5$")
    unread <- names(feeds)[!vapply(feeds, function(p) any(grepl(p, usedModel)), NA)]
    read <- setdiff(names(feeds), unread)
    expect_true(length(unread) > 0 && length(read) > 0)
    refModel <- predict(model, test, "votes")
    expect_identical(predict(model, test[read], "votes"), refModel)
    expect_identical(predict(model, replace(test, unread[1], NA), "votes"), refModel)
    expect_error(predict(model, test[setdiff(names(test), read[1])]),
                 paste0("^newdata: lacks the variables ", read[1], ", which the trees read"))

    x <- as.matrix(test[names(test) != "f"])
    set.seed(6)
    m <- learn_curves(x[1:16, ], sim$y[33:48], x[1:16, ], sim$y[33:48],
                      score = 8:1, trees = 1, top_count = 3, vars_per_tree = 3)
    usedM <- unique(na.omit(m$last_tree$split_var))
    refM <- predict(m, x, "votes")
    x[, setdiff(colnames(x), usedM)[1]] <- NA
    expect_identical(predict(m, x, "votes"), refM)
    expect_identical(predict(m, x[, usedM, drop = FALSE], "votes"), refM)
    expect_error(predict(m, replace(x, cbind(2, match(usedM[1], colnames(x))), -Inf)),
                 paste0("^newdata: contains infinite values \\(columns ", usedM[1], "\\)"))
})
