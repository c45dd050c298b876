// The exported faces of the tree grower over the full row-major order, the
// reference layout of C callers. Their draws come from R's generator.
#include "quill.h"
#include "core/tree/sorted_layouts.h"
#include "core/tree/tree_builder.h"
#include "faces/common/r_random.h"

extern "C" {

void buildtree(int *sortOrder, int *valueRank, int *classLabel, int *varCount,
               int *sampleCount, int *classCount, int *childNode, int *splitVar,
               int *splitLow, int *splitHigh, double *giniDecrease, int *nodeState,
               int *nodeSpan, int *nodeFirstPos, double *nodeClassTotal, double *classTotal,
               int *moveScratch, int *nodeCapacity, int *goesLeft, int *minNodeSize,
               int *nodeSamples, int *varsPerTree, int *splitVarFlag, int *terminalClass,
               int *nodeCount, double *sampleWeight, double *classTotalRight,
               double *classTotalLeft, int *inBagCount, int *omega)
{
    quill::RowMajorLayout layout = {sortOrder, valueRank, *varCount, *sampleCount, moveScratch};
    quill::GrowthInput in = {classLabel, sampleWeight, *classCount, *minNodeSize,
                             *inBagCount, omega, *varsPerTree};
    // The grower never touches the thresholds.
    quill::TreeRecord tree = {{nodeState, splitVar, childNode, terminalClass, nullptr,
                               *nodeCapacity},
                              splitLow,
                              splitHigh};
    // Filled by position: nodeFirstPos precedes nodeSpan and the left totals precede the right
    // ones, the reverse of the parameter list. Each pair shares a type, so a swap would compile
    // unnoticed.
    quill::GrowthWork work = {nodeFirstPos, nodeSpan, nodeClassTotal, classTotal,
                              classTotalLeft, classTotalRight, goesLeft, nodeSamples};
    // The caller has to load and store R's random state around this call, as quill_test_buildtree
    // does.
    quill::RandomSource random = quill::rUniformSource();
    *nodeCount = quill::growTree(layout, in, tree, work, giniDecrease, splitVarFlag, random);
}

// Hands an already chosen split of the range firstPos..lastPos to the layout. bestSplit is a
// position, and it comes back unchanged as leftEnd: with firstPos 1, lastPos 10 and bestSplit 4,
// leftEnd is 4.
void movedata(int *sortOrder, int *moveScratch, int *varCount, int *sampleCount,
              int *firstPos, int *lastPos, int *goesLeft, int *nodeSamples, int *bestVar,
              int *bestSplit, int *leftEnd)
{
    // The ranks are null here, so beginSplit must not come to depend on them.
    quill::RowMajorLayout layout = {sortOrder, nullptr, *varCount, *sampleCount, moveScratch};
    layout.beginSplit(*firstPos, *lastPos, *bestVar, *bestSplit, goesLeft, nodeSamples);
    *leftEnd = *bestSplit;
}

} // extern "C"
