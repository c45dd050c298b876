// Packing of a 0/1 vector into the bits of an int and back. The arithmetic is
// done on unsigned values: shifting a signed int into or past its sign bit,
// or by 32 or more, is undefined behaviour in C++.
#include "quill.h"

extern "C" {

int pack(int n, int *bits)
{
    unsigned int packed = 0;
    for (int i = n - 1; i >= 0; i--)
        packed += static_cast<unsigned int>(bits[i]) << (i % 32);
    return static_cast<int>(packed);
}

void unpack(int value, int *bits)
{
    // Read as unsigned, a negative value ends after 32 bits instead of
    // shifting its sign bit in forever.
    unsigned int remaining = static_cast<unsigned int>(value);
    for (int i = 0; remaining != 0; i++) {
        bits[i] = static_cast<int>(remaining & 1u);
        remaining >>= 1;
    }
}

} // extern "C"
