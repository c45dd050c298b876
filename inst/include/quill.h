/*
 * quill: the public interface of the native library.
 *
 * Every routine below is exported with C linkage under the name given here.
 * Routines that R calls through .C() take every argument by pointer; the
 * routines that serve the library itself take counts by value and matrix
 * views by pointer.
 *
 * Numbering: class labels, sample numbers in sort orders, variable numbers in
 * splitVar and node numbers in childNode are 1-based; omega, rankings and
 * per-sample, per-class and per-variable arrays are indexed from 0.
 *
 * Random numbers come from R's unif_rand(). Routines that draw without
 * bracketing the draws themselves (draw_omega, findbestsplit, buildtree,
 * TestSetError, inbagError) must run between GetRNGstate() and
 * PutRNGstate().
 */
#ifndef QUILL_H
#define QUILL_H

#ifdef __cplusplus
extern "C" {
#endif

/* A row-pointer view over a flat, row-major int array. */
typedef struct matrix {
    int rowCount;
    int colCount;
    int *data;
    int **rowPtr;
} matrix;

/* The same view over doubles. */
typedef struct matrixdouble {
    int rowCount;
    int colCount;
    double *data;
    double **rowPtr;
} matrixdouble;

/* ---- Matrix views and array helpers ---------------------------------- */

matrix *matrixMatrix(int rowCount, int colCount);
matrix *matrixMatrixfromV(int rowCount, int colCount, int *data);
matrixdouble *matrixdoubleMatrix(int rowCount, int colCount);
matrixdouble *matrixdoubleMatrixfromV(int rowCount, int colCount, double *data);
void matrixCopy(matrix *destination, matrix *source);
void matrixPrint(matrix *m);
void matrixdoublePrint(matrixdouble *m);
void zeroInt(int *array, int count);
void zeroDouble(double *array, int count);
int pack(int n, int *bits);
void unpack(int value, int *bits);

/* ---- Presorted sample order ------------------------------------------ */

void makeA(matrixdouble *x, matrix *sortOrder, matrix *valueRank);
void modA(matrix *sortOrder, int *inBagCount, int *nodeSamples, int *inBag);

/* ---- Best split search ----------------------------------------------- */

void findbestsplit(int *sortOrder, int *valueRank, int *classLabel,
                   int *varCount, int *classCount, int *firstPos, int *lastPos,
                   double *classTotal, int *bestVar, double *splitDecrease,
                   int *bestSplit, int *noSplit, int *varsPerTree,
                   double *sampleWeight, double *classTotalRight,
                   double *classTotalLeft, int *omega);

/* ---- Tree growing ---------------------------------------------------- */

void buildtree(int *sortOrder, int *valueRank, int *classLabel, int *varCount,
               int *sampleCount, int *classCount, int *childNode,
               int *splitVar, int *splitLow, int *splitHigh,
               double *giniDecrease, int *nodeState, int *nodeSpan,
               int *nodeFirstPos, double *nodeClassTotal, double *classTotal,
               int *moveScratch, int *nodeCapacity, int *goesLeft,
               int *minNodeSize, int *nodeSamples, int *varsPerTree,
               int *splitVarFlag, int *terminalClass, int *nodeCount,
               double *sampleWeight, double *classTotalRight,
               double *classTotalLeft, int *inBagCount, int *omega);

void movedata(int *sortOrder, int *moveScratch, int *varCount,
              int *sampleCount, int *firstPos, int *lastPos, int *goesLeft,
              int *nodeSamples, int *bestVar, int *bestSplit, int *leftEnd);

/* ---- Split values and tree prediction -------------------------------- */

void Xtranslate(double *x, int varCount, int nodeCapacity, int sampleCount,
                int *splitVar, int *splitLow, int *splitHigh,
                double *splitValue, int *nodeState, int nodeCount);

void predictClassTree(double *xPredict, int predictCount, int rowLength,
                      int *childNode, int *nodeState, double *splitValue,
                      int *splitVar, int *terminalClass, int *treeClass,
                      int *terminalNode);

/* ---- Tree and forest error rates ------------------------------------- */

void oobTree(int count, int *classLabel, int *treeClass, int *inBag,
             double *errorRate, int treeIndex);
void oobTreeWeight(int count, int *classLabel, int *treeClass, int *inBag,
                   double *errorRate, int treeIndex, double *classWeight);
void TestSetError(matrixdouble *voteCounts, int *treeClass, int *classLabel,
                  int *forestClass, int count, int classCount, int treeNumber,
                  double *errorRate, double *voteDivisor, int useClassWeight,
                  double *classWeight);
void inbagError(int count, int classCount, int *classLabel,
                matrix *voteCounts, double *errorRate, int *forestClass,
                double *voteDivisor, int *treeClass, int treeNumber,
                int useClassWeight, double *classWeight);

/* ---- Weight vector operations ---------------------------------------- */

void proba_init(double *proba, int *varCount);
void simplexe(double *proba, int *varCount);
void draw_omega(double *proba, int *varCount, int *omega, int *varsPerTree,
                double *cumProba, int *varOrder);

/* ---- Weighting and learning procedures ------------------------------- */

void classForest(matrixdouble *x, int *dims, int *classLabel, int *classCount,
                 int *options, int *treeCount, int *varsPerTree,
                 double *classFrequency, int *nodeCapacity,
                 int *treeNodeCount, int *nodeState, int *splitVar,
                 int *childNode, int *terminalClass, double *splitValue,
                 double *treeError, int *treeBagCount, double *giniDecrease,
                 double *classTotalLeft, double *classTotalRight,
                 double *nodeClassTotal, double *classTotal,
                 double *sampleWeight, int *splitHigh, int *splitLow,
                 int *nodeSpan, int *nodeFirstPos, int *inBag,
                 int *terminalNode, int *moveScratch, int *nodeSamples,
                 int *splitVarFlag, int *treeClass, int *classSize,
                 int *goesLeft, matrix *sortOrder, matrix *bagSortOrder,
                 matrix *valueRank, double *proba, int *omega,
                 double *gradient, int iteration, double *meanOobError,
                 double *cumProba, int *varOrder, int *bagCount,
                 double *classWeight);

void classAgregTree(double *x, int *dims, int *classLabel, int *classCount,
                    int *options, int *treeCount, int *iterationCount,
                    int *stableIteration, int *varsPerTree, int *topCount,
                    int *nodeCapacity, int *treeNodeCount, int *nodeState,
                    int *splitVar, int *childNode, int *terminalClass,
                    double *splitValue, int *treeBagCount,
                    double *meanOobError, double *proba);

void classLearn(double *x, int *dims, int *classLabel, int *classCount,
                int *treeCount, int *varsPerTree, int *topVarCount,
                double *classPrior, double *voteDivisor, int *trainVotes,
                int *nodeCapacity, int *treeNodeCount, int *nodeState,
                int *splitVar, int *childNode, int *terminalClass,
                double *splitValue, double *testX, int *testLabel,
                int *testCount, double *testVotes, int *testForestClass,
                int *trainForestClass, double *testError, double *trainError,
                double *varScore, int *useClassWeight, double *classWeight);

#ifdef __cplusplus
}
#endif

#endif /* QUILL_H */
