## Covers R/input_design.R, R/input_formula.R and the formula methods in
## R/weights_learn.R, R/curves_learn.R.
## The formula methods against the default methods on the variables that R
## builds for the same formula (model.matrix(), but a factor, character or
## logical term as one column: reference_formula_frame()), on the same seed.

formulaData <- function(n = 36, seed = 51) {
    sim <- simulate_wide(n = n, p = 6, informative = 3, effect = 1.5,
                         seed = seed)
    df <- data.frame(Class = sim$y, sim$x)
    df$f <- factor(rep_len(c("lo", "mid", "hi"), n), levels = c("lo", "mid", "hi"))
    df$ch <- rep_len(c("u", "v", "v"), n)
    df$l <- rep_len(c(TRUE, FALSE), n)
    df
}


strip <- function(fit) { fit$call <- NULL; fit$design <- NULL; fit }

test_that("learn_weights on a formula equals the default method on its variables", {
    df <- formulaData()
    formulas <- list(
        Class ~ .,
        Class ~ . - V1,
        Class ~ . - V2 - V4 + V2,
        Class ~ V5 + V1,
        Class ~ V1:V2,
        Class ~ (V1 + V2 + V3)^2,
        Class ~ V1 * f,
        Class ~ I(V1^2) + log(abs(V2)) + poly(V3, 2),
        Class ~ V1 + f + ch + l,
        Class ~ 0 + f + V1,
        Class ~ V1 + V2 - (V2 - V1),
        Class ~ . - f - ch - l)
    for (form in formulas) {
        info <- deparse(form)
        x <- reference_formula_frame(form, df)
        set.seed(8)
        got <- learn_weights(form, data = df, trees = 6, iterations = 3,
                             verbose = FALSE)
        seedAfter <- .Random.seed
        set.seed(8)
        want <- learn_weights(x, df$Class, trees = 6, iterations = 3,
                              verbose = FALSE)
        expect_identical(seedAfter, .Random.seed, info = info)
        expect_identical(strip(got), strip(want), info = info)
    }
})

test_that("subset and na.action pick the samples as model.frame does", {
    df <- formulaData()
    df$V3[c(2, 9)] <- NA
    df$Class[5] <- NA
    complete <- setdiff(seq_len(nrow(df)), c(2, 5, 9))
    clean <- formulaData()
    set.seed(3)
    got <- learn_weights(Class ~ . - V3, data = clean, subset = V1 > -0.5,
                         trees = 5, iterations = 2, verbose = FALSE)
    rows <- which(clean$V1 > -0.5)
    set.seed(3)
    want <- learn_weights(reference_formula_frame(Class ~ . - V3, clean[rows, ]),
                          clean$Class[rows], trees = 5, iterations = 2,
                          verbose = FALSE)
    expect_identical(strip(got), strip(want))
    cases <- list(
        list(args = list(Class ~ ., na.action = na.omit), rows = complete),
        list(args = list(Class ~ V1 + V3 + f, na.action = "na.exclude"),
             rows = complete),
        list(args = list(Class ~ I(V1^2) + V3, na.action = na.omit,
                         subset = quote(V2 < 1)),
             rows = intersect(complete, which(df$V2 < 1))))
    for (case in cases) {
        form <- case$args[[1]]
        info <- deparse(form)
        call <- as.call(c(quote(learn_weights), case$args,
                          list(data = quote(df), trees = 5, iterations = 2,
                               verbose = FALSE)))
        set.seed(3)
        got <- eval(call)
        set.seed(3)
        want <- learn_weights(reference_formula_frame(form, df[case$rows, ]),
                              df$Class[case$rows], trees = 5, iterations = 2,
                              verbose = FALSE)
        got$na.action <- NULL
        expect_identical(strip(got), strip(want), info = info)
    }
    set.seed(3)
    omitted <- learn_weights(Class ~ ., data = df, na.action = na.exclude,
                             trees = 2, iterations = 1, verbose = FALSE)
    expect_identical(as.vector(omitted$na.action), c(2L, 5L, 9L))
    expect_s3_class(omitted$na.action, "exclude")
    ## a label is never missing: without na.action, and under na.fail
    for (form in list(Class ~ ., Class ~ . - V3, Class ~ log(abs(V1)) + V3))
        expect_error(learn_weights(form, data = df, trees = 2, iterations = 1),
                     paste0("^the response of formula: must not contain missing labels ",
                            "\\(sample 5\\); na.action = na.omit leaves those samples out"),
                     info = deparse(form))
    expect_error(learn_weights(Class ~ ., data = df[-5, ], na.action = na.fail,
                               trees = 2, iterations = 1),
                 "^data: contains NA or NaN values \\(columns V3\\), which na.action = na.fail refuses")
    expect_error(learn_weights(Class ~ V1 + f, data = df, na.action = "na.fail",
                               trees = 2, iterations = 1),
                 "^the response of formula: must not contain missing labels \\(sample 5\\)")
})

