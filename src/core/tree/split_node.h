#ifndef QUILL_SPLIT_NODE_H
#define QUILL_SPLIT_NODE_H

namespace quill {

// Both sides of an admissible cut weigh more than this.
const double MIN_SIDE_WEIGHT = 1e-05;

// Where the samples of a node that miss the split variable go: decided by
// the cut when some in-bag sample missed it, else afterwards by the sides'
// weights.
enum MissingSide { MISSING_UNDECIDED = -1, MISSING_RIGHT = 0, MISSING_LEFT = 1 };

// What the search needs to know about one node: its positions in the
// working order and the weighted class populations of its samples.
struct SplitNode {
    const int *classLabel;     // 1-based class of every sample
    const double *sampleWeight; // weight of every sample
    int classCount;
    int firstPos, lastPos;      // 1-based, inclusive
    const double *classTotal;   // the node's class populations
    // Work space of classCount entries for the class totals of the samples
    // that miss a variable; only layouts with missing cells use it.
    double *missingTotal = nullptr;
};

// What the search of a node answers: the cut taken last among the best
// (variable 0 when none was ever taken), its decrease of the weighted Gini
// criterion over the node's, whether the cut is admissible, and the side
// of the node's samples that miss the cut's variable.
struct BestSplit {
    int variable; // 1-based
    int position; // last position of the left part
    double decrease;
    bool found;
    MissingSide missingSide;
};

// The best split found so far, by its criterion.
struct SplitChoice {
    int variable, position;
    double best;
    MissingSide missingSide;
};

} // namespace quill

#endif
