// The exported threshold and prediction routines over sample-major data.
#include "quill.h"
#include "core/tree/tree_predict.h"

extern "C" {

void Xtranslate(double *x, int varCount, int /*nodeCapacity*/, int /*sampleCount*/,
                int *splitVar, int *splitLow, int *splitHigh, double *splitValue,
                int *nodeState, int nodeCount)
{
    // Only the rows that the split samples name are read.
    quill::DataMatrix data = quill::sampleMajor(x, varCount, 0);
    // Only the first nodeCount nodes are read, so the tree's size is never needed.
    quill::NodeArrays tree = {nodeState, splitVar, nullptr, nullptr, splitValue, 0};
    quill::setThresholds(data, tree, splitLow, splitHigh, nodeCount);
}

void predictClassTree(double *xPredict, int predictCount, int rowLength, int *childNode,
                      int *nodeState, double *splitValue, int *splitVar, int *terminalClass,
                      int *treeClass, int *terminalNode)
{
    quill::DataMatrix data = quill::sampleMajor(xPredict, rowLength, predictCount);
    // The descent stops at a leaf.
    quill::NodeArrays tree = {nodeState, splitVar, childNode, terminalClass, splitValue, 0};
    quill::classifySamples(data, tree, treeClass, terminalNode);
}

} // extern "C"
