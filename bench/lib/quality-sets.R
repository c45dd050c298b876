# The real data sets of the ranking-quality benchmark, from the CRAN
# packages bench/install-peers.R installs: Sonar (mlbench) and five wide
# gene-expression sets. Each loader returns samples in rows with unique
# column names and the classes as a factor.

realSetSources <- list(
    sonar = list(package = "mlbench", item = "Sonar",
                 about = "sonar returns, 208 x 60, 2 classes"),
    colon = list(package = "plsgenomics", item = "Colon",
                 about = "colon tumour and normal tissue, 62 x 2,000, 2 classes"),
    leukemia = list(package = "plsgenomics", item = "leukemia",
                    about = "ALL and AML, 38 x 3,051, 2 classes"),
    srbct = list(package = "plsgenomics", item = "SRBCT",
                 about = "small round blue cell tumours, 83 x 2,308, 4 classes"),
    lymphoma = list(package = "spls", item = "lymphoma",
                    about = "lymphoma subtypes, 62 x 4,026, 3 classes"),
    prostate = list(package = "spls", item = "prostate",
                    about = "prostate tumour and normal, 102 x 6,033, 2 classes"))

realSetAvailable <- function(name)
    requireNamespace(realSetSources[[name]]$package, quietly = TRUE)

# The packages store the samples as x/X and the classes as y/Y (numbers or a
# factor); Sonar is a data frame with its class in the last column.
loadRealSet <- function(name) {
    source <- realSetSources[[name]]
    home <- new.env()
    utils::data(list = source$item, package = source$package, envir = home)
    raw <- home[[source$item]]
    if (is.data.frame(raw)) {
        x <- as.matrix(raw[, -ncol(raw)])
        y <- raw[[ncol(raw)]]
    } else {
        x <- as.matrix(if (is.null(raw$x)) raw$X else raw$x)
        y <- if (is.null(raw$y)) raw$Y else raw$y
    }
    storage.mode(x) <- "double"
    colnames(x) <- sprintf("g%d", seq_len(ncol(x)))
    rownames(x) <- NULL
    list(x = x, y = factor(y))
}

# Stratified folds: each class dealt out over the folds in turn, in a random
# order drawn from the current stream.
stratifiedFolds <- function(y, folds) {
    fold <- integer(length(y))
    for (k in levels(y)) {
        members <- which(y == k)
        fold[members] <- sample(rep_len(seq_len(folds), length(members)))
    }
    fold
}
