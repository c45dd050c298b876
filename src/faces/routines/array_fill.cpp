// Zero-filling of work and output arrays. Counts are widened before the byte
// size is computed so that large arrays never overflow an int.
#include <cstring>
#include "quill.h"

extern "C" {

void zeroInt(int *array, int count)
{
    if (count > 0)
        std::memset(array, 0, static_cast<size_t>(count) * sizeof(int));
}

void zeroDouble(double *array, int count)
{
    if (count > 0)
        std::memset(array, 0, static_cast<size_t>(count) * sizeof(double));
}

} // extern "C"
