#include "engine/core/free_memory.h"

#include <cstdlib>
#if defined(__GLIBC__)  // set by the C library header above
#include <malloc.h>
#endif

namespace engine {

void release_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
