\name{select_variables}
\alias{select_variables}
\alias{select_variables.default}
\alias{select_variables.formula}
\title{Select Variables by Repeated Cross-Validation}
\description{
  Chooses how many variables a forest needs and which ones: repeated
  stratified K-fold cross-validation of \code{\link{learn_weights}}
  followed by \code{\link{learn_curves}} on the held-out samples, over a
  grid of top counts, with shadow variables (permuted copies of the
  columns) ranked in the same runs.  Returns the cross-validated error for
  every count beside the error of guessing, every variable's decision
  (selected, tentative or rejected) with a p-value and an estimated
  false-selection rate, its
  selection frequency across the folds, the selected variables, and a
  ranking and a forest fitted on all samples.  The folds run as futures, so the same call runs sequentially,
  on local worker processes, on several machines or on a scheduler,
  depending only on the \pkg{future} plan.
}
\usage{
select_variables(x, ...)

\method{select_variables}{default}(x, y, ..., folds = 5, repeats = 3,
                 top_counts = NULL, rule = c("one_se", "min"),
                 min_frequency = 0.5, shadows = NULL, alpha = NULL,
                 adjust = "BH", confirm = TRUE, curve_settings = list(),
                 keep_forest = TRUE, verbose = TRUE)

\method{select_variables}{formula}(formula, data, ...)
}
\arguments{
  \item{x, y}{the data and the class labels, as for
    \code{\link{learn_weights}}, missing cells included: every fold's
    runs, the shadows (each permuted with its missing cells), the
    confirmation and the final forest take them as its trees do
    (\code{\link{learn_weights}}, Details, \emph{Missing values}).  A
    variable that takes a single value, or none, in a fold's training part
    is left out of that fold's ranking, which then ranks it last.  Factor
    columns are coded in every fold from the labels of its training part
    alone, so that the held-out samples' labels never order their levels;
    the shadows of a factor are factors coded alike.  Data read where they
    are (an FBM, a file-backed \code{big.matrix}, a sparse matrix) travel
    to the workers as the description of their file or as their stored
    cells, and every fold reads its rows as the screen reads the columns;
    a \code{big.matrix} in memory is refused under a plan whose workers
    run in other processes (forked workers share it).}
  \item{formula, data}{a formula \code{labels ~ variables} and the data
    frame holding them, read as \code{\link{learn_weights}} reads them
    (\code{subset} and \code{na.action} are not taken: give the rows
    to use; missing cells are kept, as \code{learn_weights} keeps them by
    default).  The result keeps the formula's design, so that
    \code{predict} reads new data frames the same way.}
  \item{\dots}{settings of \code{\link{learn_weights}} (\code{score},
    \code{trees}, \code{iterations}, \code{vars_per_tree},
    \code{check_period}, \code{check_size}, \dots), used for every fold
    and for the ranking on all samples, named in full; for the formula
    method also the settings of the default method.  Those not given take
    \code{learn_weights}'s defaults, worked out on each fold's training
    part.  \code{threads} is not among them: the threads follow the plan
    (see Details).  The weights are learned silently; progress is
    reported through \pkg{progressr}.}
  \item{folds}{the number of folds K, from 2 to the number of samples of
    the smallest class (every fold holds a sample of every class); a class
    of a single sample is refused.  Default 5.}
  \item{repeats}{how many times the cross-validation is repeated, each
    time on new folds.  Default 3.}
  \item{top_counts}{the grid: the numbers of best-ranked variables whose
    held-out error is measured, whole numbers from 1 to \code{ncol(x)}
    (sorted, duplicates dropped).  Default \code{NULL}: 1 to 8, 10, 12,
    15, 20, 25, 30, 40, 50, 70, 100, 150, 200, cut at \code{ncol(x)},
    which is added when smaller than 200.}
  \item{rule}{which count decides the selection: \code{"one_se"} (the
    default), the smallest count whose mean error lies within one standard
    error of the lowest; or \code{"min"}, the count with the lowest mean
    error.  Both counts are reported either way.}
  \item{min_frequency}{with \code{shadows = 0}: the share of the folds,
    above 0 and at most 1, in which a variable must be among the best
    \emph{chosen count} variables to be selected.  Default 0.5.  Given
    while the shadows decide, it is not used, and a warning says so.}
  \item{shadows}{the number of shadow variables, from 0 to
    \code{ncol(x)}: permuted copies of that many columns (all of them, or
    a random subset), each permuted once and ranked in every fold; 0
    turns them off, and the selection then goes by \code{min_frequency}.
    Default \code{NULL}: every column up to 2,000 columns, a random 2,000
    beyond.}
  \item{alpha}{the level, above 0 and at most 1, below which a
    variable's adjusted p-value makes it a candidate (with \code{adjust =
    "BH"}, the estimated share of false candidates among the candidates).
    Default \code{NULL}: 0.2 when the candidates are confirmed, else
    0.05.}
  \item{adjust}{how the p-values are adjusted over the variables, one of
    \code{\link[stats]{p.adjust.methods}}.  Default \code{"BH"}, Benjamini
    and Hochberg's, whose adjusted value estimates the share of false
    selections among the variables at least as strong.}
  \item{confirm}{confirm the candidates among permuted copies of
    themselves on all samples (see Details); \code{FALSE} selects every
    candidate.  Default \code{TRUE}.}
  \item{curve_settings}{a named list of settings of
    \code{\link{learn_curves}} for the held-out errors and the final
    forest, such as \code{trees}, \code{vars_per_tree},
    \code{class_prior} or \code{class_weighted}.  \code{top_count},
    \code{score}, \code{keep_forest}, \code{threads} and the data are set
    by \code{select_variables}; a fixed \code{vars_per_tree} is capped at
    each top count.  Default \code{list()}: \code{learn_curves}'s
    defaults.}
  \item{keep_forest}{grow the final forest on all samples and the selected
    variables and keep it, for \code{\link[=predict.quill_selection]{predict}}.
    Default \code{TRUE}.}
  \item{verbose}{report progress and the message that says why nothing
    was selected.  Default \code{TRUE}.}
}
\details{
  \emph{The procedure.}  For every repeat the samples are dealt into
  \code{folds} stratified folds: within each class they are shuffled,
  then the classes are laid end to end and dealt to the folds in turn, so
  each fold gets every class's share to within one sample.  For every
  fold, \code{\link{learn_weights}} runs on the other folds' samples, and
  for every count \eqn{k} of the grid \code{\link{learn_curves}} grows a
  forest on the training part, restricted to the \eqn{k} best variables of
  that ranking, and records the error of the whole forest on the held-out
  fold.  The cross-validated error of a count is the mean of its
  \code{folds * repeats} fold errors; its standard error is their standard
  deviation over the square root of their number.  The count with the
  lowest mean error is reported (the smallest on ties), and so is the
  smallest count within one standard error of it.

  \emph{Shadows and the decision.}  Before any fold runs, \code{shadows}
  columns (all, or drawn at random) are copied and each copy is permuted
  once over all samples.  In every fold \code{\link{learn_weights}} ranks
  the real variables and the shadows' training rows together (by the
  score it ranks by), and the shadows leave the ranking before the curves
  are fitted.  Unless \code{zoom_size} is given, the zoom after the screen
  holds as many more columns as there are shadows, so that the shadows do
  not crowd real variables out of it.  A variable \emph{hits} a fold when
  it ranks above every shadow there (ranked by the learned weights, above
  every shadow's weight: a tie is no hit); a shadow hits a fold when it
  ranks above every other shadow.

  The folds share most of their samples, so a variable without signal
  that follows the labels by chance in these samples does so in most
  folds, and hits in many folds or in none.  A shadow permuted once does
  the same: the shadows' hits are the null of the real variables' hits.
  (A shadow permuted anew in every fold would hit about as rarely as the
  independent folds' \eqn{1 / (S + 1)} suggests, and be no null for a
  real variable.)  The shadows' hit counts are fitted by a beta-binomial
  distribution over the \code{folds * repeats} folds (by maximum
  likelihood, with one more shadow of one hit, so that no count of hits
  is impossible); a variable's p-value is the fitted chance of at least
  its hits, which reaches below the coarse \eqn{1 / (S + 1)} of the
  shadows' own shares.  The p-values are adjusted over the variables by
  \code{adjust}.  \emph{Candidates}: adjusted p-value below
  \code{alpha}; \emph{rejected}: no hit at all; \emph{tentative}: the
  rest, and the candidates the confirmation leaves out.  With few
  shadows and few folds the p-values cannot be small: the shadow strongest
  by chance is the best shadow in most folds, so a hit in every fold is
  about \eqn{1 / (S + 1)} likely without signal.

  \emph{The confirmation.}  In the folds a variable competes with
  whatever the trees hold, mostly columns without signal, so a variable
  without signal that follows the labels by chance in these samples beats
  the shadows there as a real signal does.  With \code{confirm = TRUE},
  ten permuted copies of every candidate (fewer beyond 200 candidates, at
  most 2,000 copies), each permuted once over all samples, join the
  candidates in one \code{\link{learn_weights}} run on all samples by the
  Gini score, without a screen, half of these columns (at most 200) per
  tree.  There a candidate competes with the other candidates in the same
  trees; one whose splits add nothing once the stronger candidates have
  split the samples scores no better than the copies, which carry no
  signal.  A candidate that scores above every copy is \emph{selected}.
  The stronger candidates also make redundant a candidate that measures
  what one of them measures (neighbouring bands of a spectrum, genes
  expressed together), which a forest still gains from; such a candidate
  is correlated with a confirmed one within the classes (the columns
  centred on their class means; on missing cells, the means and each
  correlation take the samples present), while a variable of chance association
  is independent of the signals there.  A candidate below the copies whose
  within-class correlation with a candidate above them reaches 0.3 in
  absolute value stands in for it and is selected too; the other
  candidates are tentative.  Of the \code{learn_weights} settings in
  \code{...} this run keeps \code{rng}, \code{class_weighted},
  \code{class_prior} and \code{node_capacity}.  The confirmation does not change the
  candidates' p-values: the q-value is the confidence of the first stage,
  and the confirmation's score (\code{confirm_score}, with the best
  copy's score in \code{confirmation}) says by how much a candidate beat
  its copies.

  \emph{How the defaults were chosen.}  The shadows, their beta-binomial
  null, Benjamini and Hochberg's adjustment, the level and the
  confirmation are the choice of the selection benchmark of the package
  (designs of 1,000 and 5,000 variables with 20 informative ones and data
  without signal, 15 seeds each, against Boruta at its defaults on the
  same data, and the held-out error of a forest on the selection of real
  sets): the confirmation at 0.2 took as many informative variables as
  the level 0.05 without it, and fewer others.  The figures are in
  \file{bench/results/selection-results.md} of the package sources; the
  defaults of the weights in \file{bench/DEFAULTS.md}.

  On data
  without signal a variable that happens to follow the labels can still
  beat the shadows in many folds.  What guards such data is the held-out
  error: unless the
  chosen count's cross-validated error lies two standard errors below the
  error \eqn{g} of predicting the most frequent class, nothing is selected
  and a message says so.  The standard error is the larger of the folds'
  and a guess's binomial one on the \eqn{n} samples, \eqn{\sqrt{g (1 - g)
  / n}}{sqrt(g (1 - g) / n)}: the folds reuse the same samples, so their
  spread understates the chance variation of an error measured on them,
  and the chosen count is the luckiest of the grid.  On balanced two-class
  data the error must so be below 0.4 with 100 samples, below 0.43 with
  200.

  \emph{The frequency.}  In every fold the best \emph{chosen count}
  variables (the count of \code{rule}) count as chosen there.  A
  variable's selection frequency is the share of the folds in which it was
  chosen: the support of the decision, and with \code{shadows = 0} the
  selection itself (the variables chosen in at least
  \code{min_frequency} of the folds, ordered by frequency).  A variable
  picked at random would be chosen in about \emph{chosen count /
  ncol(x)} of the folds, which \code{print} shows.  When the rule takes
  the grid's largest count, a warning says so.

  \emph{On all samples.}  \code{\link{learn_weights}} runs once more on all
  samples (the \code{ranking} of the result), and, with \code{keep_forest =
  TRUE}, \code{\link{learn_curves}} grows the final forest on all samples
  and the selected variables.  \code{learn_curves} needs a test set: the
  training samples stand in for it, so the forest's test error is no
  estimate of the error; \code{cv_error} is.  The cross-validated error
  estimates the error of the whole procedure (weights, then a forest on
  the chosen count of best variables), not of the forest on exactly the
  selected variables.

  \emph{Random numbers and reproducibility.}  The folds, and then the
  shadows, are drawn from R's generator in the calling process.  Every task (one per repeat and
  fold, and one for the ranking on all samples) then runs on its own
  L'Ecuyer-CMRG stream made from R's generator
  (\code{future.apply::future_lapply(..., future.seed = TRUE)}); the final
  forest draws from R's generator again, in the calling process.  So
  \code{set.seed(s)} before a call gives the same result for every future
  plan and every number of workers, and leaves the generator in the same
  state.

  \emph{Running on several cores or machines.}  The tasks are independent
  and are dispatched as futures: the \pkg{future} plan set by the caller
  decides where they run, and the call does not change.
  \preformatted{
future::plan(future::sequential)                       # the default
future::plan(future::multisession, workers = 4)        # local processes
future::plan(future::cluster,
             workers = c("host1", "host2"))            # other machines
future::plan(future.batchtools::batchtools_slurm,
             workers = 20)                             # a scheduler
}
  The tasks go out in one chunk per worker (\code{future::nbrOfWorkers()}
  chunks).  Worker machines need \pkg{quill} installed.  On a scheduler
  every chunk is a job of its own, so \code{workers} there sets the number
  of jobs.

  \emph{Threads.}  Every task gives \code{\link{learn_weights}} and
  \code{\link{learn_curves}} \eqn{\max(1, \lfloor C / W
  \rfloor)}{max(1, floor(C / W))} threads (which do not change the
  results; with \code{rng = "sequential"} they run on one), with \eqn{C} the cores of the
  calling machine (\code{parallelly::availableCores()}) and \eqn{W} the
  number of workers (\code{future::nbrOfWorkers()}), so that workers times
  threads never exceeds the cores; a plan with no bound on its workers
  gets 1 thread per task.  With \code{plan(sequential)} the one task
  running at a time gets every core.  When the workers run on other
  machines the rule does not know their cores: set
  \code{options(quill.threads = n)} in the calling session to give every
  task \code{n} threads.  The confirmation runs in the calling session
  after every task, on as many threads as the tasks ran on together (at
  most \eqn{C}).

  \emph{Data and memory.}  The data and the shadows (\eqn{8 n S} bytes
  more) travel once per call and per chunk,
  in the environment of the function the tasks run, and a task carries
  only the row numbers of its fold; what comes back per fold is small (the
  fold's best \code{max(top_counts)} variables and its errors).  A worker
  holds one copy of \code{x} (\eqn{8 n p} bytes for \eqn{n} samples and
  \eqn{p} variables) and, while a task runs, its training part and the
  work space of \code{\link{learn_weights}}.  Measured with 200 samples
  and 60,000 variables (\code{x} of 92 MB) and 5 folds, a worker's peak
  resident memory was R's own, plus its copy of \code{x}, plus about 1.2
  times the size of \code{x}.  For workers on the same machine, plan for
  the caller's copy plus that much per worker (forked workers of
  \code{plan(multicore)} share the caller's copy of \code{x} until they
  write to it).  A plan that limits the size of what it exports (option
  \code{future.globals.maxSize} set before \code{plan()}, or the
  \code{maxSizeOfObjects} argument of the plan) must allow the data.
  Before any task runs, the call adds up what it will take on this
  machine (the shadows; the tasks that run at once, each with its fold's
  copy of the data and its run of \code{\link{learn_weights}}; the
  copies of \code{x} and the shadows that the workers of a multisession
  or callr plan receive; the results; the final forest) and refuses when
  that exceeds the memory available, as \code{\link{learn_weights}}
  does, naming what to lower; the confirmation is counted once its
  candidates are known.  The workers of other plans (a cluster,
  batchtools) may run elsewhere, and their memory is not counted.

  \emph{Progress.}  Each finished task signals a step through
  \pkg{progressr}, from any worker.  Progress is shown when the call is
  wrapped in \code{progressr::with_progress()}, or for every call after
  \code{progressr::handlers(global = TRUE)}.

  An interrupt (Ctrl-C) during a sequential run stops it and leaves the
  session as it was before the call, apart from the generator's state.
}
\value{
  An object of class \code{\link[=quill_selection]{quill_selection}}: a
  list with
  \item{cv_error}{a data frame with a row per count of the grid:
    \code{top_count}, the mean held-out \code{error}, its \code{sd} over
    the folds and its standard error \code{se}.}
  \item{fold_error}{the held-out error of every fold (rows
    \code{r1.f1}, \code{r1.f2}, \dots: repeat and fold) at every count
    (columns).}
  \item{top_count}{the two counts: \code{min} (lowest mean error) and
    \code{one_se} (smallest within one standard error of it).}
  \item{rule}{the rule whose count decided the frequencies.}
  \item{no_information}{a list: \code{error}, the error of predicting
    the most frequent class; \code{chosen_error} and \code{chosen_se},
    the cross-validated error of the rule's count and its standard error;
    \code{margin}, twice the standard error used (see Details);
    \code{below}, whether that error lies more than \code{margin} below
    the first (if not, nothing is selected).}
  \item{frequency}{every variable's selection frequency, named, in
    decreasing order (equal frequencies in the order of \code{ranking}).}
  \item{decision}{with shadows, a data frame with a row per variable (in
    column order): \code{variable}, \code{hits} (folds in which it beat
    every shadow), \code{hit_share}, \code{p_value} (under the null fitted
    to the shadows' hits), \code{q_value} (the p-value adjusted by
    \code{adjust}; with \code{"BH"} the estimated share of false
    selections among the variables at least as strong), the
    \code{decision} (a factor: selected, tentative, rejected) and
    \code{confirm_score} (a candidate's Gini score among its copies) and
    \code{confirm_link} (for a candidate below the copies, its largest
    within-class correlation with a candidate above them), both \code{NA}
    for the other variables and without the confirmation;
    \code{NULL} with \code{shadows = 0}.}
  \item{shadow_hits}{with shadows, the hits of every shadow (folds in
    which it beat every other shadow), the data of the null; \code{NULL}
    with \code{shadows = 0}.}
  \item{confirmation}{a list: \code{score} (every candidate's Gini
    score), \code{best_copy} (the best score of a copy, which a candidate
    must exceed), \code{copies} (their number), \code{link} (as
    \code{confirm_link}) and \code{confirmed} (whether each candidate is
    selected); \code{NULL} when no
    confirmation ran (\code{confirm = FALSE}, no shadows, no candidate,
    or an error no better than guessing).}
  \item{selected}{the names of the selected variables, possibly none:
    with shadows the variables decided selected, by decreasing hits (equal
    hits by frequency), else by decreasing frequency.}
  \item{ranking}{the variable names, best first, in the order of the
    score that ranked them on all samples (the \code{ranking} of
    \code{weights}: by decreasing Gini or error score, or by decreasing
    weight for \code{score = "weights"}).}
  \item{weights}{the \code{\link[=quill_weights]{quill_weights}} object
    learned on all samples.}
  \item{forest}{the \code{\link[=quill_curves]{quill_curves}} object of
    the final forest, grown on all samples and the selected variables, or
    \code{NULL} with \code{keep_forest = FALSE}.  Its test set is its
    training set (\code{test_is_training} is \code{TRUE}), so its views
    show the error on the samples it grew on, as such: no estimate of the
    error, which \code{cv_error} is.}
  \item{fold_ranking}{a character matrix: the best
    \code{max(top_counts)} variables of every fold (columns as the rows of
    \code{fold_error}), from which the frequencies for another count or
    threshold can be worked out.}
  \item{folds}{a samples \eqn{\times}{x} repeats matrix of fold numbers.}
  \item{classes, dims, settings, call}{the class names, the numbers of
    samples and variables, the settings used (defaults filled in, with the
    \code{weights} and \code{curves} settings passed through) and the
    matched call.}
}
\seealso{
  \code{\link{quill_selection}} for the methods, \code{\link{learn_weights}},
  \code{\link{learn_curves}}, \code{\link{simulate_wide}};
  \code{vignette("quill")}.
}
\examples{
sim <- simulate_wide(n = 60, p = 100, informative = 5, effect = 1.2,
                     seed = 3)
set.seed(3)
sel <- select_variables(sim$x, sim$y, trees = 200, iterations = 40,
                        vars_per_tree = 2, check_period = 0,
                        folds = 3, repeats = 4,
                        curve_settings = list(trees = 50))
sel
sim$informative
head(as.data.frame(sel))
## the final forest classifies new samples (here the first five again)
predict(sel, sim$x[1:5, ], type = "prob")

\donttest{
## the same call on two local worker processes gives the same result
future::plan(future::multisession, workers = 2)
set.seed(3)
sel2 <- select_variables(sim$x, sim$y, trees = 200, iterations = 40,
                         vars_per_tree = 2, check_period = 0,
                         folds = 3, repeats = 4,
                         curve_settings = list(trees = 50))
identical(sel, sel2)
future::plan(future::sequential)
}
}
\keyword{classif}
\keyword{tree}
