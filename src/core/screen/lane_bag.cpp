/*
 * Draws a tree's bootstrap sample and rejects it until it can serve both to grow the tree and to
 * test it. drawLaneBag repeats drawOnce on the same stream, and each try rebuilds the counts from
 * zero, so after a failure the bag holds the last rejected sample.
 */
#include <cstdint>
#include "core/common/fill.h"
#include "core/screen/lane_bag.h"

namespace quill {

namespace {

template <class Index>
bool drawOnce(TreeStream &stream, const Index *classOf, int n, int K, int *draws,
              LaneBag<Index> &bag)
{
    // One sample can take all n draws, so Index must hold n itself, not just n - 1.
    clearArray(bag.count, n);
    stream.fillBelow(n, n, draws);
    for (int i = 0; i < n; i++)
        bag.count[draws[i]]++;
    if (K == 2) {
        // in a register: a count in memory would wait on its last store
        int second = 0;
        for (int i = 0; i < n; i++)
            second += classOf[draws[i]];
        // The draws total n, so the first class gets what the second leaves; this needs labels of
        // exactly 0 and 1.
        bag.classDraws[0] = n - second;
        bag.classDraws[1] = second;
    } else {
        clearArray(bag.classDraws, K);
        for (int i = 0; i < n; i++)
            bag.classDraws[classOf[draws[i]]]++;
    }
    int leftOut = 0;
    for (int s = 0; s < n; s++)
        leftOut |= bag.count[s] == 0;
    // With n = 4 and draws 0, 0, 2, 3, sample 1 is left out, yet the bag fails if sample 1 is the
    // sole member of its class.
    for (int k = 0; k < K; k++)
        if (bag.classDraws[k] == 0)
            return false;
    return leftOut != 0;
}

} // namespace

template <class Index>
LaneBag<Index> makeLaneBag(int sampleCount, int classCount, Arena &arena)
{
    return LaneBag<Index>{arena.array<Index>(sampleCount), arena.array<int>(classCount)};
}

template <class Index>
bool drawLaneBag(TreeStream &stream, const Index *classOf, int sampleCount, int classCount,
                 int *draws, LaneBag<Index> &bag)
{
    for (int tries = 0; tries < MAX_BAG_TRIES; tries++)
        if (drawOnce(stream, classOf, sampleCount, classCount, draws, bag))
            return true;
    return false;
}

template LaneBag<std::uint16_t> makeLaneBag<std::uint16_t>(int, int, Arena &);
template LaneBag<std::uint32_t> makeLaneBag<std::uint32_t>(int, int, Arena &);
template bool drawLaneBag<std::uint16_t>(TreeStream &, const std::uint16_t *, int, int, int *,
                                         LaneBag<std::uint16_t> &);
template bool drawLaneBag<std::uint32_t>(TreeStream &, const std::uint32_t *, int, int, int *,
                                         LaneBag<std::uint32_t> &);

} // namespace quill
