// Matrix printouts go through R's console so that every R front end shows
// them and capture.output() can read them.
#include <R_ext/Print.h>
#include "quill.h"

extern "C" {

void matrixPrint(matrix *m)
{
    for (int i = 0; i < m->rowCount; i++) {
        for (int j = 0; j < m->colCount; j++)
            Rprintf("%5d ", m->rowPtr[i][j]);
        Rprintf("\n");
    }
}

void matrixdoublePrint(matrixdouble *m)
{
    for (int i = 0; i < m->rowCount; i++) {
        for (int j = 0; j < m->colCount; j++)
            Rprintf("%5f ", m->rowPtr[i][j]);
        Rprintf("\n");
    }
}

} // extern "C"