test_that("without na.action the missing cells reach the trees as in the matrix call", {
    df <- formulaData()
    set.seed(2)
    df$V2[sample(36, 6)] <- NA
    df$V5[c(3, 4)] <- NaN
    df$f[c(1, 8)] <- NA
    df$ch[5] <- NA
    test <- formulaData(seed = 52)
    test$V2[c(1, 7)] <- NA
    test$f[2] <- NA
    formulas <- list(Class ~ ., Class ~ V1 * f + log(abs(V2)), Class ~ V2 + V5 + ch)
    for (form in formulas) for (na in c("default", "na.pass")) {
        info <- paste(deparse(form), na)
        given <- if (na == "na.pass") list(na.action = stats::na.pass)
        set.seed(8)
        got <- do.call(learn_weights, c(list(form, data = df), given,
                                        list(trees = 6, iterations = 2, verbose = FALSE)))
        set.seed(8)
        want <- learn_weights(reference_formula_frame(form, df, na.action = na.pass), df$Class,
                              trees = 6, iterations = 2, verbose = FALSE)
        expect_identical(strip(got), strip(want), info = info)
        expect_null(got$na.action, info = info)
        xt <- reference_formula_frame(form, test, df, na.action = na.pass)
        set.seed(9)
        cur <- do.call(learn_curves, c(list(form, data = df, test_data = test,
                                            score = got, trees = 5), given))
        set.seed(9)
        ref <- learn_curves(reference_formula_frame(form, df, na.action = na.pass), df$Class,
                            xt, test$Class, score = want, trees = 5)
        expect_identical(strip(cur), strip(ref), info = info)
    }
})

test_that("formula mistakes are refused naming the formula or the data", {
    df <- formulaData()
    lw <- function(...) learn_weights(..., trees = 2, iterations = 1,
                                      verbose = FALSE)
    cases <- list(
        list(quote(lw(~ V1, data = df)), "^formula: must have the form"),
        list(quote(lw(Class ~ 1, data = df)), "^formula: names no variables"),
        list(quote(lw(Class ~ . - Class - V1 - V2 - V3 - V4 - V5 - V6 - f - ch - l,
                      data = df)), "^formula: names no variables"),
        list(quote(lw(Class ~ V1 + V99, data = df)), "^formula: .*V99"),
        list(quote(lw(Class ~ ., data = 42)), "^data: must be a data frame"),
        list(quote(lw(Class ~ ., data = df, subset = c(TRUE, FALSE))),
             "^subset: has 2 values but data has 36 rows"),
        list(quote(lw(Class ~ ., data = df, na.action = 3)), "^na.action: "),
        list(quote(lw(Class ~ ., data = transform(df, k = factor("z")))),
             "^data: column k has a single value"),
        list(quote(lw(Class ~ ., data = df, tree = 3)),
             "^unknown argument: tree; settings must be named in full"))
    for (case in cases)
        expect_error(eval(case[[1]]), case[[2]], info = deparse(case[[1]]))
})

test_that("a formula never drops a column nor hands the labels to the trees", {
    df <- formulaData()
    lw <- function(form, data = df)
        learn_weights(form, data = data, trees = 2, iterations = 1,
                      verbose = FALSE)
    twice <- df; names(twice)[3] <- "V1"          # V1 and V1, no V2
    twins <- df; names(twins)[2] <- "Class"       # the labels' name twice
    blank <- df; names(blank)[4] <- ""
    refused <- list(
        list(quote(lw(Class ~ ., twice)), "^data: has more than one column named V1;"),
        list(quote(lw(Class ~ V1 + V3, twice)), "^data: has more than one column named V1;"),
        list(quote(lw(Class ~ I(V1^2), twice)), "^data: has more than one column named V1;"),
        list(quote(lw(Class ~ ., twins)), "^data: has more than one column named Class;"),
        list(quote(lw(Class ~ ., blank)), "^data: column 4 has no name"),
        list(quote(lw(Class ~ . + Class)), "^formula: the right side reads the labels \\(Class\\) in Class;"),
        list(quote(lw(Class ~ Class)), "^formula: the right side reads the labels \\(Class\\) in Class;"),
        list(quote(lw(Class ~ V1 + Class:V2)), "^formula: the right side reads the labels \\(Class\\) in (V2:Class|Class:V2);"),
        list(quote(lw(Class ~ I(Class == "class2") + V1)),
             "^formula: the right side reads the labels \\(Class\\) in I\\(Class == \"class2\"\\);"),
        list(quote(lw(factor(Class) ~ . + Class)), "^formula: the right side reads the labels"),
        list(quote(lw(Class ~ . + offset(V1))), "^formula: has an offset\\(\\)"),
        list(quote(lw(Class ~ V2 + offset(log(abs(V1))))), "^formula: has an offset\\(\\)"))
    for (case in refused)
        expect_error(eval(case[[1]]), case[[2]], info = deparse(case[[1]]))
    ## columns the formula does not read may share a name or have none
    for (data in list(twice, blank))
        expect_identical(names(lw(Class ~ V4 + V5, data)$weights), c("V4", "V5"))
    ## removing the labels, or the intercept, keeps every other column
    for (form in list(Class ~ . - Class, Class ~ . - 1, Class ~ 0 + .))
        expect_setequal(names(lw(form)$weights),
                        names(reference_formula_frame(form, df)))
    ## test data and new data are read by name too: a twin column refused
    withTwin <- function(data, name) {
        data[[ncol(data) + 1L]] <- data[[name]]
        names(data)[ncol(data)] <- name
        data
    }
    train <- df[1:24, ]
    test <- df[25:36, ]
    for (form in list(Class ~ ., Class ~ V1 * f))
        expect_error(learn_curves(form, data = train, test_data = withTwin(test, "V1"),
                                  score = rep(1, ncol(reference_formula_frame(form, train))),
                                  trees = 2),
                     "^test_data: has more than one column named V1",
                     info = deparse(form))
    plain <- df[c("Class", paste0("V", 1:6))]
    set.seed(1)
    one <- learn_curves(Class ~ ., data = plain[1:24, ], test_data = plain[25:36, ],
                        score = rep(1, 6), trees = 1)
    used <- one$last_tree$split_var[one$last_tree$state == "split"][1]
    expect_error(predict(one, withTwin(plain[25:36, ], used)),
                 paste0("^newdata: has more than one column named ", used))
})

