/*
 * Splits one column into its samples with a value, sorted ascending, and its samples without one,
 * in arrays that are allocated once and overwritten by the next column. sortColumn keys the
 * values, sorts the pairs, then reads classes and values back through the sample numbers, so that
 * a tree can walk the order from front to back.
 */
#include "core/screen/column_order.h"
#include "core/tree/key_sort.h"

namespace quill {

template <class Index>
OrderWork<Index> makeOrderWork(int sampleCount, Arena &arena)
{
    OrderWork<Index> work;
    ColumnOrder<Index> &order = work.order;
    order.present = order.missingCount = 0;
    order.sample = arena.array<Index>(sampleCount);
    order.sampleClass = arena.array<Index>(sampleCount);
    order.step = arena.array<std::uint8_t>(sampleCount);
    order.value = arena.array<double>(sampleCount);
    order.missing = arena.array<Index>(sampleCount);
    work.keyed = arena.array<SortPair>(2L * sampleCount);
    return work;
}

template <class Index>
void sortColumn(const double *column, const Index *classOf, int sampleCount,
                OrderWork<Index> &work)
{
    ColumnOrder<Index> &order = work.order;
    SortPair *keyed = work.keyed;
    int present = 0, missing = 0;
    for (int s = 0; s < sampleCount; s++) {
        const double v = column[s];
        // NaN alone differs from itself, so this sends the missing cells to the other branch.
        if (v == v) {
            keyed[present].key = orderedKey(v);
            keyed[present].sample = s;
            present++;
        } else {
            order.missing[missing++] = static_cast<Index>(s);
        }
    }
    sortByKey(keyed, present);
    double previous = 0.0;
    for (int p = 0; p < present; p++) {
        const int s = keyed[p].sample;
        const double v = column[s];
        order.sample[p] = static_cast<Index>(s);
        order.sampleClass[p] = classOf[s];
        order.value[p] = v;
        // The first position starts a group whatever its value; later ones compare with the value
        // before, so 2, 2, 5 gives steps 1, 0, 1.
        order.step[p] = p == 0 || v > previous;
        previous = v;
    }
    order.present = present;
    order.missingCount = missing;
}

template OrderWork<std::uint16_t> makeOrderWork<std::uint16_t>(int, Arena &);
template OrderWork<std::uint32_t> makeOrderWork<std::uint32_t>(int, Arena &);
template void sortColumn<std::uint16_t>(const double *, const std::uint16_t *, int,
                                        OrderWork<std::uint16_t> &);
template void sortColumn<std::uint32_t>(const double *, const std::uint32_t *, int,
                                        OrderWork<std::uint32_t> &);

} // namespace quill
