\name{top_variables}
\alias{top_variables}
\alias{top_variables.quill_weights}
\alias{top_variables.quill_curves}
\alias{top_variables.default}
\alias{head.quill_weights}
\alias{head.quill_curves}
\title{The Best Variables of a Fit}
\description{
  The \code{k} best-ranked variables of learned weights or of the score
  of error curves, as a data frame with their value and rank.
}
\usage{
top_variables(object, k = 10, ...)

\method{top_variables}{quill_weights}(object, k = 10, ...)
\method{top_variables}{quill_curves}(object, k = 10, ...)

\method{head}{quill_weights}(x, n = 6L, ...)
\method{head}{quill_curves}(x, n = 6L, ...)
}
\arguments{
  \item{object, x}{a \code{\link[=quill_weights]{quill_weights}} or
    \code{\link[=quill_curves]{quill_curves}} object.}
  \item{k}{how many variables, a non-negative whole number; more than
    there are gives all of them.}
  \item{n}{as for \code{\link{head}}: the number of variables, or, when
    negative, all but the last \code{-n}.}
  \item{\dots}{not used.}
}
\details{
  The variables come in the order of \code{object$ranking}: by the score
  that ranked them (the weights for \code{score = "weights"}), equal values in the order the native routines use
  (R's \code{revsort}), so that the top variables are the ones the
  stability check of \code{\link{learn_weights}} compared and the trees of
  \code{\link{learn_curves}} were grown on.  \code{print},
  \code{summary}, \code{plot} and \code{as.data.frame} show the same
  order.
}
\value{
  A data frame with a row per variable, best first: \code{variable},
  \code{weight} (for a fit ranked by its weights) or \code{score} (for
  the other scores, and for curves), and \code{rank}; for a fit, the
  same columns of \code{head(as.data.frame(fit), k)}.
}
\seealso{
  \code{\link{learn_weights}}, \code{\link{learn_curves}}.
}
\examples{
sim <- simulate_wide(n = 40, p = 50, informative = 4, seed = 1)
set.seed(10)
fit <- learn_weights(sim$x, sim$y, trees = 20, iterations = 10,
                     verbose = FALSE)
top_variables(fit, 5)
head(fit)
sim$informative
}
\keyword{manip}
