## Data of every kind the procedures read where they are, each beside the
## same data as a double matrix in memory: what a run on the kind must
## give, draw for draw.

## Whole numbers from 0 to 20, which every cell type stores as they are
## (none of them any type's code for a missing cell), `missing` of them NA.
kindData <- function(seed, n = 40, p = 240, missing = 0) {
    sim <- simulate_wide(n = n, p = p, informative = 6, classes = 2, effect = 1.5,
                         seed = seed)
    x <- pmin(pmax(round(sim$x * 3) + 10, 0), 20)
    if (missing > 0) x[sample(length(x), missing)] <- NA
    list(x = x, y = sim$y)
}

## A kind: the package it needs, a maker from the double matrix x to
## list(object, dense), dense being what the object holds as doubles, and
## whether the kind stores missing cells.
kindCase <- function(label, package, make, missing = TRUE)
    list(label = label, package = package, make = make, missing = missing)

same <- function(object, x) list(object = object, dense = x)

fbmOf <- function(type) function(x) same(bigstatsr::as_FBM(x, type = type), x)

bigMatrixOf <- function(type, file) function(x) {
    if (!file)
        return(same(bigmemory::as.big.matrix(x, type = type), x))
    path <- tempfile("bm")
    same(bigmemory::as.big.matrix(x, type = type, backingfile = basename(path),
                                  backingpath = dirname(path),
                                  descriptorfile = paste0(basename(path), ".desc")), x)
}

## Genotypes: bytes 0, 1 and 2 standing for the values of a code table.
codedFbm <- function(x) {
    code <- c(0.25, 1, 4, rep(NA_real_, 253))
    bytes <- x %% 3
    bytes[is.na(bytes)] <- 3
    fbm <- bigstatsr::FBM.code256(nrow(x), ncol(x), code = code)
    fbm[] <- as.integer(bytes)
    list(object = fbm, dense = matrix(code[bytes + 1], nrow(x)))
}

kindCases <- list(
    kindCase("integer matrix", NULL, function(x) same(`storage.mode<-`(x, "integer"), x)),
    kindCase("logical matrix", NULL, function(x) {
        lx <- x > 10
        list(object = lx, dense = lx + 0)
    }),
    kindCase("FBM of doubles", "bigstatsr", fbmOf("double")),
    kindCase("FBM of floats", "bigstatsr", fbmOf("float")),
    kindCase("FBM of integers", "bigstatsr", fbmOf("integer")),
    kindCase("FBM of unsigned shorts", "bigstatsr", fbmOf("unsigned short"), missing = FALSE),
    kindCase("FBM of unsigned chars", "bigstatsr", fbmOf("unsigned char"), missing = FALSE),
    kindCase("FBM.code256", "bigstatsr", codedFbm),
    kindCase("big.matrix of doubles in memory", "bigmemory", bigMatrixOf("double", FALSE)),
    kindCase("big.matrix of shorts in memory", "bigmemory", bigMatrixOf("short", FALSE)),
    kindCase("file-backed big.matrix of doubles", "bigmemory", bigMatrixOf("double", TRUE)),
    kindCase("file-backed big.matrix of integers", "bigmemory", bigMatrixOf("integer", TRUE)),
    kindCase("file-backed big.matrix of shorts", "bigmemory", bigMatrixOf("short", TRUE)),
    kindCase("file-backed big.matrix of chars", "bigmemory", bigMatrixOf("char", TRUE)),
    kindCase("file-backed big.matrix of floats", "bigmemory", bigMatrixOf("float", TRUE)),
    kindCase("dgCMatrix", "Matrix", function(x) {
        x[x < 9] <- 0
        same(methods::as(x, "CsparseMatrix"), x)
    }),
    kindCase("sparse triplets", "Matrix", function(x) {
        x[x > 12] <- 0
        same(methods::as(methods::as(x, "CsparseMatrix"), "TsparseMatrix"), x)
    }))

## The cases whose package is installed (the others are skipped), of
## those that store missing cells when `missing`.
availableKinds <- function(cases = kindCases, missing = FALSE) {
    have <- vapply(cases, function(k) (is.null(k$package) ||
        requireNamespace(k$package, quietly = TRUE)) && (!missing || k$missing), NA)
    cases[have]
}

## A run of `fun` on the object and on its dense twin from one seed: the
## results without their calls (which name the object), and R's random
## state after each.
kindRuns <- function(fun, kind, seed) {
    run <- function(data) {
        set.seed(seed)
        out <- suppressWarnings(fun(data))
        list(result = dropCalls(out), seed = .Random.seed)
    }
    list(got = run(kind$object), want = run(kind$dense))
}

dropCalls <- function(x) {
    if (is.list(x) && !is.data.frame(x)) {
        x$call <- NULL
        for (part in c("weights", "forest"))
            if (is.list(x[[part]])) x[[part]]$call <- NULL
    }
    x
}
