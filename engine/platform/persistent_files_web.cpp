#include <emscripten/emscripten.h>

#include "engine/platform/persistent_files.h"

namespace engine {

void files_changed() {
    // The page owns the IndexedDB mount (web/page/pottery.js): it saves once per batch.
    EM_ASM({
        if (Module.persistFiles) Module.persistFiles();
    });
}

}  // namespace engine
