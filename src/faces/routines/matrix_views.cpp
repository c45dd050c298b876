// Row-pointer views over flat row-major arrays. Every piece of memory comes
// from R's transient allocator, so a view lives exactly as long as the .C()
// call that made it and nothing here is ever freed.
#include <cstring>
#include <R_ext/Memory.h>
#include "quill.h"

namespace {

template <class View, class Element>
View *makeView(int rowCount, int colCount, Element *data)
{
    View *view = reinterpret_cast<View *>(S_alloc(1, sizeof(View)));
    Element **rowPtr = reinterpret_cast<Element **>(
        S_alloc(rowCount > 0 ? rowCount : 0, sizeof(Element *)));
    view->data = data;
    view->rowPtr = rowPtr;
    view->colCount = colCount;
    view->rowCount = rowCount;
    for (int i = 0; i < rowCount; i++)
        rowPtr[i] = data + static_cast<size_t>(i) * colCount;
    return view;
}

template <class Element>
Element *allocateElements(int rowCount, int colCount)
{
    long count = (rowCount > 0 && colCount > 0)
                     ? static_cast<long>(rowCount) * static_cast<long>(colCount)
                     : 0;
    return reinterpret_cast<Element *>(S_alloc(count, sizeof(Element)));
}

} // namespace

extern "C" {

matrix *matrixMatrix(int rowCount, int colCount)
{
    return makeView<matrix>(rowCount, colCount, allocateElements<int>(rowCount, colCount));
}

matrix *matrixMatrixfromV(int rowCount, int colCount, int *data)
{
    return makeView<matrix>(rowCount, colCount, data);
}

matrixdouble *matrixdoubleMatrix(int rowCount, int colCount)
{
    return makeView<matrixdouble>(rowCount, colCount,
                                  allocateElements<double>(rowCount, colCount));
}

matrixdouble *matrixdoubleMatrixfromV(int rowCount, int colCount, double *data)
{
    return makeView<matrixdouble>(rowCount, colCount, data);
}

void matrixCopy(matrix *destination, matrix *source)
{
    if (source->rowCount <= 0 || source->colCount <= 0)
        return;
    size_t count = static_cast<size_t>(source->rowCount) * static_cast<size_t>(source->colCount);
    std::memcpy(destination->data, source->data, count * sizeof(int));
}

} // extern "C"
