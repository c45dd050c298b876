\name{learn_weights}
\alias{learn_weights}
\alias{learn_weights.default}
\alias{learn_weights.formula}
\title{Rank Variables with Small Classification Trees}
\description{
  Ranks the variables of a classification data set by what many small
  trees measure of them, and learns a weight for every variable: the
  probability with which it is drawn into the variable list of a tree.
  Variables that help the trees classify their out-of-bag samples gain
  weight, the others lose it.  By default the ranking is by the Gini
  decrease of a variable's splits per tree that listed it, after a screen
  of one-variable trees on wide data; the learned weights themselves can
  rank instead.
}
\usage{
learn_weights(x, ...)

\method{learn_weights}{default}(x, y, ..., score = NULL,
              screen_listings = 5, zoom_size = NULL,
              trees = NULL, iterations = NULL,
              vars_per_tree = NULL, check_period = NULL, check_size = NULL,
              node_capacity = NULL, keep_all_trees = FALSE,
              keep_bag_counts = FALSE, class_weighted = FALSE,
              class_prior = NULL, threads = NULL,
              rng = c("streams", "sequential"),
              verbose = TRUE, top_count = NULL)

\method{learn_weights}{formula}(formula, data, subset, na.action, ...)
}
\arguments{
  \item{x}{a numeric matrix, or a data frame of numeric, logical, factor
    and character columns, one row per sample and one column per variable.
    A factor or character column is one variable (see Details,
    \emph{Factors}); a logical column reads as 0 and 1.  \code{NA} and
    \code{NaN} are missing values, which the trees take as they are (see
    Details, \emph{Missing values}); \code{Inf} and \code{-Inf} are
    refused, and so are columns of other kinds, such as dates and matrix
    columns (the message says how to convert them), and a factor that
    cannot be ordered (one level, or a level of its own for every sample).
    A column without a name is called \code{V} and its number.  Data that
    a double matrix in memory would not suit are read where they are:
    integer and logical matrices, \pkg{bigstatsr} file-backed matrices
    (\code{FBM}, also the byte-coded \code{FBM.code256}), \pkg{bigmemory}
    \code{big.matrix} objects and \pkg{Matrix} sparse matrices (see
    \sQuote{Data read where they are}).}
  \item{y}{the class labels, one per row of \code{x}: a factor, a character
    vector or finite whole numbers (a number is a value: \code{100000L} and
    \code{1e5} are one class, named \code{"100000"}).  A missing label is
    refused, naming its samples.  Classes without samples are dropped with
    a warning; at least two classes must remain, with more samples than
    classes.}
  \item{formula}{a formula \code{labels ~ variables}, for example
    \code{Class ~ .}, \code{Class ~ . - batch} or
    \code{Class ~ V1 * V2 + log(V3)}; see Details.}
  \item{data}{a data frame holding the variables of \code{formula} (or
    missing, to take them from the formula's environment).}
  \item{subset}{an optional expression, evaluated in \code{data}, that
    picks the samples to use (logical, or row numbers), as in
    \code{\link{lm}}.}
  \item{na.action}{what to do with samples that miss a value.  By default
    (or with \code{\link{na.pass}}) they stay, and the trees take their
    missing cells as the default method does (a factor's missing value is
    missing in each of its indicator columns); \code{\link{na.fail}}
    refuses them, naming the columns; \code{\link{na.omit}} or
    \code{\link{na.exclude}} leave them out (their row numbers are kept in
    \code{na.action} of the result).  Only the variables and labels the
    formula uses are looked at.  A sample whose label is missing is
    refused unless \code{na.action} leaves it out.}
  \item{score}{what ranks the variables (see Details): \code{"gini"},
    the Gini decrease of a variable's splits per tree that listed it;
    \code{"error"}, the mean out-of-bag error of the trees that listed it;
    \code{"weights"}, the learned weights (no screen).  Default
    \code{NULL}: \code{"gini"}, but \code{"error"} for three or four
    classes of which none is small (see Details, \emph{Classes}).}
  \item{screen_listings}{the trees per variable of the screen, a first
    stage of one-variable trees that keeps the best \code{zoom_size}
    variables for the weighting run.  It runs for the scores \code{"gini"}
    and \code{"error"} when more than \code{zoom_size} variables can
    split.  With \code{rng = "streams"} every variable gets exactly that
    many trees; with \code{"sequential"} the screen's
    \code{screen_listings} times \eqn{V} trees draw their variables at
    random, so that a variable gets that many on average.  Default 5; 0
    runs no screen.}
  \item{zoom_size}{how many variables the screen keeps for the weighting
    run, at least 1.  Default \code{NULL}: 1,000 for the score
    \code{"gini"}, 500 for \code{"error"}, and 2,000 for both when 50,000
    or more variables can split.}
  \item{trees}{trees grown in each iteration, at least 1.  Default
    \code{NULL}: \eqn{T = } \code{round(100 * V^(1/4))} for
    \code{score = "weights"}, with \eqn{V} the variables of the weighting
    run (those that can split, or the \code{zoom_size} a screen keeps);
    \eqn{10 T} for \code{"gini"} and \eqn{20 T} for \code{"error"}, which
    grow all their trees in one iteration (5,620 trees on the Gini score's
    1,000 variables, 9,460 on the error score's 500).}
  \item{iterations}{the largest number of iterations, at least 1; the
    stability check may end the run earlier.  Default \code{NULL}: 1 for
    the scores \code{"gini"} and \code{"error"} (their trees are grown at
    uniform weights), 200 for \code{"weights"}.}
  \item{vars_per_tree}{variables drawn, with replacement, into each tree's
    list: between 1 and \eqn{V}.  Default \code{NULL}: \code{min(20, V)}
    for \code{"gini"}, \code{min(10, V)} for \code{"error"},
    \code{min(2, V)} for \code{"weights"}.}
  \item{check_period}{the stability check runs at every iteration whose
    number is a multiple of \code{check_period}; 0 turns it off, so that
    all iterations run.  Default \code{NULL}: 10.}
  \item{check_size}{how many of the best-ranked variables the stability
    check compares.  While checks run it must be smaller than the \eqn{V}
    variables that can split: a set of all of them never changes, so the
    first check would stop the run.  When more than about 20 variables
    matter, raise it, or the top set may settle before the rest is sorted.
    Default \code{NULL}: \code{min(20, V - 1)}.}
  \item{node_capacity}{the largest number of nodes of one tree, odd and at
    least 3; a smaller value stops the growth of big trees (they grow
    breadth first), 3 makes stumps.  Default \code{NULL}: 3 for more than
    two classes of which none is small, else \code{2 * nrow(x) - 1},
    which no tree can exceed (see Details, \emph{Classes}).}
  \item{keep_all_trees}{keep every tree of the last iteration, not only
    its last tree.  Default \code{FALSE}.}
  \item{keep_bag_counts}{keep how often each sample was drawn into each
    tree of the last iteration.  Default \code{FALSE}.}
  \item{class_weighted}{measure each tree's out-of-bag error with class
    weights: an out-of-bag sample of a class with \eqn{n_k} samples in
    \code{y} (\eqn{K} classes) counts with weight \eqn{1/(K n_k)}, and the
    error is the weight of the misclassified out-of-bag samples over the
    weight of all of them.  Default \code{FALSE}: the plain error rate.
    It changes the error score, and the screen's for two classes of about
    equal size; the Gini score does not read the errors.}
  \item{class_prior}{how a bootstrap draw of each class weighs while the
    trees grow (in the screen too): \code{"frequency"}, its class's share
    \eqn{n_k / n} of the samples, the rule of the exported routines, under
    which a class weighs its share squared in a bag; or
    \code{"balanced"}, \eqn{n / (K^2 n_k)}, which gives every class the
    weight of a class of \eqn{n / K} samples under the first rule (the two
    agree on classes of equal size).  A node whose weight is at most that
    of the bag's lightest class is not split.  Default \code{NULL}:
    \code{"balanced"} for more than two classes, or when a class holds
    less than half of the \eqn{n / K} samples of equal classes, else
    \code{"frequency"} (see Details, \emph{Classes}).}
  \item{threads}{the threads that grow the trees of an iteration at once;
    the result does not depend on it.  Default \code{NULL}: the option
    \code{quill.threads}, else the cores the machine reports (at most 2
    under \code{R CMD check --as-cran}).  A thread once started stays for
    the session, so a count above four per core is lowered to that, with
    a warning.}
  \item{rng}{where the random numbers come from: \code{"streams"} (the
    default) gives every tree a random stream of its own, so that the trees
    grow on any number of threads with the same result;
    \code{"sequential"} draws every number from R's generator in turn, on
    one thread, as the native routine \code{classAgregTree} does.}
  \item{verbose}{report the lines of the screen and the stability check
    (\code{"iteration ..."}, \code{"  stable variables: ..."}, and on long
    runs an estimate of the time left) as messages.  Default \code{TRUE};
    the results are the same either way.}
  \item{top_count}{the former name of \code{check_size}, taken with a
    deprecation warning in this version.}
  \item{\dots}{for the formula method, the settings of the default
    method (\code{trees}, \code{iterations}, \dots); otherwise not used.
    The settings must be named in full: an unknown or abbreviated name is
    an error, which names the setting that a ranger or randomForest name
    (\code{num.trees}, \code{ntree}, \code{mtry}, \code{num.threads})
    stands for.  A call that would need more memory than is available is
    refused before anything is allocated, naming what drives the need
    (see \emph{What it costs}).}
}
\details{
  The weights start uniform.  Each iteration \eqn{i} grows \code{trees}
  trees, each on a bootstrap sample (redrawn until every class is present
  and some sample is left out) and on \code{vars_per_tree} variables drawn
  from the current weights (see \code{\link{draw_variables}}).  Every
  tree's out-of-bag error, divided by the weight of each variable in its
  list, adds to a gradient that is kept over the whole run; the weights
  then move against it with step size \eqn{1/(i+1)} and are projected
  back onto the probability simplex (\code{\link{project_simplex}}).
  Trees are small: a node with at most as many (bootstrap-weighted) samples
  as the smallest class is not split further.

  \emph{What the trees measure.}  Every tree of every iteration adds to
  three sums per variable (\code{statistics}): how many trees listed it,
  their summed out-of-bag error, and the summed Gini decrease (in-bag,
  bootstrap-weighted) of the splits made on it.  A tree counts once for a
  variable however often its list holds it.  With \eqn{L_v} the listings
  of variable \eqn{v}, \eqn{E_v} its error sum and \eqn{G_v} its Gini
  sum, the scores are
  \describe{
    \item{\code{"gini"}}{\eqn{(G_v + m) / (L_v + 1)}, its Gini decrease
      per listing shrunk towards \eqn{m = \sum G / \sum L}, the run's mean
      gain per listing.  With twenty candidates per split (the default) a
      variable gains only when it wins a split against the others of its
      list, so its gain
      per listing says how often and how well it wins, whatever its weight
      made of its draws (as the candidates of a random forest's splits
      do).}
    \item{\code{"error"}}{\eqn{-(E_v + 0.5) / (L_v + 1)}, minus the mean
      out-of-bag error of its trees, shrunk towards 0.5 (higher is
      better).}
    \item{\code{"weights"}}{the learned weights.}
  }
  The shrinkage keeps a variable listed a few times from ranking first by
  chance.

  \emph{Stages for wide data.}  With the scores \code{"gini"} and
  \code{"error"} on more than \code{zoom_size} variables that can split, a
  screen comes first: exactly \code{screen_listings} trees of one variable
  for every variable, each on a bootstrap sample of its own (drawn from a
  stream keyed by the variable's column, so that no variable goes
  unscreened and the figures do not depend on the threads).  For two
  classes of about equal size they are grown to the size of the weighting
  run's trees (a node holding no more in-bag samples than the bag's
  smallest class, weighted by the class prior, is not split) and every
  variable is scored by the error score of its trees; otherwise they are
  stumps, and every variable is scored by the Gini score of its trees (see
  \emph{Classes}).  The screen sorts each variable into a worker's scratch
  as it comes to it and keeps no sort order of all variables (with
  \code{rng = "sequential"}: one iteration, from uniform weights, of
  \code{screen_listings} times \eqn{V} trees of one variable each, drawn
  at random, as the exported routines compose it, so that a variable gets
  that many trees on average and some get none); the best
  \code{zoom_size} (\code{fit$screen} keeps the screen's sums and scores)
  go on to the weighting run described above, which is then made on them
  alone (the \emph{zoom}), with its defaults for that many variables: one
  iteration, at uniform weights, of 5,620 trees of twenty variables for
  the Gini score (on 1,000), of 9,460 trees of ten for the error score (on
  500).  The
  ranking is the zoomed variables by the chosen score of the weighting run
  alone, then the variables the screen dropped in the screen's order, then
  the left-out ones.  Without a screen the weighting run is made on every
  variable that can split.  The weighting run is the same one whatever the
  score (the sums draw nothing): with \code{check_period = 0} the weights of
  every score are those of \code{score = "weights"} with the same other
  settings.

  \emph{Classes.}  The defaults follow the number of classes \eqn{K} and
  whether a class is small, holding less than half of the \eqn{n / K}
  samples of equal classes (in the training data of the call, or of the
  fold):
  \tabular{lllll}{
    classes \tab screen \tab zoom's trees \tab \code{score} \tab \code{class_prior} \cr
    two, none small \tab grown, error \tab grown \tab \code{"gini"} \tab \code{"frequency"} \cr
    any, one small \tab stumps, Gini \tab grown \tab \code{"gini"} \tab \code{"balanced"} \cr
    three or four, none small \tab stumps, Gini \tab stumps \tab \code{"error"} \tab \code{"balanced"} \cr
    five or more, none small \tab stumps, Gini \tab stumps \tab \code{"gini"} \tab \code{"balanced"} \cr
  }
  Grown trees split while a node holds more than the bag's lightest class
  (\code{node_capacity = NULL} for the zoom; \code{"error"} and
  \code{"gini"} name the screen's score); stumps have one cut
  (\code{node_capacity = 3}).  Beyond two equal classes a large tree's
  leaves keep the majority of the classes at every variable, so that a
  shift of one class of five, or of a small class, hardly moves its error
  or its decrease, while a stump's one cut measures it whole; balanced
  draws let a small class weigh as the others do, and then grown trees
  find its variables best.  The stumps' Gini decrease filled the top ten
  of SRBCT (four classes) with the markers of one class; their error did
  not, but from five classes on it lost to the Gini decrease.  On the
  data-kinds designs of the benchmark (200 samples, 10 seeds, against
  ranger's impurity importance) the earlier defaults found 1.1 to 1.9 of
  20 (or 32) informative variables at 10,000 variables with five to eight
  classes or two unequal ones, where ranger found 3.5 to 14.8; these find at least as many as ranger on every design of
  \file{bench/kinds.R}, up to 5 more (two classes of 180 and 20), and the
  top ten of SRBCT and lymphoma classify held-out samples within one
  standard error of ranger's top ten or better.  The figures, and the
  designs where they fall short (four classes of SRBCT's shares at
  10,000 variables: 0.9 fewer than ranger), are in
  \file{bench/DEFAULTS.md}, \emph{Classes}.  A given \code{score},
  \code{node_capacity} or \code{class_prior} replaces its default alone.

  \emph{How the defaults were chosen.}  Each default is the setting that
  ranked best in the ranking-quality benchmark of the package (200
  samples, designs of strong, moderate and weak signals from 1,000 to
  100,000 variables, and Sonar and five gene expression sets, against
  ranger's impurity importance on the same threads): the Gini score with
  contests of twenty variables per tree in one iteration on two classes
  (for more, see \emph{Classes}); a zoom of 1,000 (Gini) or 500 (error), 2,000 from
  50,000 variables on, where the screen's best 500 missed informative
  variables; and for the weights score short lists and trees growing as
  \eqn{V^{1/4}}.  The figures, and what the scores cannot see (variables
  that matter only jointly), are in \file{bench/DEFAULTS.md} of the
  package sources, the timings against ranger in \file{bench/results/RESULTS.md}.

  \emph{What it costs.}  The screen's time grows linearly with the
  variables: about 13 microseconds per variable at 200 samples on one
  thread (12.7 s for 1,000,000 variables, 2.0 s on 8 threads), about 1.5
  times a bare kernel that grows the same trees and nothing else; the
  zoom's weighting run takes what its \code{zoom_size} variables take
  (well under a second at 200 samples).  The whole call at the defaults
  took 0.35 of ranger's time (500 trees, impurity importance, the same
  threads) at 10,000 variables and 200 samples, 0.61 at 1,000,000, on one
  thread; 0.16 to 0.26 on 8 threads.  A double matrix \code{x} is read in
  place, and so are the kinds read where they are (section \emph{Data
  read where they are}); a data frame is first copied into a double
  matrix (8 bytes per cell).  Above \code{x} a call takes about 200 bytes
  per variable for the result's tables while they are built, 4 bytes per
  sample and zoomed variable for the zoom's sort orders (per sample and
  variable for every variable when no screen runs, as with \code{score =
  "weights"}, and for the screen of \code{rng = "sequential"}, which
  sorts every variable), 8 more for the zoom's columns of data read where
  they are, and per thread a work space that grows with the samples (and
  a block of 4 MB for data read where they are): 242 MB at 200 samples
  and 1,000,000 variables on 3 threads (0.15 times \code{x}), 369 MB at
  2,000 samples and 1,000,000 variables, whose \code{x} of 16 GB ran in
  37 s on 4 threads.  A screen as futures on several workers copies
  every column of a matrix in memory into its chunks (see \emph{Data
  read where they are}).  Before
  it allocates, a call adds up what its stages will take (the screen, the
  sort orders, the threads' work space, the records its settings keep,
  the screen's chunks for the workers of a future plan, the result) and
  refuses, when that exceeds the memory available
  (\code{MemAvailable} of \code{/proc/meminfo}, read once per call;
  the machine's total where only that is known; no bound where neither
  is), with a message that names the argument behind the largest part
  and what to lower, for example \code{"x: the sort orders of 1,000,000
  variables on 2,000 samples need about 8.1 GB of memory, more than the
  7.25 GB available; ..."}.  Needs below 256 MB are let through without
  reading the system's figures.  The figures are from
  \file{bench/native/README.md} of the package sources, on a machine
  shared with other work.

  \emph{Stability check.}  At every iteration whose number is a multiple
  of \code{check_period}, the variables are ranked after the projection,
  by the chosen score (its sums so far, or the weights), and the best
  \code{check_size} are compared with those of the previous check; when
  they are the same set (in any order) the run stops
  and \code{stopped_at} records the iteration.  The first check compares
  with the ranking taken right after the projection of iteration 1.  A check at
  iteration 1 (\code{check_period = 1}) has nothing earlier to compare
  with: it reports 0 stable variables, stores its ranking and never stops
  the run.  Every later check compares with the ranking of the check
  before it.  With \code{verbose = TRUE} each check reports
  \code{"iteration     i"} before the iteration and
  \code{"  stable variables:     s"} after it.

  \emph{Missing values.}  Nothing is imputed.  At every split, the cut
  is searched over the node's samples that hold a value of the variable,
  as on complete data; the samples that miss it then go, all together, to
  the side where they give the larger Gini decrease over all the node's
  in-bag samples (the left side when both give the same).  When no in-bag
  sample of the node misses the variable, the side is the one with more
  in-bag (bootstrap-weighted) samples, the left one on a tie.  The side
  is recorded with the split (\code{missing} in the tree tables), and the
  out-of-bag errors, the test set of \code{\link{learn_curves}} and
  \code{\link[=predict.quill_weights]{predict}} send a sample that misses
  the variable that way.  A variable's Gini decrease is so measured on
  all the node's samples: what its cut gains among the samples that have
  a value, and what sending the others to one side gains, so that a
  variable missing more often in one class carries that signal too.  The
  screen's one-variable trees follow the same rule, and its scores (their
  out-of-bag errors) are measured on all samples.  A variable that takes
  a single value, or none, in its present cells of the training samples
  can never split and is left out, with a message that says how many of
  them are missing in every sample.  On data without missing cells the
  results and the random draws are those of the rule's absence, and the
  raw routine \code{classAgregTree} keeps refusing missing values.

  \emph{Factors.}  A split cuts the sorted values of one variable, so a
  factor becomes one number per sample, and the ranking, the statistics,
  \code{\link{top_variables}}, the plots and the selection name the
  factor.  An ordered factor gives its level's place in the order.  An
  unordered one (a character column reads as \code{factor()} reads it) is
  ordered by its levels' class shares in the training samples: with two
  classes the share of the second class, by which the best split of the
  levels is one cut; with more classes the shares projected on their
  first principal component, weighted by the level counts; levels of
  equal shares in the order of their labels.  A factor of few levels, at
  most \eqn{1 + \log_2(n - 1)}{1 + log2(n - 1)} with training samples
  among \eqn{n} (8 for \eqn{n = 200}), gives its level's rank in that
  order, taken once from all training samples: a split then chooses among
  at most \eqn{2^{L-1}}{2^(L - 1)} partitions of its \eqn{L} levels, no
  more than the \eqn{n - 1} cuts of a numeric variable, so that chance
  favours it no more.  With more levels, the shares of levels of a few
  samples each follow the labels by chance, and a factor without signal
  coded by them ranks above variables with signal; so there every
  training sample's number is its level's class shares over the samples
  of that level before it in a random order of the training samples,
  never its own label, counting one more sample spread over the classes
  as all the samples are (a level's first sample gets those shares).  The
  random order is drawn from R's generator (one \code{sample.int(n)})
  before the run's own draws, when such a factor is there.  On
  bench/search/factor-codes.R's designs (30 seeds; 200 numeric columns,
  five of them and three five-level factors informative, noise factors of
  3 to 100 levels) no noise factor of many levels ranked above numeric
  noise, where one order of all samples put 20-level noise factors into
  the first 2 to 6 per cent; the rule found as many informative variables
  as ranger's \code{"order"} with few levels and 1.7 to 2.5 more of 8
  with many, and 0.2 to 0.4 more than shares for every factor.  New
  samples (the test data of \code{\link{learn_curves}},
  \code{\link[=predict.quill_weights]{predict}}) take their level's rank,
  or its shares over all training samples, matched by label (a character
  column is as good as a factor).  A level the training samples lack reads
  as a missing cell (see \emph{Missing values}) where the numbers are
  ranks or an ordered factor's places, and as the shares of all training
  samples where they are shares, as a level's first training sample did;
  a missing cell of a factor is a missing cell.  A split orders any number
  of levels, since a level is one number; but a factor with a level of
  its own for every training sample is refused, as no sample's number
  could learn from another sample, and so is a factor of one level.  The
  codes are kept in \code{factors} of the result.  In
  \code{\link{select_variables}} every fold codes its factors on its own
  training part, and the shadows of a factor are factors coded alike.

  \emph{Formulas.}  The formula method follows R's conventions: the
  variables are the columns of \code{\link{model.matrix}(formula, data)}
  without its intercept column, so \code{-} removes terms, \code{:} and
  \code{*} add interaction columns, \code{I()}, \code{log()},
  \code{poly()} and the like add transformed columns; but a term that is
  one factor, character or logical column (\code{colour},
  \code{factor(cyl)}) is one variable, as in the default method, with
  the unused levels of the training data dropped.  Interactions with a
  factor keep the indicator columns \code{model.matrix} gives them (named
  as it names them, for example \code{colourred:V1}); new data with a
  level that the training data lack are refused for a factor that such a
  term reads.  A right
  side that only adds and removes column names and \code{.} is read column
  by column without a model frame, at about the cost of the matrix call,
  so that it works on data frames of 100,000 variables; other formulas go
  through \code{\link{model.frame}}, which cannot hold more than about
  10,000 variables.  The result keeps the coding in \code{design}, so
  that \code{\link[=predict.quill_weights]{predict}} and the test data of
  \code{\link{learn_curves}} are read the same way.  Where R's modelling
  functions would drop a column or take the labels in without a word, a
  formula is refused with a message that names the cause: a right side
  that reads a variable of the left side (\code{Class ~ . + Class},
  \code{Class:V1}, \code{I(Class == "a")}; \code{.} itself leaves the
  labels out), an \code{offset()}, which trees have no use for, and data
  (training, test or new) whose columns that the formula reads have no
  name or share one.

  \emph{Reproducibility and threads.}  \code{set.seed(s)} before a call
  makes it repeat exactly, whatever \code{threads} is.  With
  \code{rng = "streams"} the call draws two numbers from R's generator
  (so it moves \code{.Random.seed} by two uniform draws) and turns them
  into the key of a counter-based generator (Philox4x32-10); tree \eqn{t}
  of iteration \eqn{i} takes all its random numbers (its bootstrap sample,
  its variable list, its tie-breaks) from the stream numbered
  \eqn{(i, t)} under that key.  The trees of an iteration are grown in
  batches by a pool of threads and their errors and gradient terms are
  added up in tree order afterwards, so the weights are the same for one
  thread or many; interrupts are checked between batches, several times a
  second.  This is the default because the weights need many cheap trees
  and a machine's cores grow them several times faster.  With
  \code{rng = "sequential"} every number comes from R's generator in the
  order of the native routine, on one thread: the call then returns the
  same numbers as \code{.C("classAgregTree", ..., PACKAGE = "quill")}
  with \code{t(x)} as data and the labels coded 1 to K (given
  \code{class_prior = "frequency"} and the same \code{node_capacity},
  which the defaults set otherwise beyond two equal classes).  The two settings
  give different, equally valid, random weights.

  \emph{Ties.}  Equal weights (for example the many weights that reach 0)
  are ranked as the stability check inside the run ranks them, by R's
  \code{revsort} heap sort: an order that is fixed for given weights but
  is not the column order.  \code{ranking}, \code{print},
  \code{summary}, \code{plot}, \code{head} and
  \code{\link{top_variables}} all use it, so the top variables shown are
  the ones the check compared.
}
\section{Data read where they are}{
  An integer or logical matrix, an FBM, a \code{big.matrix} or a sparse
  matrix gives the same result, draw for draw, as the same data as a double
  matrix in memory, without that matrix ever being made:
  \itemize{
    \item An integer or logical matrix is read as it is stored: a block of
      columns at a time is converted to doubles (\code{NA} is a missing
      cell, \code{FALSE} and \code{TRUE} are 0 and 1).
    \item An FBM of \code{"double"}, \code{"float"}, \code{"integer"},
      \code{"unsigned short"} or \code{"unsigned char"} cells, or an
      \code{FBM.code256} (whose bytes stand for the values of its code
      table), is read from its backing file (\code{$bk}) by the native code,
      a block of columns at a time with 64-bit file offsets: the file is
      never mapped and \pkg{bigstatsr} is not called.  An integer
      \code{NA}, bigstatsr's float \code{NA} and a code of \code{NA} are
      missing cells.  An FBM of raw bytes without a code table is refused.
    \item A file-backed \code{big.matrix} of \code{"double"},
      \code{"integer"}, \code{"short"}, \code{"char"} or \code{"float"}
      cells is read from its backing file alike (its missing cells: integer
      \code{NA}, -32768 for short, -128 for char).  Any other (in memory,
      separated, a sub-matrix) is read through \pkg{bigmemory}'s \code{[}
      a block of about 64 MB at a time.
    \item A sparse \pkg{Matrix} (\code{dgCMatrix}) is read from its slots:
      a block of columns is made dense at a time, the cells it does not
      store being 0.  Other sparse classes are first turned into a
      \code{dgCMatrix} (a copy of their stored cells); a dense
      \code{Matrix} is refused.
  }
  The checks read every column once (on \code{getOption("quill.threads")}
  threads, else 2); the screen reads them again, each thread a block of
  about 4 MB at a time, so the memory of a screen grows with the number
  of variables only by its figures for each (28 bytes).  The weighting run
  on the screen's best variables, \code{\link{learn_curves}},
  \code{predict} and the shadows of \code{\link{select_variables}} read
  only the columns they need, into a double matrix; a stage whose matrix
  would not fit in the memory available is refused before it reads
  anything, naming the stage (see \emph{What it costs}) (\code{rng = "sequential"} screens by a
  weighting run on every column, which reads them all).  Column and row
  names come from the object (\code{V} and the column number without
  them).  The data may have up to \eqn{2^{31} - 1}{2^31 - 1} columns and
  rows.
}
\section{On several cores or machines}{
  Every variable's screen trees draw from streams keyed by the call's key
  and the variable's column, so the screen can be cut into chunks of
  columns screened anywhere.  Under a \pkg{future} plan of several
  workers, with at least twice \code{getOption("quill.future_columns",
  5000)} columns to screen, the screen runs as up to four futures per
  worker, each on \code{max(1, floor(availableCores() /
  nbrOfWorkers()))} threads (\code{options(quill.threads = n)}: \code{n});
  the result and R's random state after the call are the same for every
  plan and number of workers.  Workers read a file-backed FBM or
  \code{big.matrix} themselves, from the same path (on other machines the
  file must be there under it); for any other data a worker receives the
  columns of its chunk, and the call counts those copies in its memory
  (up to one chunk more than there are workers in the calling process,
  each chunk twice while it arrives in a worker of a process of its
  own).  Progress is reported through \pkg{progressr}
  when \code{verbose} is \code{TRUE}.  The checks and the weighting run
  stay in the calling process, on \code{threads} threads.  See the
  vignette for a recipe on several machines or a scheduler.
}
\value{
  An object of class \code{\link[=quill_weights]{quill_weights}}: a list
  with
  \item{weights}{the learned weights, named by variable (the column names
    of \code{x}, or \code{V1}, \code{V2}, \dots when it has none); they are
    non-negative and sum to 1, and are 0 for the variables the weighting
    run did not see.}
  \item{score}{the chosen score of every variable, named by variable
    (higher is better): the weights for \code{score = "weights"}, else
    the weighting run's score of the variables it ranked and \code{NA} for
    the others (those a screen dropped, and the left-out ones), whose place
    in \code{ranking} the screen decided.}
  \item{score_type}{the chosen score, \code{"gini"}, \code{"error"} or
    \code{"weights"}.}
  \item{ranking}{the variable names, best first: the weighting run's
    variables by decreasing score, then those the screen dropped in the
    screen's order, then the left-out variables.}
  \item{mean_oob_error}{the mean out-of-bag error of the trees of each
    iteration that ran.}
  \item{iterations_run}{the number of iterations that ran.}
  \item{stopped_at}{the iteration at which the stability check stopped the
    run, or \code{NA}.}
  \item{stable_counts}{for every check that ran, named by its iteration:
    how many of the previous check's top \code{check_size} variables were
    again among the top.  \code{print} and \code{summary} show the last
    ones, so that a run that ran out of iterations says how far its top set
    was from settling.}
  \item{left_out}{the names of the variables that take a single value, or
    none (missing in every sample), in the training samples and were left
    out of the run (weight 0).}
  \item{trees}{the trees of the last iteration (all of them with
    \code{keep_all_trees = TRUE}, else its last one) as one data frame with
    a row per node: \code{tree} (its number within the iteration),
    \code{node}, \code{state} (\code{"split"} or \code{"terminal"}),
    \code{split_var} (variable name), \code{split_value} (a sample goes to
    the \code{left} child when its value is at most this, else to the
    \code{right} child), \code{left}, \code{right} (child node numbers),
    \code{missing} (\code{"left"} or \code{"right"}: where a sample that
    misses the split variable goes; \code{NA} for terminal nodes) and
    \code{class} (the class of a terminal node).}
  \item{statistics}{a data frame with a row per variable (named by it)
    of what every tree of every iteration says about it:
    \code{listings}, the trees whose list held it (a tree counts once,
    however often its list holds the variable), \code{error_sum}, the
    summed out-of-bag error of those trees, and \code{gini_sum}, the
    summed decrease of the (bootstrap-weighted) Gini impurity of the
    splits made on it, from the run that ranked the variable, named by
    \code{stage}: \code{"weighting"} (the weighting run), \code{"screen"}
    (dropped by the screen) or \code{"left out"} (zeros).  The sums are
    added in tree order, so they too do not depend on \code{threads}.}
  \item{screen}{after a screen, a data frame with a row per variable it
    scored (those that can split): its \code{listings}, \code{error_sum}
    and \code{gini_sum} in the screen and its screen \code{score}; else
    \code{NULL}.}
  \item{node_counts}{the node count of each tree of the last iteration.}
  \item{bag_counts}{with \code{keep_bag_counts = TRUE}, a samples
    \eqn{\times}{x} trees integer matrix of bootstrap draw counts for the
    last iteration; else \code{NULL}.}
  \item{classes, class_sizes, dims}{the class names, their sample counts,
    and the numbers of samples and variables.}
  \item{settings}{the settings used, defaults filled in: those of the
    weighting run, \code{score}, \code{screen_listings},
    \code{zoom_size}, and \code{screen_trees} (the screen's trees, 0
    without a screen).}
  \item{call}{the matched call.}
  \item{factors}{for data with factor columns, a list with an element
    per factor, named by it: \code{ordered}, \code{codes} (the number of
    every training level for new samples, named by level; \code{NA}, a
    missing cell, for a level without training samples whose number would
    be a rank) and \code{unseen} (the number of a level the training data
    lack, \code{NA} where the numbers are ranks or places); else
    \code{NULL}.}
  \item{design, na.action}{formula method only: how the formula codes the
    data, and (when samples were left out for missing values) their row
    numbers, as in \code{\link{lm}}.}
}
\seealso{
  \code{\link{quill_weights}} for the methods, \code{\link{top_variables}},
  \code{\link{learn_curves}} to measure how well the learned ranking
  classifies,
  \code{\link{simulate_wide}}.
}
\examples{
sim <- simulate_wide(n = 40, p = 50, informative = 4, seed = 1)
set.seed(10)
fit <- learn_weights(sim$x, sim$y, trees = 20, iterations = 10,
                     check_period = 2, check_size = 5, verbose = FALSE)
fit
fit$stopped_at
head(fit$trees)
head(as.data.frame(fit))

## wider data: a screen keeps the best 40 for the weighting run
wide <- simulate_wide(n = 40, p = 400, informative = 4, seed = 2)
set.seed(11)
staged <- learn_weights(wide$x, wide$y, zoom_size = 40, trees = 30,
                        threads = 2, verbose = FALSE)
table(staged$statistics$stage)
intersect(head(staged$ranking, 4), wide$informative)

## the learned weights rank instead, as earlier versions did
set.seed(10)
byWeight <- learn_weights(sim$x, sim$y, score = "weights", trees = 20,
                          iterations = 10, check_period = 2, check_size = 5,
                          verbose = FALSE)
top_variables(byWeight, 5)

## the same run through the formula method, from a data frame
df <- data.frame(Class = sim$y, sim$x)
set.seed(10)
fit2 <- learn_weights(Class ~ ., data = df, trees = 20, iterations = 10,
                      check_period = 2, check_size = 5, verbose = FALSE)
identical(fit$weights, fit2$weights)

## R's formula conventions: removed columns, interactions; a factor is
## one variable, as in the default method
df$batch <- factor(rep(c("a", "b"), 20))
fit3 <- learn_weights(Class ~ . - V1 + V2:V3, data = df, trees = 20,
                      iterations = 5, verbose = FALSE)
tail(names(fit3$weights), 3)
fit3$factors$batch
}
\keyword{classif}
\keyword{tree}
