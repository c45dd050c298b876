\name{quill-package}
\alias{quill-package}
\alias{quill}
\docType{package}
\title{Learning Variable Weights with Small Gini Classification Trees}
\description{
  \pkg{quill} finds the variables that matter in wide classification data
  (many more variables than samples).  It grows many small Gini
  classification trees, each on a bootstrap sample and on a list of
  variables drawn from a weight vector; the out-of-bag error of every tree
  is spread as a gradient over the variables it was allowed to use, and the
  weights follow a stochastic gradient descent projected onto the
  probability simplex.  A second procedure measures how well a fixed
  ranking of the variables classifies held-out data, as test and training
  error curves over the number of trees.
}
\details{
  The main functions:
  \describe{
    \item{\code{\link{learn_weights}}}{learns the variable weights and
      returns a \code{\link[=quill_weights]{quill_weights}} object.}
    \item{\code{\link{learn_curves}}}{grows trees on the best variables of
      a ranking (for example learned weights) and returns the error curves
      as a \code{\link[=quill_curves]{quill_curves}} object.}
    \item{\code{\link[=predict.quill_curves]{predict}}}{classifies new
      samples with the stored trees.}
    \item{\code{\link{top_variables}}}{the best variables with their
      weight (or score) and rank; \code{head}, \code{print},
      \code{plot} and \code{as.data.frame} read the same ranking.}
    \item{\code{\link{simulate_wide}}}{generates wide data with a known set
      of informative variables, for trying the package out.}
    \item{\code{\link{uniform_weights}}, \code{\link{project_simplex}},
      \code{\link{draw_variables}}}{the operations on a weight vector that
      the learning procedure uses.}
  }
  The computations run in compiled code; every random number comes from
  R's generator, so \code{\link{set.seed}} before a call repeats it
  exactly, draw for draw.

  The native routines stay reachable through \code{\link{.C}} with
  \code{PACKAGE = "quill"} (\code{classAgregTree}, \code{classLearn},
  \code{proba_init}, \code{simplexe}, \code{draw_omega} and
  \code{quill_draw_omega}, which brackets its draws with R's random number
  state); the R functions check their input, lay it out for these routines
  and turn the results into R objects.

  Both learning functions take a matrix and labels or a formula and a
  data frame, following R's formula conventions.

  \code{vignette("quill", package = "quill")} walks through the whole
  workflow; \code{demo("quickstart", package = "quill")} runs it on larger
  data.
}
\examples{
sim <- simulate_wide(n = 40, p = 60, informative = 4, seed = 1)
set.seed(2)
fit <- learn_weights(sim$x, sim$y, trees = 20, iterations = 10,
                     verbose = FALSE)
fit
sim$informative
}
\keyword{package}
