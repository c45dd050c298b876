\name{draw_variables}
\alias{draw_variables}
\title{Draw a Tree's Variable List from Weights}
\description{
  Draws \code{k} variables with replacement, each with the probability
  given by its weight: the variable list that the weight learning draws for
  every tree.
}
\usage{
draw_variables(weights, k)
}
\arguments{
  \item{weights}{a numeric vector of non-negative, finite weights, one per
    variable, optionally named.}
  \item{k}{the number of draws, a single non-negative whole number; a
    count whose draws need more memory than is available is refused.}
}
\details{
  The variables are sorted by decreasing weight (with R's \code{revsort},
  whose order of equal weights is fixed but not the index order) and each
  draw takes one uniform number \eqn{u} from R's generator and picks the
  first variable at which the running sum of the sorted weights reaches
  \eqn{u}.  Exactly one number is used per draw, so after
  \code{set.seed(s)} a call of \code{k} draws leaves \code{.Random.seed}
  where \code{runif(k)} would, and two calls in a row give different
  draws.

  Weights whose sum differs from 1 by more than \eqn{10^{-8}}{1e-8} are
  divided by their sum first; weights from \code{\link{project_simplex}} or
  \code{\link{learn_weights}} are used as they stand.

  The draw is done by the native routine \code{quill_draw_omega}, which
  calls \code{draw_omega} between \code{GetRNGstate()} and
  \code{PutRNGstate()}.  It can be called directly:
  \code{.C("quill_draw_omega", proba, varCount, omega, varsPerTree,
  cumProba, varOrder, PACKAGE = "quill")}; its \code{omega} holds 0-based
  indices.
}
\value{
  The drawn variables in the order of drawing, repeats possible: 1-based
  integer indices into \code{weights}, or the names of the drawn entries
  when \code{weights} has names.  An empty vector when \code{k} is 0 (no
  random number is then used).
}
\seealso{
  \code{\link{uniform_weights}}, \code{\link{learn_weights}}.
}
\examples{
set.seed(1)
draw_variables(c(0.125, 0.5, 0.375), 10)
draw_variables(c(a = 0.7, b = 0.2, c = 0.1), 5)

## the same stream position as runif(k)
set.seed(3); invisible(draw_variables(uniform_weights(5), 4)); a <- runif(1)
set.seed(3); invisible(runif(4)); b <- runif(1)
identical(a, b)
}
\keyword{distribution}
