/*
 * Makes a stream key from two uniform draws of R's generator, each scaled by 2^32 and cut to an
 * integer, so 0.5 becomes 2147483648.
 */
#include <R_ext/Random.h>
#include "faces/common/stream_key.h"

namespace quill {

StreamKey drawStreamKey()
{
    GetRNGstate();
    double first = unif_rand(), second = unif_rand();
    PutRNGstate();
    return streamKeyOf(first, second);
}

StreamKey streamKeyOf(double first, double second)
{
    const double words = 4294967296.0;
    return StreamKey{{static_cast<std::uint32_t>(first * words),
                      static_cast<std::uint32_t>(second * words)}};
}

} // namespace quill
