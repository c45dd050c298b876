#include "core/tree/tree_builder.h"

namespace quill {

// Every leaf takes its heaviest class. One uniform number is drawn for each
// class equal to the running maximum after the first test, the class that
// has just raised it included, so a later tied class wins half the time.
void chooseTerminalClasses(const NodeArrays &nodes, const double *nodeClassTotal,
                           int classCount, int nodeCount, RandomSource &random)
{
    for (int k = 1; k <= nodeCount; k++) {
        if (nodes.nodeState[k - 1] != NODE_TERMINAL)
            continue;
        const double *population = nodeClassTotal + static_cast<long>(k - 1) * classCount;
        double maximum = 0.0;
        for (int j = 1; j <= classCount; j++) {
            double p = population[j - 1];
            if (p > maximum) {
                nodes.terminalClass[k - 1] = j;
                maximum = p;
            }
            if (p == maximum && random.uniform() > 0.5) {
                nodes.terminalClass[k - 1] = j;
                maximum = p;
            }
        }
    }
}

} // namespace quill
