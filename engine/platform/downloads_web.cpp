#include <emscripten/emscripten.h>

#include "engine/platform/downloads.h"

namespace engine {

bool offer_download(const std::string& path, const std::string& name) {
    // The page does the saving (web/page/pottery-page.js); a page without it offers nothing.
    return EM_ASM_INT(
               {
                   if (!Module.offerDownload) return 0;
                   return Module.offerDownload(UTF8ToString($0), UTF8ToString($1)) ? 1 : 0;
               },
               path.c_str(), name.c_str()) != 0;
}

bool offers_downloads() {
    return true;
}

}  // namespace engine
