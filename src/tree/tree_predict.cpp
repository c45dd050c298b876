/*
 * Turns each split's pair of neighbouring samples into a numeric threshold, then drops new samples
 * down the tree by those thresholds. splitValue has to be filled before prediction reads it, and
 * nodeState steers both steps: 1 marks a node that gets a threshold, -1 one where the descent
 * stops.
 */
#include <cmath>
#include "quill.h"
#include "tree/tree_predict.h"

extern "C" {

void Xtranslate(double *x, int varCount, int /*nodeCapacity*/, int /*sampleCount*/,
                int *splitVar, int *splitLow, int *splitHigh, double *splitValue,
                int *nodeState, int nodeCount)
{
    for (int k = 0; k < nodeCount; k++) {
        if (nodeState[k] != 1)
            continue;
        std::size_t v = static_cast<std::size_t>(splitVar[k] - 1);
        // x holds varCount values per sample, and sample numbers are 1-based: with varCount 3,
        // variable 3 of sample 2 is at 1 * 3 + 2 = 5.
        double low = x[static_cast<std::size_t>(splitLow[k] - 1) * varCount + v];
        double high = x[static_cast<std::size_t>(splitHigh[k] - 1) * varCount + v];
        double midpoint = (low + high) * 0.5;
        // Two values near the largest double overflow their sum, and an
        // infinite threshold would send every sample left.
        if (!std::isfinite(midpoint) && std::isfinite(low) && std::isfinite(high))
            midpoint = low * 0.5 + high * 0.5;
        splitValue[k] = midpoint;
    }
}

void predictClassTree(double *xPredict, int predictCount, int rowLength, int *childNode,
                      int *nodeState, double *splitValue, int *splitVar, int *terminalClass,
                      int *treeClass, int *terminalNode)
{
    zeroInt(treeClass, predictCount);
    zeroInt(terminalNode, predictCount);
    for (int i = 0; i < predictCount; i++) {
        const double *row = xPredict + static_cast<std::size_t>(i) * rowLength;
        // Stride 1, as a row keeps one sample's variables side by side.
        int k = quill::terminalNodeOf(row, 1, childNode, nodeState, splitValue, splitVar);
        treeClass[i] = terminalClass[k - 1];
        terminalNode[i] = k;
    }
}

} // extern "C"
