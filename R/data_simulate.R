simulate_wide <- function(n = 100, p = 1000, informative = 10, classes = 2,
                          effect = 1, seed = NULL) {
    n <- checkCount(n, "n", min = 2L)
    p <- checkCount(p, "p", min = 1L)
    informative <- checkCount(informative, "informative", min = 0L, max = p)
    classes <- checkCount(classes, "classes", min = 2L, max = n)
    if (!is.numeric(effect) || length(effect) != 1L || !is.finite(effect) ||
        effect < 0)
        argError("effect", "must be a single non-negative number")
    if (!is.null(seed)) {
        seed <- checkCount(seed, "seed", min = 0L)
        ## Leave the caller's stream as it was.
        if (exists(".Random.seed", envir = globalenv(), inherits = FALSE)) {
            saved <- get(".Random.seed", envir = globalenv(), inherits = FALSE)
            on.exit(assign(".Random.seed", saved, envir = globalenv()))
        } else {
            on.exit(rm(".Random.seed", envir = globalenv()))
        }
        set.seed(seed)
    }
    levs <- paste0("class", seq_len(classes))
    y <- factor(levs[sample(rep_len(seq_len(classes), n))], levels = levs)
    x <- matrix(stats::rnorm(n * p), n, p,
                dimnames = list(NULL, sprintf("V%d", seq_len(p))))
    idx <- sort(sample.int(p, informative))
    ## Class means of an informative variable: the equally spaced values
    ## from -effect to effect, in a random order per variable.
    means <- seq(-effect, effect, length.out = classes)
    for (j in idx)
        x[, j] <- x[, j] + sample(means)[as.integer(y)]
    list(x = x, y = y, informative = colnames(x)[idx],
         informative_index = idx)
}
