#ifndef QUILL_COLUMN_FACTS_H
#define QUILL_COLUMN_FACTS_H

#include <cmath>

namespace quill {

// What the checks of the R functions want to know of a column before any
// tree reads it: whether every cell holds a finite value, whether one is
// infinite, how many are missing (NaN), and whether the cells that are not
// missing take at most one value.
struct ColumnFacts {
    bool finite, infinite, constant;
    int missing;
};

inline ColumnFacts columnFacts(const double *column, int n)
{
    int first = 0;
    while (first < n && std::isnan(column[first]))
        first++;
    const double value = first < n ? column[first] : 0.0;
    // Without early exits, so that the loop vectorises.
    int finite = 1, unbounded = 0, absent = first, single = 1;
    for (int s = first; s < n; s++) {
        const double cell = column[s];
        finite &= std::isfinite(cell);
        unbounded |= std::isinf(cell);
        absent += cell != cell;
        single &= (cell == value) | (cell != cell);
    }
    return ColumnFacts{finite != 0 && first == 0, unbounded != 0, single != 0, absent};
}

} // namespace quill

#endif
