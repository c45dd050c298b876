#ifndef QUILL_VARIABLE_STATISTICS_H
#define QUILL_VARIABLE_STATISTICS_H

#include "core/common/arena.h"

namespace quill {

// What ranks the variables of a run that keeps the sums: its weights, or a
// score per listing from the sums (see scoreVariables).
enum VariableScore { SCORE_WEIGHTS = 0, SCORE_ERROR = 1, SCORE_GINI = 2 };

// What the trees of a run say about each variable, summed over every tree
// of every iteration: how many trees listed it, the out-of-bag errors of
// those trees, and the in-bag Gini decrease of the splits made on it.
//
// A variable counts once per tree however often the tree's list holds it:
// a tree has one error and one set of splits, so a repeated entry adds no
// evidence, and counting it again would weigh a tree by the accident of its
// draw. The sums are added in tree order from a per-tree record, so that
// trees grown at once on any number of workers give the same figures.
struct VariableStatistics {
    int *listings;
    double *errorSum, *giniSum;
    VariableScore scoreKind;
    double *score; // the latest scores (unused for SCORE_WEIGHTS)
    int varsPerTree;
    int *treeVarCount; // per tree: its distinct variables
    int *treeVars;     // per tree, varsPerTree slots: those variables
    double *treeGains; // and the split gains of each
};

// The per-tree record for treeCount trees; the three sums are the caller's
// (cleared here).
VariableStatistics makeVariableStatistics(int *listings, double *errorSum, double *giniSum,
                                          int varCount, int treeCount, int varsPerTree,
                                          Arena &arena);

// Moves tree t's gains out of the grower's per-variable gains (which only
// the variables of varList can hold), leaving them at zero for the next tree.
void recordTreeGains(VariableStatistics &statistics, int t, const int *varList, int count,
                     double *giniDecrease);

// Adds tree t's record and its out-of-bag error to the sums.
void addTreeStatistics(VariableStatistics &statistics, int t, double treeError);

// Every variable's score from the sums so far, into statistics.score (higher
// is better). A variable listed more often has more evidence, so both scores
// shrink towards a prior of one pseudo-listing:
//   SCORE_ERROR: -(errorSum + 0.5) / (listings + 1), the mean error of its
//                trees with one tree of error 0.5 added;
//   SCORE_GINI:  (giniSum + m) / (listings + 1), its mean gain per listing
//                with one listing of the run's mean gain m added.
void scoreVariables(VariableStatistics &statistics, int varCount);

} // namespace quill

#endif
