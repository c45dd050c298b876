\name{simulate_wide}
\alias{simulate_wide}
\title{Simulate Wide Classification Data}
\description{
  Generates a data set with many more variables than samples, of which a
  known few are informative: the default data for trying
  \code{\link{learn_weights}} out.
}
\usage{
simulate_wide(n = 100, p = 1000, informative = 10, classes = 2,
              effect = 1, seed = NULL)
}
\arguments{
  \item{n}{number of samples, at least 2.}
  \item{p}{number of variables, at least 1.}
  \item{informative}{number of informative variables, between 0 and
    \code{p}.}
  \item{classes}{number of classes, between 2 and \code{n}.}
  \item{effect}{the spread of the class means of an informative variable
    (see Details), a non-negative number.}
  \item{seed}{a whole number: the data are generated after
    \code{set.seed(seed)} and the caller's random number stream is left as
    it was.  \code{NULL} uses (and moves) the current stream.}
}
\details{
  The labels cycle through the classes (so class sizes differ by at most
  one) in a random order.  Every variable is standard normal; the
  informative ones, placed at random columns, get a class-dependent mean:
  the values equally spaced from \code{-effect} to \code{effect}, assigned
  to the classes in a random order per variable.  The same \code{seed}
  always gives the same data.
}
\value{
  A list with
  \item{x}{the \code{n} \eqn{\times}{x} \code{p} numeric matrix, columns
    named \code{V1} to \code{Vp}.}
  \item{y}{the labels, a factor with levels \code{class1}, \code{class2},
    \dots}
  \item{informative}{the names of the informative variables.}
  \item{informative_index}{their column numbers, increasing.}
}
\seealso{
  \code{\link{learn_weights}}.
}
\examples{
sim <- simulate_wide(n = 30, p = 200, informative = 5, seed = 42)
dim(sim$x)
table(sim$y)
sim$informative
identical(sim, simulate_wide(n = 30, p = 200, informative = 5, seed = 42))
}
\keyword{datagen}
