#include "store/MemoryUse.h"

// Any header of the C library defines __GLIBC__ under glibc.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void mapLargeBuffersApart()
{
#ifdef __GLIBC__
    // A fixed threshold also stops glibc from raising it after each large buffer it frees.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
