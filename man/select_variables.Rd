\name{select_variables}
\alias{select_variables}
\alias{select_variables.default}
\alias{select_variables.formula}
\title{Select Variables by Repeated Cross-Validation}
\description{
  Finds the variables with evidence of a link to the classes, and a small
  set of them that predicts as well: shadow variables (permuted copies of
  the columns, ten per variable by default) ranked with the real ones in
  \code{\link{learn_weights}} runs on all samples give every variable a
  p-value and a q-value; the candidates are confirmed among permuted
  copies of themselves and grouped (a variable that measures what a
  confirmed one measures stands in for it); repeated stratified K-fold
  cross-validation of \code{\link{learn_weights}} followed by
  \code{\link{learn_curves}} on the held-out samples, over a grid of top
  counts, says whether the variables predict at all, how stable the
  selection is, and how many of the group leaders a forest needs.  Returns
  the selected (all-relevant) set with its estimated false share, the
  predictive set with its cross-validated error, every variable's
  decision, role, group and evidence, the stability of both sets, and a
  ranking and a forest fitted on all samples.  The folds run as futures,
  so the same call runs sequentially, on local worker processes, on
  several machines or on a scheduler, depending only on the \pkg{future}
  plan.
}
\usage{
select_variables(x, ...)

\method{select_variables}{default}(x, y, ..., folds = 5, repeats = 3,
                 top_counts = NULL, rule = c("one_se", "min"),
                 min_frequency = 0.5, shadows = NULL, runs = 5,
                 alpha = 0.1, adjust = "BH", confirm = TRUE,
                 curve_settings = list(),
                 keep_forest = TRUE, verbose = TRUE)

\method{select_variables}{formula}(formula, data, ...)
}
\arguments{
  \item{x, y}{the data and the class labels, as for
    \code{\link{learn_weights}}, missing cells included: the shadows
    (each permuted with its missing cells) and the runs with them, every
    fold's runs, the confirmation and the final forest take them as its
    trees do
    (\code{\link{learn_weights}}, Details, \emph{Missing values}).  A
    variable that takes a single value, or none, in a fold's training part
    is left out of that fold's ranking, which then ranks it last.  Factor
    columns are coded in every fold from the labels of its training part
    alone, so that the held-out samples' labels never order their levels;
    the shadows and the confirmation's copies of a factor are factors,
    coded with it on all samples.  Data read where they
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
  \item{shadows}{the number of shadow variables: permuted copies of the
    columns, each permuted once over all samples (fewer than
    \code{ncol(x)}: of that many columns drawn at random; more: of every
    column in turn, as often as it takes); 0 turns them off, and the
    selection then goes by \code{min_frequency}.  Default \code{NULL}: ten
    per variable, \code{10 * ncol(x)}, fewer where they would hold more
    than \eqn{2^{27}}{2^27} values (1 GB), but never fewer than
    \code{ncol(x)}.  Their number sets the resolution of the test: no
    p-value falls below \eqn{1 / (S + 1)}.}
  \item{runs}{the number of \code{\link{learn_weights}} runs on all
    samples and the shadows that the evidence averages.  Default 5.}
  \item{alpha}{the level, above 0 and at most 1, at or below which a
    variable's adjusted p-value makes it a candidate (with \code{adjust =
    "BH"}, the estimated share of false candidates among the candidates).
    Default 0.1.}
  \item{adjust}{how the p-values are adjusted over the variables, one of
    \code{\link[stats]{p.adjust.methods}}.  Default \code{"BH"}, Benjamini
    and Hochberg's, whose adjusted value (the q-value) estimates the share
    of false selections among the variables at least as strong.}
  \item{confirm}{confirm the candidates among permuted copies of
    themselves on all samples and group them (see Details);
    \code{FALSE} selects every candidate.  Default \code{TRUE}.}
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

  \emph{Shadows and the evidence.}  A variable without signal that
  follows the labels by chance in these samples beats most shadows, and
  how often one of \eqn{p} such variables does so depends on \eqn{p}: the
  best of 2,000 permuted columns is a weaker rival than the best of
  100,000 variables without signal.  So the shadows are as many as the
  variables or more, ten per variable by default, each permuted once over
  all samples (a shadow keeps its chance tie with the labels from run to
  run, as a variable without signal does).  \code{runs} runs of
  \code{\link{learn_weights}} on all samples rank the variables and the
  shadows together (unless \code{zoom_size} is given, the zoom after the
  screen holds as many more columns as there are shadows, so that they do
  not crowd real variables out of it).  In each run a variable's quantile
  among the \eqn{S} shadows is (shadows ranked at least as high + 1) /
  \eqn{(S + 1)}, a shadow's among the other shadows (shadows ranked at
  least as high + 1) / \eqn{S}; the \code{statistic} of a column is the
  mean of \eqn{-\log}{-log} of its quantiles over the runs.  The shadows'
  statistics are the null: a variable's \code{p_value} is (1 + shadows
  whose statistic reaches its own) / \eqn{(S + 1)}.  No p-value falls
  below \eqn{1 / (S + 1)}, the resolution of the test, which a variable
  above every shadow in every run reaches; with ten shadows per variable
  such a variable has a q-value below 0.1 however many variables there
  are, and with fewer it cannot reach 0.1 on its own.  The p-values are
  adjusted over the variables by \code{adjust} (\code{q_value}); the
  \emph{candidates} are the variables whose q-value is at most
  \code{alpha}, the others are \emph{rejected}.

  \emph{The confirmation and the groups.}  A candidate that only repeats
  what stronger candidates say, or whose tie with the labels adds nothing
  once they have split the samples, is of no use to a forest.  With
  \code{confirm = TRUE}, ten permuted copies of every candidate (however
  many there are, so that a candidate must beat the best of ten times as
  many copies as there are candidates; fewer only where they would hold
  more than \eqn{2^{27}}{2^27} values), each permuted once over
  all samples, join the candidates in one \code{\link{learn_weights}} run
  on all samples by the Gini score, without a screen, half of these
  columns (at most 200) per tree.  A candidate that scores above every
  copy is \emph{confirmed} (role \code{"confirmed"}; it leads its own
  group).  A candidate below the copies that measures what a confirmed
  one measures (neighbouring bands of a spectrum, genes expressed
  together) is correlated with it within the classes (the columns centred
  on their class means; on missing cells, the means and each correlation
  take the samples present), while a tie of chance with the labels is not:
  such a candidate \emph{stands in} (role \code{"stand-in"}) for the
  confirmed candidate it is most correlated with within the classes when
  that correlation is larger than the largest any copy reaches with a
  confirmed candidate (\code{link_threshold} of \code{confirmation}); its
  \code{group} is that candidate's name.  Both are \emph{selected}; the
  other candidates are \emph{tentative}.  A stand-in is a candidate
  itself, with its own q-value: no variable enters behind a partner
  without evidence of its own.  Of the \code{learn_weights} settings in
  \code{...} the confirmation keeps \code{rng}, \code{class_weighted},
  \code{class_prior} and \code{node_capacity}.  Without the confirmation
  every candidate is selected, without role or group.

  \emph{What a selected variable costs.}  The selected set is the
  all-relevant one: every variable with evidence.  Its estimated false
  share (\code{false_share}) is the largest q-value among its variables,
  at most \code{alpha}: with \code{adjust = "BH"} the expected share of
  variables without signal among them, whether confirmed or standing in
  (the confirmation only takes candidates out).  It is an estimate, and
  on few samples a somewhat kind one.  On the benchmark's designs of 40
  to 100 samples and 20,000 to 100,000 variables (ten seeds each, see
  below) the variables with a q-value of at most 0.1 held a realised
  false share of 0.13 pooled over the designs with signal (0 to 0.22 by
  design, and 0.5 on the weakest, where 0.6 variables per seed reached
  it; at most 0.05: 0.08), and the selected sets, stated at 0.07
  to 0.08, held 0 to 0.16 (0.16 at 100 samples and 20,000 variables
  with shifts of one standard deviation); without signal nothing was
  selected in any seed.  A confirmed variable adds to the forest what no
  stronger candidate gives; a stand-in gives what its group's leader
  gives, and is there because its evidence holds on its own.

  \emph{The predictive set.}  A forest needs fewer variables than all
  those with evidence.  The group leaders (the confirmed candidates; all
  selected variables without the confirmation or without shadows) are
  taken in the order of their confirmation score, and for every count of
  a grid like the default \code{top_counts} a forest on the first leaders
  is grown on the training part of every fold of the selection and
  scored on its held-out part, each fold on a random stream of its own.
  The \code{predictive} set is the first leaders up to the smallest count
  with the lowest mean error.  The smallest count within one standard
  error (or one sample's share) of the lowest can be read from
  \code{predictive$cv_error}.  That count gives smaller sets, which in
  the benchmark's outer cross-validation of six real sets predicted
  worse than Boruta's sets, beyond one standard error, on all six.  The lowest error's count gave (mean size, then the held-out
  error minus that of Boruta's set, mean and standard error over 2 x 5
  folds, each selection made on the training part alone): Sonar 7.5,
  +0.071 (0.023); colon 4.5, +0.031 (0.029); leukemia 2.1, +0.011
  (0.026); SRBCT 40.1, +0.013 (0.009); lymphoma 146, +0.008 (0.014);
  prostate 16.3, +0.005 (0.005), where Boruta's sets held 25, 16, 42,
  103, 50 and 29 variables.  So it predicts somewhat worse than Boruta's
  set on Sonar, colon and SRBCT, and on lymphoma, where the errors are
  near 0 up to many leaders, it is larger.  The leaders were chosen on
  all samples, the held-out parts included, so its cross-validated error
  is optimistic; the benchmark's outer cross-validation, which selects
  anew on every training part, measures the error of the whole
  procedure.

  \emph{Stability.}  A fold's set is the best \eqn{K} variables of the
  ranking learned on its training part, with \eqn{K} the size of the
  selected (or of the predictive) set.  \code{stability} holds every
  variable's share of the folds whose sets hold it and, for each set, the
  mean pairwise Jaccard index of the folds' sets (1 when they are all the
  same).  With 5 folds each training part holds four fifths of the
  samples, so this is the stability over subsamples of the ranking the
  selection rests on.  Beyond the 1,000 best variables (or the grid's
  largest count, if larger) of a fold the sets are cut there.

  \emph{How the defaults were chosen.}  The shadows' number and their runs
  on all samples, the p-values counted among the shadows, the level 0.1
  and the threshold of the stand-ins are the choice of the selection
  benchmark of the package (designs of 40 to 100 samples and 20,000 to
  100,000 variables with and without signal and with correlated blocks,
  ten seeds each, against Boruta at its defaults on the same data; the
  outer cross-validation and the stability of both sets on real sets; a
  permuted block of co-expressed genes added to a real set).  Earlier
  forms (hits in the folds above at most 2,000 shadows with a
  beta-binomial null; a fixed stand-in threshold of 0.3) gave q-values of
  \eqn{10^{-8}}{1e-8} where the realised false share was 0.8.  The
  figures are in \file{bench/results/selection-results.md} of the package
  sources.

  On data without signal a variable that happens to follow the labels
  can still beat the shadows.  The held-out error guards such data too:
  unless the chosen count's cross-validated error lies two standard
  errors below the error \eqn{g} of predicting the most frequent class,
  nothing is selected, the candidates stay tentative with their evidence,
  and \code{empty_reason} and a message say why.  The standard error is
  the larger of the folds' and a guess's binomial one on the \eqn{n}
  samples, \eqn{\sqrt{g (1 - g) / n}}{sqrt(g (1 - g) / n)}: the folds
  reuse the same samples, so their spread understates the chance
  variation of an error measured on them, and the chosen count is the
  luckiest of the grid.  On balanced two-class data the error must so be
  below 0.4 with 100 samples, below 0.43 with 200.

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

  \emph{Random numbers and reproducibility.}  The folds, the shadows and
  the runs with the shadows draw from R's generator in the calling
  process, in that order.  Every task (one per repeat and fold, and one
  for the ranking on all samples) then runs on its own L'Ecuyer-CMRG
  stream made from R's generator
  (\code{future.apply::future_lapply(..., future.seed = TRUE)}); the
  confirmation draws from R's generator in the calling process, the
  leaders' tasks of the predictive set on streams of their own again, and
  the final forest from R's generator.  So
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
  most \eqn{C}); so do the runs with the shadows, before the tasks.

  \emph{Data and memory.}  The shadows stay in the calling session: the
  runs with them hold one matrix of the data and the shadows side by
  side, \eqn{8 n (p + S)} bytes (11 times the data by default, at most
  about 1 GB more than it), and the work space of
  \code{\link{learn_weights}} on that many columns (measured at 40
  samples and 100,000 variables: a peak of 1.9 GB for the whole call).
  The data travel once per call and per chunk to the tasks, in the
  environment of the function they run, and a task carries only the row
  numbers of its fold; what comes back per fold is small (the fold's best
  1,000 variables, or \code{max(top_counts)} if more, and its errors).  A worker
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
  machine (the data beside their shadows and the runs with them on all
  samples; the tasks that run at once, each with its fold's copy of the
  data and its run of \code{\link{learn_weights}}; the copies of
  \code{x} that the workers of a multisession or callr plan receive; the
  results; the final forest) and refuses when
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
    column order): \code{variable}, \code{statistic} (the mean
    \eqn{-\log}{-log} quantile among the shadows), \code{p_value} (the
    shadows' share at or above it, counting itself), \code{q_value} (the
    p-value adjusted by \code{adjust}; with \code{"BH"} the estimated
    share of false selections among the variables at least as strong),
    \code{confirm_score} (a candidate's Gini score among its copies) and
    \code{confirm_link} (for a candidate below the copies, its largest
    within-class correlation with a confirmed candidate), both \code{NA}
    for the other variables and without the confirmation, the
    \code{decision} (a factor: selected, tentative, rejected), the
    \code{role} of a selected variable (\code{"confirmed"} or
    \code{"stand-in"}, \code{NA} otherwise and without the confirmation)
    and its \code{group} (the name of the confirmed variable it stands in
    for, its own for a confirmed one); \code{NULL} with \code{shadows =
    0}.}
  \item{confirmation}{a list: \code{score} (every candidate's Gini
    score), \code{best_copy} (the best score of a copy, which a candidate
    must exceed), \code{copies} (their number), \code{confirmed}
    (whether each candidate beat every copy), \code{link} (as
    \code{confirm_link}), \code{partner} (the confirmed candidate it is
    most correlated with), \code{link_threshold} (the largest
    within-class correlation of a copy with a confirmed candidate) and
    \code{stand_in}; \code{NULL} when no confirmation ran (\code{confirm =
    FALSE}, no shadows, no candidate, or an error no better than
    guessing).}
  \item{selected}{the names of the selected variables (the all-relevant
    set), possibly none: with shadows the variables decided selected, by
    increasing p-value (then decreasing statistic, then their rank on all
    samples), else by decreasing frequency.}
  \item{false_share}{the estimated share of false selections in
    \code{selected}: the largest q-value among them; \code{NA} without
    shadows or without a selection.}
  \item{predictive}{the predictive set, a list: \code{variables} (the
    first leaders up to the count with the lowest error, see Details),
    \code{error} and \code{se} (their cross-validated error and its standard error),
    \code{cv_error} (a data frame like \code{cv_error} over the counts of
    leaders) and \code{leaders} (all of them, in order); \code{NULL}
    without a selection.}
  \item{stability}{a list: \code{share} (every variable's share of the
    folds whose best \code{length(selected)} variables hold it),
    \code{selected} and \code{predictive} (the mean pairwise Jaccard index
    of the folds' sets of the size of each set; \code{NA} for an empty
    set) and \code{predictive_share} (as \code{share}, at the size of the
    predictive set).}
  \item{empty_reason}{why nothing was selected, or \code{NULL}.}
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
  \item{fold_ranking}{a character matrix: the best 1,000 variables (or
    \code{max(top_counts)} if more, or all) of every fold (columns as the
    rows of \code{fold_error}), from which the frequencies and the
    stability for another count or threshold can be worked out.}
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
op <- options(quill.threads = 1)  # at most two threads, also on two workers
sim <- simulate_wide(n = 60, p = 100, informative = 5, effect = 1.2,
                     seed = 3)
set.seed(3)
sel <- select_variables(sim$x, sim$y, trees = 200, iterations = 40,
                        vars_per_tree = 2, check_period = 0,
                        folds = 3, repeats = 4,
                        curve_settings = list(trees = 50))
sel
sim$informative
## every variable's evidence, decision, role and group
head(as.data.frame(sel))
## the small set a forest needs, and its cross-validated error
sel$predictive[c("variables", "error", "se")]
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
options(op)
}
\keyword{classif}
\keyword{tree}
