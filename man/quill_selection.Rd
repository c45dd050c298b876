\name{quill_selection}
\alias{quill_selection}
\alias{print.quill_selection}
\alias{summary.quill_selection}
\alias{print.summary.quill_selection}
\alias{plot.quill_selection}
\alias{as.data.frame.quill_selection}
\alias{predict.quill_selection}
\alias{head.quill_selection}
\alias{top_variables.quill_selection}
\title{Variables Selected by Cross-Validation}
\description{
  The result of \code{\link{select_variables}} (class
  \code{quill_selection}) and its methods.
}
\usage{
\method{print}{quill_selection}(x, top = 10, ...)
\method{summary}{quill_selection}(object, ...)
\method{plot}{quill_selection}(x, top = 20, which = 1:2, ...)
\method{as.data.frame}{quill_selection}(x, row.names = NULL, optional = FALSE, ...)
\method{predict}{quill_selection}(object, newdata,
        type = c("class", "votes", "prob"), ...)
\method{head}{quill_selection}(x, n = 6L, ...)
\method{top_variables}{quill_selection}(object, k = 10, ...)
}
\arguments{
  \item{x, object}{a \code{quill_selection} object.}
  \item{top}{how many variables to show: the first selected ones for
    \code{print}, the strongest ones for \code{plot}.}
  \item{which}{the plots to draw: 1, the cross-validated error against
    the top count; 2, the evidence and decisions of the strongest
    variables.}
  \item{n, k}{how many rows of the variable table to return; a negative
    \code{n} leaves out the last \code{-n}, as for vectors.}
  \item{row.names, optional}{as for \code{\link{as.data.frame}}
    (\code{optional} is not used).}
  \item{newdata}{a matrix or data frame of samples to classify, holding
    at least the selected variables: matched by name when it has column
    names, else by position, with as many columns as the data of the
    selection had.}
  \item{type}{what to predict, passed on to the \code{predict} method of
    the final forest (\code{\link[=quill_curves]{quill_curves}}): the
    forest's class, its votes, or the share of the votes per class.}
  \item{\dots}{for \code{plot}, passed on to the plotting functions; for
    \code{predict}, to the final forest's \code{predict} method;
    otherwise not used.}
}
\details{
  The object is a list; its elements are described under
  \code{\link{select_variables}}.

  \code{print} shows the sizes, the two counts with their errors, the
  error of guessing the most frequent class and whether the chosen
  count's error lies clearly below it, the rule, the shadows and the
  resolution of the test, how many candidates there were and how many of
  them were confirmed, stood in or stayed tentative, the selected set
  with its number of groups, estimated false share and stability, the
  predictive set with its cross-validated error and stability (or why
  nothing was selected), and the selected variables with their columns of
  the variable table; with nothing selected, the candidates instead.
  \code{summary} adds the whole table of cross-validated errors (marking
  the two counts), that of the predictive set's leaders and the final
  forest's error on the samples it grew on.  Lines wider than the
  console wrap; a table prints the variable and as many of the other
  columns as fit the console's width (the decision, \code{role},
  \code{group}, \code{q_value}, \code{predictive}, \code{stability}
  and \code{rank} first) and names the ones it leaves to
  \code{as.data.frame}.

  \code{plot} draws the mean cross-validated error against the number of
  variables (log scale, whole-number ticks) with bars of one standard
  error, a dashed line at the count of the lowest error, a dotted one at
  the one-standard-error count and a dot-dashed one at the error of
  guessing the most frequent class; and, for the \code{top} strongest
  variables, their evidence (\eqn{-\log_{10}}{-log10} of the p-value,
  with a dashed line at the resolution of the test), shaded by what
  became of each: confirmed, stand-in, selected (without the
  confirmation), tentative or rejected (with \code{shadows = 0}: the
  selection frequencies, the selected ones dark, with a dashed line at
  \code{min_frequency}).  Legends name the lines and the shades drawn and
  go where the panel drew the least; every bar is named, in letters sized
  to the device, and titles shrink to fit their panel (as for
  \code{\link[=plot.quill_weights]{plot}} of \code{quill_weights}).  In
  a layout of the user's own the two panels fill its next cells.

  Every method reads the same variable table, so they agree: a variable
  is selected in \code{selected}, in the table and in the plot, or in none
  of them.

  \code{head} and \code{top_variables} return the first rows of the
  table \code{as.data.frame} returns.

  \code{predict} cuts \code{newdata} to the selected variables and hands
  it to the \code{predict} method of the final forest; the object must
  have been made with \code{keep_forest = TRUE}.
}
\value{
  \code{print} and \code{plot} return \code{x} invisibly.  \code{summary}
  returns an object of class \code{summary.quill_selection}.
  \code{as.data.frame} returns a data frame with a row per variable:
  \code{variable}; with shadows \code{decision}, \code{role},
  \code{group}, \code{statistic}, \code{p_value}, \code{q_value} and,
  when the confirmation ran, \code{confirm_score} and
  \code{confirm_link} (see \code{\link{select_variables}}, value
  \code{decision}); \code{selected} and \code{predictive} (logical: in
  the selected set, in the predictive set), \code{stability} (the share
  of the folds whose best \code{length(selected)} variables hold it),
  \code{frequency}, \code{score} (or \code{weight}, when the weights
  ranked) and \code{rank} (on all samples).  With shadows the rows go by
  increasing p-value (then decreasing statistic), else by decreasing
  frequency (equal values in the order of the frequency).  \code{predict}
  returns what the final
  forest's \code{predict} method returns for \code{type}.
}
\seealso{
  \code{\link{select_variables}}.
}
\examples{
op <- options(quill.threads = 1)
sim <- simulate_wide(n = 60, p = 100, informative = 5, effect = 1.2,
                     seed = 3)
set.seed(3)
sel <- select_variables(sim$x, sim$y, trees = 100, iterations = 30,
                        vars_per_tree = 2, check_period = 0,
                        folds = 3, repeats = 2,
                        curve_settings = list(trees = 40),
                        keep_forest = FALSE)
summary(sel)
plot(sel, top = 10)
df <- as.data.frame(sel)
df[df$selected, ]
options(op)
}
\keyword{classes}
\keyword{hplot}
