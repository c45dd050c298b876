\name{predict.quill}
\alias{predict.quill_curves}
\alias{predict.quill_weights}
\title{Classify New Samples with Stored Trees}
\description{
  Classifies new samples, without labels, with the trees that a
  \code{\link{learn_curves}} or \code{\link{learn_weights}} fit keeps.
}
\usage{
\method{predict}{quill_curves}(object, newdata,
        type = c("class", "votes", "prob"), ...)
\method{predict}{quill_weights}(object, newdata,
        type = c("class", "votes", "prob"), ...)
}
\arguments{
  \item{object}{a \code{\link[=quill_curves]{quill_curves}} or
    \code{\link[=quill_weights]{quill_weights}} object.}
  \item{newdata}{the samples: a numeric matrix or data frame with a row per
    sample, whose columns are read by name.  Only the columns of the
    variables the trees split on are read, checked and required: others
    may be missing, hold \code{NA} or be of any type.  Without column
    names it must have the fit's variables in their order.  One sample may
    be a vector (\code{x[i, ]}).  For a fit of the formula methods, a data
    frame is coded with the fit's design (factor levels, transformations),
    and needs only the variables of the formula's terms that the trees
    read.  A variable that was a factor in the training data must be a
    factor or character column, read by label with the fit's codes (a
    level the training data lack as \code{\link{learn_weights}}, Details,
    \emph{Factors}, says), and a numeric variable must be numeric.
    Missing cells (\code{NA}, \code{NaN}) are taken: a sample that misses
    the variable of a split goes the way the split records (\code{missing}
    in the tree table); \code{Inf} and \code{-Inf} are refused in the
    columns the trees read.  An integer or logical matrix, an FBM, a
    \code{big.matrix} or a sparse matrix (see \code{\link{learn_weights}})
    is read where it is: only the columns the trees split on are read into
    memory.  For \code{quill_curves}, \code{newdata} may be left out (and
    then no argument but \code{type}
    given): the result is then the one the call computed for its own test
    set.}
  \item{type}{\code{"class"} for the class of every sample,
    \code{"votes"} for the number of trees that vote for each class,
    \code{"prob"} for the vote shares (votes over trees).}
  \item{\dots}{not used: any argument given here is refused, so that a
    misnamed \code{newdata} (\code{data = }, \code{new_data = }) is an
    error rather than a silent answer for the stored test set.}
}
\details{
  Every sample goes down every tree: to the left child when its value of
  the node's variable is at most the split value, else to the right one,
  and to the side in the node's \code{missing} column when the value is
  missing, until a terminal node, whose class is the tree's vote.  The
  side is the one the training samples without a value took (see
  \code{\link{learn_weights}}, \emph{Missing values}), so a missing cell
  is neither imputed nor refused, and \code{predict} on the fit's own
  training or test samples repeats the votes the run counted.  The class is the
  one with the largest vote share divided by its vote divisor
  (\code{settings$vote_divisor} for curves, 1 for weights).

  \emph{Ties.}  A curves fit broke the vote ties of its test set with
  draws of a random stream that it keeps (\code{vote_key}); \code{predict}
  breaks the ties of \code{newdata} with the same draws, sample after
  sample, so \code{predict(object, xtest)} on the fit's own test set gives
  \code{object$test_class} exactly, and a given \code{newdata} always the
  same classes.  A fit made with \code{rng = "sequential"} drew those
  numbers from R's generator, which cannot be repeated: its ties, and
  those of weights, go to the first tied class in the order of the levels,
  and for curves a warning says how many samples were tied.

  \emph{Which trees.}  For curves, the forest kept by
  \code{learn_curves(..., keep_forest = TRUE)} in \code{object$forest};
  a fit of one tree needs no more than its \code{last_tree}, and any other
  fit is refused with a message.  For weights, the trees of the last
  iteration (\code{object$trees}): that needs \code{keep_all_trees = TRUE}
  unless the iteration had one tree; a fit that kept only its last tree
  of many is refused rather than answered with one small tree.  Those
  trees grew on bootstrap samples and few variables each, to weigh
  variables; the curves' forest is the one meant to classify.
}
\value{
  For \code{"class"}, a factor with the levels of the classes, named by
  the row names of \code{newdata}; otherwise a samples
  \eqn{\times}{x} classes matrix.
}
\seealso{
  \code{\link{learn_curves}}, \code{\link{learn_weights}}.
}
\examples{
sim <- simulate_wide(n = 60, p = 30, informative = 4, effect = 2, seed = 5)
train <- 1:40
set.seed(1)
cur <- learn_curves(sim$x[train, ], sim$y[train], sim$x[-train, ],
                    sim$y[-train], score = 30:1, trees = 1, top_count = 30,
                    vars_per_tree = 5)
predict(cur, sim$x[-train, ][1:5, ])
identical(predict(cur, sim$x[-train, ], type = "votes"), cur$test_votes)

set.seed(2)
fit <- learn_weights(sim$x[train, ], sim$y[train], trees = 15,
                     iterations = 5, keep_all_trees = TRUE, verbose = FALSE)
head(predict(fit, sim$x[-train, ], type = "prob"))
}
\keyword{classif}