test_that("the matrix method reads a data frame's unnamed column as the matrix's", {
    df <- formulaData()[2:7]
    names(df)[3] <- ""
    x <- as.matrix(df)
    expect_identical(colnames(x)[3], "")
    set.seed(2)
    got <- learn_weights(df, formulaData()$Class, trees = 3, iterations = 2,
                         verbose = FALSE)
    set.seed(2)
    want <- learn_weights(x, formulaData()$Class, trees = 3, iterations = 2,
                          verbose = FALSE)
    expect_identical(strip(got), strip(want))
    expect_identical(names(got$weights)[3], "V3")
    names(df)[4] <- "V3"
    expect_error(learn_weights(df, formulaData()$Class),
                 "^x: column 3 has no name and would be called V3, the name of column 4")
})

test_that("learn_curves on formulas equals the matrix call, test data coded alike", {
    df <- formulaData(n = 48, seed = 52)
    train <- df[1:32, ]
    test <- df[33:48, ]
    test$f[1] <- "lo"   # levels and codings come from the training data
    formulas <- list(Class ~ ., Class ~ V1 * f + ch, Class ~ poly(V2, 2) + V4)
    for (form in formulas) {
        info <- deparse(form)
        x <- reference_formula_frame(form, train)
        xt <- reference_formula_frame(form, test, train)
        score <- setNames(rev(seq_len(ncol(x))), colnames(x))
        top <- min(4L, ncol(x))
        set.seed(5)
        got <- learn_curves(form, data = train, test_data = test,
                            score = score, trees = 8, top_count = top)
        set.seed(5)
        want <- learn_curves(x, train$Class, xt, test$Class, score = score,
                             trees = 8, top_count = top)
        expect_identical(strip(got), strip(want), info = info)
    }
    ## a level the training data lack reads as one without training samples,
    ## but model.matrix() cannot code it in an interaction
    bad <- test
    bad$f <- as.character(bad$f)
    bad$f[2] <- "new"
    expect_no_error(learn_curves(Class ~ ., data = train, test_data = bad,
                                 score = rep(1, 9), trees = 2))
    expect_error(learn_curves(Class ~ V1 * f, data = train, test_data = bad,
                              score = rep(1, 4), trees = 2),
                 "^test_data: factor f has new levels new")
    expect_error(learn_curves(Class ~ ., data = train, test_data = test[-2],
                              score = rep(1, 9), trees = 2),
                 "^test_data: lacks the variables V1")
    expect_error(learn_curves(Class ~ ., data = train, score = rep(1, 9)),
                 "^test_data: is missing")
    expect_error(learn_curves(Class ~ ., data = train, test_data = test,
                              score = rep(1, 9), tree = 2),
                 "^unknown argument: tree")
})

test_that("a formula on 20,000 variables needs no model frame", {
    ## model.frame() runs out of protection stack here
    set.seed(1)
    p <- 20000
    x <- matrix(round(rnorm(12 * p), 2), 12, p,
                dimnames = list(NULL, paste0("g", seq_len(p))))
    y <- factor(rep(c("a", "b"), 6))
    df <- data.frame(Class = y, x)
    set.seed(2)
    got <- learn_weights(Class ~ ., data = df, trees = 2, iterations = 1,
                         verbose = FALSE)
    set.seed(2)
    want <- learn_weights(x, y, trees = 2, iterations = 1, verbose = FALSE)
    expect_identical(strip(got), strip(want))
    set.seed(2)
    minus <- learn_weights(Class ~ . - g1 - g20000, data = df, trees = 2,
                           iterations = 1, verbose = FALSE)
    expect_identical(minus$dims[["variables"]], 19998L)
    expect_false(any(c("g1", "g20000") %in% names(minus$weights)))
})
