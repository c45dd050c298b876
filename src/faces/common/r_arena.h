#ifndef QUILL_R_ARENA_H
#define QUILL_R_ARENA_H

#include "core/common/arena.h"

namespace quill {

// An arena over R's transient memory (R_alloc, or S_alloc when zeroed),
// reclaimed by R when the .C() or .Call() call returns or is left by an
// error or an interrupt. Large blocks that are not zeroed are advised to
// use huge pages, which saves most of the page faults of their first touch.
Arena rTransientArena();

} // namespace quill

#endif
