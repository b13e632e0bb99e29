#pragma once

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace brimvale {

// Gives the allocator's free pages back to the system. The allocator keeps what was freed for
// later; after a window or a view has let go of much at once that is not wanted again soon, that
// is memory the program holds for nothing. Only glibc can be asked.
inline void returnFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace brimvale
