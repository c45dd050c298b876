#ifndef QUILL_SCREEN_SETTINGS_H
#define QUILL_SCREEN_SETTINGS_H

namespace quill {

// What ranks the screened variables.
enum ScreenScore {
    SCREEN_ERROR = 0,          // the mean out-of-bag error of a variable's trees
    SCREEN_WEIGHTED_ERROR = 1, // the same, every sample weighted by 1 / (K * its class size)
    SCREEN_GINI = 2            // the mean in-bag Gini decrease of its trees
};

// A node holding at most nodeSize in-bag samples is not split; with
// SMALLEST_CLASS_NODES instead, the bound of every tree is its bag's
// smallest class total, weighted as the trees weigh samples (the size rule
// of the weighting runs' trees).
const int SMALLEST_CLASS_NODES = -1;

// The settings of a screen: treeCount one-variable trees per variable,
// each with at most maxSplits splits (0: no bound) and nodes split only
// above nodeSize in-bag samples. sharedBags: every variable's trees grow on
// the same treeCount bootstrap samples, drawn once for the call, instead of
// samples of their own.
struct ScreenSettings {
    int sampleCount, classCount;
    int treeCount;
    int maxSplits;
    int nodeSize;
    ScreenScore score;
    bool sharedBags;
    bool balancedClasses; // draws weigh as the weighting runs' do (drawWeightOf())
    int blockColumns; // columns per task of the workers
};

} // namespace quill

#endif
