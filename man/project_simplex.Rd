\name{project_simplex}
\alias{project_simplex}
\title{Projection onto the Probability Simplex}
\description{
  Returns the point of the probability simplex (non-negative entries that
  sum to 1) nearest to \code{x} in Euclidean distance.
}
\usage{
project_simplex(x)
}
\arguments{
  \item{x}{a numeric vector without \code{NA}, \code{NaN} or \code{Inf}.}
}
\details{
  The projection is Michelot's finite algorithm, computed by the native
  routine \code{simplexe}: shift all entries by the same amount so that
  they sum to 1, set entries at or below zero to zero, spread the
  difference over the remaining positive entries, and repeat until no entry
  is negative.  The weight learning of \code{\link{learn_weights}} applies
  exactly this projection after every gradient step.
}
\value{
  A numeric vector of the length of \code{x}, with its names.
}
\seealso{
  \code{\link{uniform_weights}}, \code{\link{learn_weights}}.
}
\examples{
project_simplex(c(0.5, 0.5, 0.25, 0.25))  # 0.375 0.375 0.125 0.125
project_simplex(c(1.5, 0.25, -0.75))      # 1 0 0
project_simplex(c(a = 3, b = 1, c = 0, d = -2))
}
\keyword{manip}
