// The floor of the screen's work, for the benchmark: what any screen of
// one-variable trees must do, with nothing else. For every variable of a
// two-class data set: sort its values, then grow `trees` one-variable
// trees, each on a fresh bootstrap sample, with the size rule of
// learn_weights()'s screen (samples weighted by their class frequency;
// nodes of at most the bag's smallest weighted class total, and pure
// nodes, not split), and count each tree's out-of-bag error.
//
// It grows them the fastest way known to us, which is also the screen's:
// one pass over the sorted samples per tree gives the running class counts
// of the in-bag samples and of the out-of-bag ones, a node scores the cuts
// where the class changes from those counts, and a leaf's error is a
// difference of them. Left out, as no floor needs them: missing values,
// more than two classes, streams keyed by column (one xorshift generator
// per thread instead), tie draws (the first best cut wins), thresholds
// between values (out-of-bag samples between two in-bag ones go right),
// blocks of columns and any check of the input.
//   bench/native/build-floor.sh builds it;
//   .Call("screen_floor", x, y, trees, threads, seed) gives the out-of-bag
//   error sum of every variable's trees (y: 0 and 1).
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>
#include <Rinternals.h>

namespace {

struct Keyed {
    std::uint64_t key;
    int sample;
};

// Radix passes over the top three bytes of the keys, then insertion.
void sortKeyed(Keyed *keys, Keyed *scratch, int n)
{
    int histogram[3][256];
    std::memset(histogram, 0, sizeof histogram);
    for (int i = 0; i < n; i++)
        for (int b = 0; b < 3; b++)
            histogram[b][(keys[i].key >> (40 + 8 * b)) & 0xFF]++;
    Keyed *from = keys, *to = scratch;
    for (int b = 0; b < 3; b++) {
        int start = 0;
        for (int d = 0; d < 256; d++) {
            const int c = histogram[b][d];
            histogram[b][d] = start;
            start += c;
        }
        for (int i = 0; i < n; i++)
            to[histogram[b][(from[i].key >> (40 + 8 * b)) & 0xFF]++] = from[i];
        Keyed *swap = from;
        from = to;
        to = swap;
    }
    for (int i = 1; i < n; i++) {
        const Keyed k = from[i];
        int j = i;
        for (; j > 0 && from[j - 1].key > k.key; j--)
            from[j] = from[j - 1];
        from[j] = k;
    }
    if (from != keys)
        std::memcpy(keys, from, n * sizeof(Keyed));
}

inline std::uint64_t keyOf(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits >> 63) ? ~bits : bits | (1ULL << 63);
}

struct Node {
    int first, last, firstCut, lastCut, start, end;
};

struct Worker {
    int n;
    const int *y;
    double f0, f1;
    std::uint64_t state;
    std::vector<Keyed> keyed;
    std::vector<int> sample, cls, count, entryPos, inBefore, outBefore, cuts;
    std::vector<double> value;
    std::vector<Node> nodes;

