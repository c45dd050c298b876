## Covers R/input_unknown_arguments.R, R/input_sample_rows.R, R/input_labels.R.
## Mistakes whose message used to name the wrong thing: another package's
## setting, an internal call, a missing argument the user did give, a
## shape the labels do not have, a name the user never wrote.

wrongNameData <- function() {
    sim <- simulate_wide(n = 40, p = 6, informative = 2, seed = 72)
    d <- data.frame(Class = sim$y, sim$x)
    list(x = sim$x, y = sim$y, d = d, tr = 1:30)
}

test_that("each mistake is reported naming what to change", {
    w <- wrongNameData()
    x <- w$x; y <- w$y; tr <- w$tr
    lw <- function(...) learn_weights(..., trees = 2, iterations = 1,
                                      verbose = FALSE)
    lc <- function(...) learn_curves(x[tr, ], y[tr], x[-tr, ], y[-tr],
                                     score = 6:1, trees = 2, ...)
    blankV1 <- `colnames<-`(x, c("", "a", "V1", "b", "c", "d"))
    withNA <- w$d
    withNA$V2[1] <- NA; withNA$V4[2] <- NA
    withNA$g <- factor(rep(c("u", "v"), 20)); withNA$g[3] <- NA
    cases <- list(
        ## ranger and randomForest names
        list(quote(lw(x, y, num.trees = 5)),
             "^unknown argument: num.trees \\(did you mean trees\\?\\)"),
        list(quote(lc(ntree = 5)), "^unknown argument: ntree \\(did you mean trees\\?\\)"),
        list(quote(lw(x, y, mtry = 2)),
             "^unknown argument: mtry \\(did you mean vars_per_tree\\?\\)"),
        list(quote(lc(num.threads = 2)),
             "^unknown argument: num.threads \\(did you mean threads\\?\\)"),
        list(quote(lw(x, y, seed = 1)),
             "^unknown argument: seed \\(quill draws from R's generator: call set.seed\\(\\) first\\)"),
        list(quote(lc(classwt = c(1, 2))),
             "^unknown argument: classwt \\(did you mean class_prior\\?\\)"),
        ## a peer's name for a setting this function lacks gets no hint
        list(quote(lw(x, y, classwt = c(1, 2))),
             "^unknown argument: classwt \\(did you mean class_prior\\?\\)"),
        list(quote(lw(x, y, num.trees = 5, tres = 2)),
             "^unknown arguments: num.trees \\(did you mean trees\\?\\), tres; settings"),
        list(quote(select_variables(x, y, curve_settings = list(ntree = 5, mtry = 1))),
             "^curve_settings: has settings that learn_curves\\(\\) does not take: ntree \\(did you mean trees\\?\\), mtry \\(did you mean vars_per_tree\\?\\)$"),
        list(quote(select_variables(x, y, ntree = 5)),
             "^ntree: is neither a setting of select_variables\\(\\) nor one of learn_weights\\(\\); did you mean trees\\?"),
        ## the argument that is really missing
        list(quote(learn_weights()), "^x: is missing: give the samples' variables"),
        list(quote(select_variables()), "^x: is missing"),
        list(quote(learn_curves()), "^x: is missing"),
        list(quote(learn_curves(x)), "^y: is missing"),
        list(quote(learn_curves(Class ~ ., data = w$d[tr, ], test_data = w$d[-tr, -1],
                                score = 6:1, trees = 2)),
             "^test_data: lacks the labels: the formula takes them from Class"),
        ## labels in a table
        list(quote(lw(x, data.frame(y))),
             "^y: must be a vector of labels, not a data frame of 1 column; give its column, y\\[\\[1\\]\\]"),
        list(quote(lw(x, matrix(as.integer(y)))),
             "^y: must be a vector of labels, not a matrix of 1 column; give its column, y\\[, 1\\]"),
        list(quote(lw(x, cbind(y, y))), "^y: must be a vector of labels, not a matrix of 2 columns$"),
        list(quote(learn_curves(x[tr, ], y[tr], x[-tr, ], data.frame(y[-tr]), score = 6:1)),
             "^ytest: must be a vector of labels, not a data frame of 1 column"),
        ## an NA level is a missing label
        list(quote(lw(x, replace(addNA(y), 1, NA))), "^y: must not contain missing labels"),
        list(quote(learn_curves(x[tr, ], y[tr], x[-tr, ], replace(addNA(y[-tr]), 2, NA),
                                score = 6:1)),
             "^ytest: must not contain missing labels"),
        list(quote(lw(Class ~ ., data = transform(w$d, Class = replace(addNA(Class), 4, NA)))),
             "^the response of formula: must not contain missing labels"),
        ## what class_prior takes
        list(quote(lc(class_prior = "balance")),
             "^class_prior: must be \"balanced\" or a numeric vector of one prior per class, not \"balance\""),
        ## a filled-in name that clashes with a given one
        list(quote(lw(blankV1, y)),
             "^x: column 1 has no name and would be called V1, the name of column 3"),
        list(quote(lw(`colnames<-`(x, c("a", "a", "b", "c", "d", "e")), y)),
             "^x: has duplicated column names: a$"),
        ## every column with a missing value, of every kind, when na.fail
        ## refuses them
        list(quote(lw(Class ~ ., data = withNA, na.action = na.fail)),
             "^data: contains NA or NaN values \\(columns V2, V4, g\\), which na.action = na.fail refuses"))
    for (case in cases)
        expect_error(eval(case[[1]]), case[[2]], info = deparse(case[[1]]))
    ## an NA level that no sample holds is an empty class like any other
    expect_warning(lw(x, addNA(y)), "^y: dropping classes without samples: NA$")
})

test_that("a named test sample is read by name, and refused naming what it lacks", {
    w <- wrongNameData()
    x <- w$x; y <- w$y; tr <- w$tr
    lc <- function(xtest, ...) {
        set.seed(8)
        learn_curves(x[tr, ], y[tr], xtest, y[31], score = 6:1, trees = 3, ...)
    }
    ref <- lc(x[31, , drop = FALSE])
    ## names that are not the variables, with training columns unnamed: by position
    other <- stats::setNames(x[31, ], letters[1:6])
    set.seed(8)
    byPosition <- learn_curves(unname(x[tr, ]), y[tr], other, y[31], score = 6:1,
                               trees = 3)
    expect_identical(unname(byPosition$test_votes), unname(ref$test_votes))
    expect_error(lc(x[31, c(1, 3)]),
                 "^xtest: is a named vector of 2 values that lacks the variables V2, V4, V5, V6")
    expect_error(lc(other), "^xtest: must have the columns of x; missing: V1")
})
