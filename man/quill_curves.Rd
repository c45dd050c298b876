\name{quill_curves}
\alias{quill_curves}
\alias{print.quill_curves}
\alias{summary.quill_curves}
\alias{print.summary.quill_curves}
\alias{plot.quill_curves}
\alias{as.data.frame.quill_curves}
\title{Error Curves on a Fixed Ranking}
\description{
  The result of \code{\link{learn_curves}} (class \code{quill_curves})
  and its methods.
}
\usage{
\method{print}{quill_curves}(x, top = 10, ...)
\method{summary}{quill_curves}(object, ...)
\method{plot}{quill_curves}(x, ...)
\method{as.data.frame}{quill_curves}(x, row.names = NULL, optional = FALSE, ...)
}
\arguments{
  \item{x, object}{a \code{quill_curves} object.}
  \item{top}{how many of the best-ranked variables to show.}
  \item{row.names, optional}{as for \code{\link{as.data.frame}}
    (\code{optional} is not used).}
  \item{\dots}{for \code{plot}, graphical arguments passed on to
    \code{\link{matplot}}, where they replace the defaults (\code{main},
    \code{col}, \code{lty}, \code{ylim}, \dots; the legend follows
    \code{col}, \code{lty} and \code{lwd}); otherwise not used.}
}
\details{
  The object is a list; its elements are described under
  \code{\link{learn_curves}}.  \code{print} shows the sizes, what ranked
  the variables, the test error after the last tree and the lowest test
  error, each with its binomial standard error \eqn{\sqrt{e (1 - e) / n}}
  on the \eqn{n} test samples (for a class-weighted error \eqn{n} is the
  effective number \eqn{(\sum w)^2 / \sum w^2} of the samples' class
  weights \eqn{w}; the lowest error, a minimum over the trees, is
  optimistic), the training error (measured on the samples the trees grew
  on, so no estimate of the error), and the best variables with the
  values of the score as it was passed (a fit's own Gini score, for
  instance; a ranking given as names shows the ranks alone);
  \code{summary} adds the tree sizes and the test set's table of observed
  against predicted classes.  For the final forest of
  \code{\link{select_variables}}, whose test set is its training set,
  the views say so: \code{print} shows the training error alone and
  \code{plot} one curve, \dQuote{training samples}.  \code{print}
  says which variables the trees were grown on: lists drawn from the best
  \code{top_count} variables, or (when \code{vars_per_tree} is at least
  \code{top_count}) the same best \code{vars_per_tree} variables for every
  tree.  \code{plot} draws the test and the training error against the
  number of trees, with the legend where the curves are not and the title
  shrunk to fit the panel.
}
\value{
  \code{print} and \code{plot} return \code{x} invisibly.  \code{summary}
  returns an object of class \code{summary.quill_curves}.
  \code{as.data.frame} returns a data frame with a row per number of
  trees: \code{trees}, \code{test_error}, \code{train_error} and
  \code{nodes} (the node count of that tree).
}
\seealso{
  \code{\link{learn_curves}}, \code{\link{top_variables}},
  \code{\link[=predict.quill_curves]{predict}}.
}
\examples{
sim <- simulate_wide(n = 60, p = 40, informative = 4, seed = 3)
score <- abs(apply(sim$x[1:40, ], 2, function(v)
                   diff(tapply(v, sim$y[1:40], mean))))
set.seed(1)
cur <- learn_curves(sim$x[1:40, ], sim$y[1:40], sim$x[41:60, ],
                    sim$y[41:60], score = score, trees = 25, top_count = 6)
summary(cur)
plot(cur)
plot(cur, main = "Error curves", col = c("black", "red"), ylim = c(0, 0.6))
}
\keyword{classes}
\keyword{hplot}