    Worker(int samples, const int *labels, std::uint64_t seed)
        : n(samples), y(labels), state(seed | 1), keyed(2 * samples), sample(samples),
          cls(samples), count(samples), entryPos(samples + 1), inBefore(2 * samples + 2),
          outBefore(2 * samples + 2), cuts(samples), value(samples), nodes(2 * samples)
    {
        int second = 0;
        for (int s = 0; s < n; s++)
            second += y[s];
        f0 = static_cast<double>(n - second) / n;
        f1 = static_cast<double>(second) / n;
    }

    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>(state >> 32);
    }

    double tree()
    {
        std::memset(count.data(), 0, n * sizeof(int));
        for (int i = 0; i < n; i++)
            count[(static_cast<std::uint64_t>(next()) * n) >> 32]++;
        int in0 = 0, in1 = 0, out0 = 0, out1 = 0, E = 0, C = 0, last = -1;
        for (int p = 0; p < n; p++) {
            const int k = count[sample[p]], c = cls[p], second = -c, inBag = k != 0;
            entryPos[E] = p;
            inBefore[2 * E] = in0;
            inBefore[2 * E + 1] = in1;
            outBefore[2 * p] = out0;
            outBefore[2 * p + 1] = out1;
            // A cut before this entry when the class changes (values distinct).
            cuts[C] = E;
            C += inBag & (E > 0) & (c != last);
            last = inBag ? c : last;
            in0 += k & ~second;
            in1 += k & second;
            out0 += (1 - inBag) & ~second;
            out1 += (1 - inBag) & second;
            E += inBag;
        }
        inBefore[2 * E] = in0;
        inBefore[2 * E + 1] = in1;
        outBefore[2 * n] = out0;
        outBefore[2 * n + 1] = out1;
        const double smallest0 = f0 * in0, smallest1 = f1 * in1;
        const int nodeSize = static_cast<int>(smallest0 < smallest1 ? smallest0 : smallest1);
        nodes[0] = Node{0, E, 0, C, 0, n};
        int created = 1, missed = 0;
        for (int k = 0; k < created; k++) {
            const Node node = nodes[k];
            const int b0 = inBefore[2 * node.first], b1 = inBefore[2 * node.first + 1];
            const double p0 = inBefore[2 * node.last] - b0, p1 = inBefore[2 * node.last + 1] - b1;
            int cut = -1;
            if (node.last - node.first > nodeSize && p0 > 0 && p1 > 0) {
                double best = -1.0;
                for (int j = node.firstCut; j < node.lastCut; j++) {
                    const double l0 = inBefore[2 * cuts[j]] - b0, l1 = inBefore[2 * cuts[j] + 1] - b1;
                    const double a0 = f0 * l0, a1 = f1 * l1, c0 = f0 * (p0 - l0), c1 = f1 * (p1 - l1);
                    const double g = (a0 * a0 + a1 * a1) / (a0 + a1) + (c0 * c0 + c1 * c1) / (c0 + c1);
                    if (g > best) {
                        best = g;
                        cut = j;
                    }
                }
            }
            if (cut < 0) {
                if (k == 0)
                    return 0.0;
                const int leaf = f1 * p1 > f0 * p0;
                const int o0 = outBefore[2 * node.end] - outBefore[2 * node.start];
                const int o1 = outBefore[2 * node.end + 1] - outBefore[2 * node.start + 1];
                missed += leaf ? o0 : o1;
                continue;
            }
            const int e = cuts[cut], boundary = entryPos[e - 1] + 1;
            nodes[created++] = Node{node.first, e, node.firstCut, cut, node.start, boundary};
            nodes[created++] = Node{e, node.last, cut + 1, node.lastCut, boundary, node.end};
        }
        return static_cast<double>(missed) / (out0 + out1);
    }

    double variable(const double *column, int trees)
    {
        for (int s = 0; s < n; s++)
            keyed[s] = Keyed{keyOf(column[s]), s};
        sortKeyed(keyed.data(), keyed.data() + n, n);
        for (int p = 0; p < n; p++) {
            sample[p] = keyed[p].sample;
            cls[p] = y[keyed[p].sample];
            value[p] = column[keyed[p].sample];
        }
        double errors = 0.0;
        for (int t = 0; t < trees; t++)
            errors += tree();
        return errors;
    }
};

} // namespace

extern "C" SEXP screen_floor(SEXP x, SEXP y, SEXP trees, SEXP threads, SEXP seed)
{
    const int n = Rf_nrows(x), V = Rf_ncols(x), T = Rf_asInteger(trees);
    const int workers = Rf_asInteger(threads) > 1 ? Rf_asInteger(threads) : 1;
    const double *values = REAL(x);
    const int *labels = INTEGER(y);
    SEXP out = PROTECT(Rf_allocVector(REALSXP, V));
    double *errors = REAL(out);
    const std::uint64_t base = static_cast<std::uint64_t>(Rf_asInteger(seed)) * 0x9E3779B97F4A7C15ULL;
    auto run = [&](int w) {
        Worker worker(n, labels, base + static_cast<std::uint64_t>(w + 1) * 0xD1B54A32D192ED03ULL);
        const long from = static_cast<long>(V) * w / workers, to = static_cast<long>(V) * (w + 1) / workers;
        for (long v = from; v < to; v++)
            errors[v] = worker.variable(values + v * n, T);
    };
    std::vector<std::thread> pool;
    for (int w = 1; w < workers; w++)
        pool.emplace_back(run, w);
    run(0);
    for (std::thread &t : pool)
        t.join();
    UNPROTECT(1);
    return out;
}
