// The exported error routines: one tree's out-of-bag error, and the forest
// so far on a test set (double votes) and on the training set (int votes).
// Their draws come from R's generator.
#include "quill.h"
#include "core/error/error_rates.h"
#include "faces/common/r_random.h"

namespace {

// Fills the vote settings by position for both routines below. Its neighbouring int pointers, and
// likewise its double pointers, could be swapped without a compiler complaint, so the order must
// follow ForestVotes.
quill::ForestVotes forestOf(int count, int classCount, int *classLabel, int *forestClass,
                            double *voteDivisor, int useClassWeight, double *classWeight)
{
    return quill::ForestVotes{count,       classCount,     classLabel, forestClass,
                              voteDivisor, useClassWeight, classWeight};
}

} // namespace

extern "C" {

void oobTree(int count, int *classLabel, int *treeClass, int *inBag, double *errorRate,
             int treeIndex)
{
    // Null takes the place of the class weights that oobTreeWeight passes. treeIndex is an offset
    // from 0: with 2, the address handed on is that of errorRate[2], the third entry.
    quill::outOfBagError(count, classLabel, treeClass, inBag, nullptr, errorRate + treeIndex);
}

void oobTreeWeight(int count, int *classLabel, int *treeClass, int *inBag, double *errorRate,
                   int treeIndex, double *classWeight)
{
    quill::outOfBagError(count, classLabel, treeClass, inBag, classWeight,
                         errorRate + treeIndex);
}

// *errorRate is both input and output: its old value goes into addTreeVotes and the result
// replaces it, so it must hold a value before the first call.
void TestSetError(matrixdouble *voteCounts, int *treeClass, int *classLabel, int *forestClass,
                  int count, int classCount, int treeNumber, double *errorRate,
                  double *voteDivisor, int useClassWeight, double *classWeight)
{
    // The draws come from R's generator, so the caller has to load the random state before this
    // call and store it afterwards.
    quill::RandomSource random = quill::rUniformSource();
    quill::ForestVotes forest = forestOf(count, classCount, classLabel, forestClass,
                                         voteDivisor, useClassWeight, classWeight);
    *errorRate = quill::addTreeVotes(forest, voteCounts->rowPtr, treeClass, treeNumber,
                                     *errorRate, random);
}

// The view's own rowCount and colCount are not consulted here, so count and classCount must match
// the shape behind rowPtr.
void inbagError(int count, int classCount, int *classLabel, matrix *voteCounts,
                double *errorRate, int *forestClass, double *voteDivisor, int *treeClass,
                int treeNumber, int useClassWeight, double *classWeight)
{
    quill::RandomSource random = quill::rUniformSource();
    quill::ForestVotes forest = forestOf(count, classCount, classLabel, forestClass,
                                         voteDivisor, useClassWeight, classWeight);
    *errorRate = quill::addTreeVotes(forest, voteCounts->rowPtr, treeClass, treeNumber,
                                     *errorRate, random);
}

} // extern "C"
