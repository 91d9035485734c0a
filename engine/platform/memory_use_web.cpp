#include <emscripten/heap.h>

#include "engine/platform/memory_use.h"

namespace engine {

MemoryUse memory_use() {
    // The memory only grows, so its size now is also the highest it has been.
    const double mb = static_cast<double>(emscripten_get_heap_size()) / (1024.0 * 1024.0);
    return {mb, mb};
}

}  // namespace engine
