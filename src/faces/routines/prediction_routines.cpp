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
    quill::setThresholds(data, splitVar, splitLow, splitHigh, splitValue, nodeState, nodeCount);
}

void predictClassTree(double *xPredict, int predictCount, int rowLength, int *childNode,
                      int *nodeState, double *splitValue, int *splitVar, int *terminalClass,
                      int *treeClass, int *terminalNode)
{
    quill::DataMatrix data = quill::sampleMajor(xPredict, rowLength, predictCount);
    quill::classifySamples(data, childNode, nodeState, splitValue, splitVar, terminalClass,
                           treeClass, terminalNode);
}

} // extern "C"
