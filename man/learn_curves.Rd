\name{learn_curves}
\alias{learn_curves}
\alias{learn_curves.default}
\alias{learn_curves.formula}
\title{Error Curves of Trees Grown on a Fixed Ranking}
\description{
  Measures how well a ranking of the variables classifies: grows trees one
  after another on the best-ranked variables, and after every tree records
  the error of the forest so far on a test set and on the training set.
}
\usage{
learn_curves(x, ...)

\method{learn_curves}{default}(x, y, xtest, ytest, score, ..., trees = 100,
             top_count = NULL, vars_per_tree = NULL, class_prior = NULL,
             vote_divisor = NULL, class_weighted = FALSE,
             class_weights = NULL, node_capacity = NULL, keep_forest = FALSE,
             threads = NULL, rng = c("streams", "sequential"))

\method{learn_curves}{formula}(formula, data, test_data, score, ..., subset,
             na.action)
}
\arguments{
  \item{x, y}{the training data and labels, as for
    \code{\link{learn_weights}}: missing cells (\code{NA}, \code{NaN})
    are taken as the trees of \code{learn_weights} take them (its Details,
    \emph{Missing values}), infinite values are refused.  A variable that
    takes a single value, or none, in the training samples cannot split:
    when the best-ranked variables the trees may use are all of that kind,
    the call is refused.}
  \item{xtest, ytest}{the test data and labels.  When both \code{x} and
    \code{xtest} have column names, the columns of \code{xtest} are matched
    to those of \code{x} by name (they must be the same set, in any order);
    otherwise by position, and \code{xtest} must have as many columns as
    \code{x}.  One test sample may be given as a vector (\code{x[i, ]}):
    named, or with one value per column of \code{x}.  \code{xtest} may
    hold missing cells, which go down every split the way the split
    records, but no infinite value.  A factor column of \code{x} must be
    a factor (or character) column of \code{xtest}, read by label with the
    training data's codes (see \code{\link{learn_weights}}, Details,
    \emph{Factors}), and a numeric one numeric.  The labels must be
    classes of \code{y}; numbers are matched by value, and none may be
    missing.}
  \item{formula, data, subset, na.action}{the training data as for the
    formula method of \code{\link{learn_weights}}.}
  \item{test_data}{the test samples: a data frame with the variables and
    the labels of \code{formula}.  It is coded with the training data's
    design (the same columns, factor levels and transformations); its
    missing cells are taken as those of \code{xtest}, whatever
    \code{na.action} does with the training data, and its labels must not
    miss.}
  \item{score}{the ranking: a numeric vector with a score per variable
    (higher ranks first), matched to the columns of \code{x} by name when
    it has names (\code{V1}, \code{V2}, \dots stand for the columns of an
    \code{x} without names) and by position otherwise; a character vector
    of the variable names, best first, every variable once (such as the
    \code{ranking} of a fit), read as the score \eqn{p - r + 1} for the
    name at place \eqn{r}; or a
    \code{\link[=quill_weights]{quill_weights}} object, whose ranking is
    used: its weights when it was ranked by them (\code{score =
    "weights"}), else the score \eqn{p - r + 1} for the variable at rank
    \eqn{r} of its \code{ranking} (the score of a fit leaves \code{NA}
    for the variables it did not score).  A fit is checked first: one
    whose \code{ranking} no longer follows its score (changed by hand) is
    refused.  A name given twice, a name that is not a column of \code{x},
    or a column without a score is refused, naming it.}
  \item{trees}{number of trees, at least 1.  Default 100.}
  \item{top_count}{the number of best-ranked variables that the trees may
    use, between 1 and \code{ncol(x)}; by default \code{min(20,
    ncol(x))}.}
  \item{vars_per_tree}{variables per tree, between 1 and \code{ncol(x)};
    by default \code{floor(sqrt(top_count))}.  When \code{top_count} is
    larger, every tree draws its list uniformly with replacement from the
    best \code{top_count} variables; otherwise every tree uses the best
    \code{vars_per_tree} variables (which may lie beyond
    \code{top_count}), so all trees see the same variables and samples and
    are the same but for random tie-breaks: a warning says so when more
    than one tree is asked for.}
  \item{class_prior}{the weight of every training sample of each class
    while the trees grow: one number per class (named by class, or in the
    order of the levels of \code{y}), or \code{"balanced"} for
    \eqn{1/n_k} with \eqn{n_k} the class size.  By default 1 for every
    class.  A node whose weight is at most that of the lightest class is
    not split further, so the default grows small trees and
    \code{"balanced"} grows them out.  The split measure squares the
    weight of a node, so priors whose summed sample weight overflows when
    squared are refused (the least weight a split leaves on either side is
    fixed, so scaling them down would change the trees).}
  \item{vote_divisor}{one positive number per class: a class's share of the
    votes is divided by it before the forest picks the class with the
    largest share.  By default 1 for every class.}
  \item{class_weighted}{measure the errors with \code{class_weights}
    instead of as the plain error rate: every sample counts with the
    weight of its class, and the error is the weight of the misclassified
    samples over the weight of all samples (of the test set, or of the
    training set).  Default \code{FALSE}.}
  \item{class_weights}{one non-negative weight per class for the
    class-weighted error; by default \eqn{1/(K n_k)}, with \eqn{n_k} the
    number of \emph{training} samples of class \eqn{k} and \eqn{K} the
    number of classes.  On the training set every class then weighs the
    same in total; on a test set whose class proportions differ from the
    training set's they do not (for equal test weights, give
    \eqn{1/m_k} with \eqn{m_k} the test class sizes).  Weights that give
    the training or the test samples a total of 0, or one too large to
    sum, are refused.}
  \item{node_capacity}{the largest number of nodes of one tree, odd and at
    least 3; by default \code{2 * nrow(x) - 1}, which no tree can exceed.}
  \item{keep_forest}{keep every tree in \code{forest}, so that
    \code{\link[=predict.quill_curves]{predict}} classifies new samples
    with the whole forest.  Default \code{FALSE}: only the last tree is
    kept.}
  \item{threads, rng}{as for \code{\link{learn_weights}}: with
    \code{rng = "streams"} (the default) tree \eqn{t} grows on a stream of
    its own and breaks its vote ties on another, batches of trees grow on
    \code{threads} threads and the forests are measured in tree order after
    each batch, so the result does not depend on \code{threads};
    \code{rng = "sequential"} draws from R's generator in turn on one
    thread, as \code{classLearn} does.}
  \item{\dots}{for the formula method, the settings of the default method;
    otherwise not used.  The settings must be named in full: an unknown or
    abbreviated name is an error, which names the setting that a ranger or
    randomForest name stands for.  A call that would need more memory
    than is available (its records, the votes of both sets, the threads'
    work space) is refused before anything is allocated, as by
    \code{\link{learn_weights}} (see its \emph{What it costs}).}
}
\details{
  Unlike \code{\link{learn_weights}}, no bootstrap is drawn: every tree
  sees every training sample.  Trees differ through their drawn variable
  lists and through random tie-breaks.  \code{set.seed(s)} before a call
  makes it repeat exactly; with \code{rng = "sequential"} the result
  holds the same numbers as the native routine called directly,
  \code{.C("classLearn", ..., PACKAGE = "quill")}.

  \code{ranking} in the result orders tied scores as the native routine
  does when it picks the best \code{top_count} (R's \code{revsort}, not
  the column order), so the first \code{top_count} names of
  \code{ranking} are the variables the trees were grown on.
}
\value{
  An object of class \code{\link[=quill_curves]{quill_curves}}: a list
  with
  \item{test_error, train_error}{entry \eqn{k}: the error of the forest of
    the first \eqn{k} trees on the test and on the training samples.}
  \item{node_counts}{the node count of every tree.}
  \item{test_votes, train_votes}{samples \eqn{\times}{x} classes matrices:
    how many trees voted for each class.}
  \item{test_class, train_class}{the class the whole forest gives each
    sample, factors with the levels of \code{y}.}
  \item{test_labels, train_labels}{the labels as factors.}
  \item{last_tree}{the last tree, as a data frame with a row per node (the
    columns of the \code{trees} element of
    \code{\link[=quill_weights]{quill_weights}}).}
  \item{forest}{with \code{keep_forest = TRUE}, every tree in the layout
    of \code{last_tree}, numbered 1 to \code{trees} in \code{tree}; else
    \code{NULL}.}
  \item{vote_key}{the key of the random streams that broke the forests'
    vote ties (two 32-bit numbers), which \code{\link[=predict.quill_curves]{predict}}
    uses to break ties the same way; \code{NULL} with
    \code{rng = "sequential"}.}
  \item{score, score_type, ranking}{the score per variable as it was
    passed: the numbers given, the scores \eqn{p, \dots, 1} of a ranking
    given as names, or the values of a fit (its weights, or its Gini or
    error score, \code{NA} where it has none); what it was
    (\code{"numeric"}, \code{"ranking"}, or the fit's \code{score_type}:
    \code{"weights"}, \code{"gini"}, \code{"error"}); and the variable
    names in the order the trees took them, best first.}
  \item{test_is_training}{present, and \code{TRUE}, only for the final
    forest of \code{\link{select_variables}}, whose test set is its
    training set.}
  \item{classes, dims, settings, call}{class names, sizes, the settings
    used (defaults filled in), the matched call.}
  \item{factors}{the codes of the factor columns, as for
    \code{\link{learn_weights}}.}
  \item{design, na.action}{formula method only, as for
    \code{\link{learn_weights}}.}
}
\seealso{
  \code{\link{quill_curves}} for the methods,
  \code{\link[=predict.quill_curves]{predict}}, \code{\link{learn_weights}}.
}
\examples{
sim <- simulate_wide(n = 60, p = 50, informative = 4, seed = 3)
train <- 1:40
set.seed(1)
fit <- learn_weights(sim$x[train, ], sim$y[train], trees = 20,
                     iterations = 10, verbose = FALSE)
set.seed(2)
cur <- learn_curves(sim$x[train, ], sim$y[train], sim$x[-train, ],
                    sim$y[-train], score = fit, trees = 30, top_count = 8)
cur
head(as.data.frame(cur))

## the same through formulas, with training and test data frames
df <- data.frame(Class = sim$y, sim$x)
set.seed(2)
cur2 <- learn_curves(Class ~ ., data = df[train, ], test_data = df[-train, ],
                     score = fit, trees = 30, top_count = 8)
identical(cur$test_error, cur2$test_error)
}
\keyword{classif}
\keyword{tree}
