\name{quill_weights}
\alias{quill_weights}
\alias{print.quill_weights}
\alias{summary.quill_weights}
\alias{print.summary.quill_weights}
\alias{plot.quill_weights}
\alias{as.data.frame.quill_weights}
\title{Learned Variable Weights}
\description{
  The result of \code{\link{learn_weights}} (class \code{quill_weights})
  and its methods.
}
\usage{
\method{print}{quill_weights}(x, top = 10, ...)
\method{summary}{quill_weights}(object, top = NULL, ...)
\method{plot}{quill_weights}(x, top = 20, which = NULL, ...)
\method{as.data.frame}{quill_weights}(x, row.names = NULL, optional = FALSE, ...)
}
\arguments{
  \item{x, object}{a \code{quill_weights} object.}
  \item{top}{how many of the best variables to show; for \code{summary}
    by default the \code{check_size} of the run.}
  \item{which}{the plots to draw: 1 the top variables' scores as a bar
    chart (for the weights score the weights, with a dotted line at the
    uniform weight; for the error score the shrunk mean error of each
    variable's trees, shortest first), 2 the mean out-of-bag error per
    iteration (the dashed line marks an early stop).  By default both
    when more than one iteration ran, else plot 1 alone; plot 2 of a
    single iteration, one point, is refused.}
  \item{row.names, optional}{as for \code{\link{as.data.frame}}
    (\code{optional} is not used).}
  \item{\dots}{for \code{plot}, graphical arguments passed on to
    \code{\link{barplot}} and \code{\link{plot.default}}, where they
    replace the defaults (\code{main}, \code{xlab}, \code{col},
    \code{xlim}, \dots); otherwise not used.}
}
\details{
  The object is a list; its elements are described under
  \code{\link{learn_weights}}.  \code{print} shows the sizes, the
  iterations run and whether the run stopped early, the screen (if one
  ran), which score ranked, how many variables have a weight above 0
  (when the weights say anything: they ranked, or more than one iteration
  learned them), the out-of-bag error of the first and the last
  iteration and the best variables with their score (their weights for
  the weights score); \code{summary} adds the lowest error and the tree
  sizes.  Lines wider than the console wrap, and a table prints the
  columns that fit.  Both list the variables in the order of \code{ranking} (equal
  values as the run ranked them, see \code{\link{learn_weights}}), as do
  \code{plot}, \code{\link{top_variables}} and \code{head}.

  \code{plot} draws the panels of \code{which} one after another into the
  current device.  On a device that shows one plot at a time it puts two
  panels side by side and restores the layout afterwards; in a layout of
  the user's own (\code{par(mfrow = )}, \code{\link{layout}}) it fills the
  next cells and leaves the layout as it was.  Every bar is named, in
  letters sized to the bars the device leaves room for, and the left
  margin widens to fit the names while the bars are drawn; titles and
  axis labels shrink to fit their panel unless \code{cex.main} or
  \code{cex.lab} is given (\code{cex.names} sets the size of the names),
  and a legend goes to the corner where the panel drew the least.
}
\value{
  \code{print} and \code{plot} return \code{x} invisibly.  \code{summary}
  returns an object of class \code{summary.quill_weights}.
  \code{as.data.frame} returns a data frame with a row per variable,
  best first: \code{variable}, \code{weight}, \code{score} (the chosen
  score; the weight for the weights score), \code{rank}, and the columns
  of \code{statistics}: \code{listings}, \code{error_sum},
  \code{gini_sum} and \code{stage}.  The \code{weight} column is left
  out when another score ranked after a single iteration: its weights
  are one gradient step from uniform, mostly 0, and rank nothing
  (\code{weights} still holds them).
}
\seealso{
  \code{\link{learn_weights}}, \code{\link{top_variables}},
  \code{\link[=predict.quill_weights]{predict}}.
}
\examples{
sim <- simulate_wide(n = 40, p = 50, informative = 4, seed = 1)
set.seed(10)
fit <- learn_weights(sim$x, sim$y, trees = 20, iterations = 10,
                     verbose = FALSE)
print(fit, top = 5)
summary(fit)
head(as.data.frame(fit))
plot(fit, top = 10)
plot(fit, which = 1, main = "Best variables", col = "grey70")
}
\keyword{classes}
\keyword{hplot}
