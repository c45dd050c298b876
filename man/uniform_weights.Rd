\name{uniform_weights}
\alias{uniform_weights}
\title{Uniform Variable Weights}
\description{
  The starting point of the weight learning: every one of \code{n}
  variables gets weight \eqn{1/n}.
}
\usage{
uniform_weights(n)
}
\arguments{
  \item{n}{the number of variables, a single non-negative whole number;
    a count whose vector needs more memory than is available is
    refused.}
}
\details{
  \eqn{1/n} is computed once in double precision and stored in every
  entry, by the native routine \code{proba_init}.
}
\value{
  A numeric vector of length \code{n} (empty for \code{n = 0}).
}
\seealso{
  \code{\link{project_simplex}}, \code{\link{draw_variables}},
  \code{\link{learn_weights}}.
}
\examples{
uniform_weights(4)
sum(uniform_weights(7))
}
\keyword{manip}
