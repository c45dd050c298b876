/*
 * Turns the gains of single trees into run-wide sums per variable, and those sums into scores.
 * recordTreeGains writes only to tree t's slots and to the gains it is handed, while
 * addTreeStatistics later reads those slots and changes the shared sums. Floating-point sums
 * depend on the order of addition, so the second step has to follow tree order. scoreVariables
 * works from the sums alone.
 */
#include "core/common/fill.h"
#include "core/procedures/variable_statistics.h"

namespace quill {

VariableStatistics makeVariableStatistics(int *listings, double *errorSum, double *giniSum,
                                          int varCount, int treeCount, int varsPerTree,
                                          Arena &arena)
{
    VariableStatistics statistics;
    statistics.listings = listings;
    statistics.errorSum = errorSum;
    statistics.giniSum = giniSum;
    clearArray(listings, varCount);
    clearArray(errorSum, varCount);
    clearArray(giniSum, varCount);
    statistics.scoreKind = SCORE_WEIGHTS;
    // With a scoreKind other than SCORE_WEIGHTS, this must point to varCount entries before
    // scoreVariables writes through it.
    statistics.score = nullptr;
    statistics.varsPerTree = varsPerTree;
    statistics.treeVarCount = arena.array<int>(treeCount);
    const long slots = static_cast<long>(treeCount) * varsPerTree;
    statistics.treeVars = arena.array<int>(slots);
    statistics.treeGains = arena.array<double>(slots);
    return statistics;
}

void recordTreeGains(VariableStatistics &statistics, int t, const int *varList, int count,
                     double *giniDecrease)
{
    const long base = static_cast<long>(t) * statistics.varsPerTree;
    int *vars = statistics.treeVars + base;
    double *gains = statistics.treeGains + base;
    int distinct = 0;
    // Gains are never negative: -1 marks a variable already taken.
    for (int k = 0; k < count; k++) {
        int v = varList[k];
        // For the list 4, 7, 4 the second 4 finds the mark and is skipped, so distinct ends at 2.
        // A variable with gain 0 is still recorded, because being listed counts too.
        if (giniDecrease[v] < 0.0)
            continue;
        vars[distinct] = v;
        gains[distinct] = giniDecrease[v];
        giniDecrease[v] = -1.0;
        distinct++;
    }
    // The marks go only after the whole list is read; an earlier reset would let a repeated
    // variable in again with gain 0.
    for (int k = 0; k < distinct; k++)
        giniDecrease[vars[k]] = 0.0;
    statistics.treeVarCount[t] = distinct;
}

void addTreeStatistics(VariableStatistics &statistics, int t, double treeError)
{
    const long base = static_cast<long>(t) * statistics.varsPerTree;
    const int *vars = statistics.treeVars + base;
    const double *gains = statistics.treeGains + base;
    for (int k = 0; k < statistics.treeVarCount[t]; k++) {
        int v = vars[k];
        statistics.listings[v]++;
        statistics.errorSum[v] += treeError;
        statistics.giniSum[v] += gains[k];
    }
}

void scoreVariables(VariableStatistics &statistics, int varCount)
{
    const int *listings = statistics.listings;
    double *score = statistics.score;
    if (statistics.scoreKind == SCORE_ERROR) {
        // An errorSum of 0.7 over 2 listings scores -(1.2) / 3 = -0.4, and a variable never listed
        // scores -0.5.
        for (int v = 0; v < varCount; v++)
            score[v] = -(statistics.errorSum[v] + 0.5) / (listings[v] + 1.0);
        return;
    }
    double gainTotal = 0.0, listingTotal = 0.0;
    for (int v = 0; v < varCount; v++) {
        gainTotal += statistics.giniSum[v];
        listingTotal += listings[v];
    }
    // The test avoids 0 / 0 before anything is listed. With a mean gain of 0.6, a giniSum of 3.0
    // over 2 listings scores 3.6 / 3 = 1.2, and an unlisted variable scores 0.6.
    const double meanGain = listingTotal > 0.0 ? gainTotal / listingTotal : 0.0;
    for (int v = 0; v < varCount; v++)
        score[v] = (statistics.giniSum[v] + meanGain) / (listings[v] + 1.0);
}

} // namespace quill
