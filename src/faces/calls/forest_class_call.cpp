// The classes that a learn_curves() forest chooses from given votes, vote
// ties broken by the draws that the run used for its test set: the stream
// of the last tree's forest under the run's key, sample after sample. On
// the run's own test votes this repeats its test classes exactly.
#include <cmath>
#include "core/common/tree_streams.h"
#include "core/error/error_rates.h"
#include "faces/calls/call_args.h"
#include "faces/package_entries.h"

extern "C" SEXP quill_forest_class(SEXP votes, SEXP treeCount, SEXP voteDivisor,
                                   SEXP streamKey)
{
    using namespace quill;
    if (TYPEOF(votes) != REALSXP || !Rf_isMatrix(votes))
        callError("the votes must be a double matrix with a column per sample");
    const int classCount = Rf_nrows(votes), sampleCount = Rf_ncols(votes);
    const int trees = Rf_asInteger(treeCount);
    if (classCount < 1 || trees < 1 || trees == NA_INTEGER)
        callError("the votes need a class and the forest a tree");
    const double *divisor = doubleVector(voteDivisor, classCount, "vote_divisor");
    const double *words = doubleVector(streamKey, 2, "stream key");
    for (int i = 0; i < 2; i++)
        if (!(words[i] >= 0.0 && words[i] < 4294967296.0 && words[i] == std::floor(words[i])))
            callError("the stream key must hold two 32-bit words");
    StreamKey key = {{static_cast<std::uint32_t>(words[0]), static_cast<std::uint32_t>(words[1])}};
    TreeStream stream = openStream(key, STREAM_VOTES, static_cast<std::uint32_t>(trees - 1));
    RandomSource random = sourceOf(stream);
    SEXP classes = PROTECT(Rf_allocVector(INTSXP, sampleCount));
    const double *vote = REAL(votes);
    for (int i = 0; i < sampleCount; i++) {
        INTEGER(classes)[i] = 1;
        chooseForestClass(vote + static_cast<long>(i) * classCount, classCount, trees, divisor,
                          INTEGER(classes) + i, random);
    }
    UNPROTECT(1);
    return classes;
}
