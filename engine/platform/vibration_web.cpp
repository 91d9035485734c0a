#include <emscripten/emscripten.h>

#include "engine/platform/vibration.h"

namespace engine {

namespace {
int g_asked = 0;
}  // namespace

bool vibrate(int milliseconds) {
    ++g_asked;
    // Desktop browsers and some phones have no Vibration API; the page asks nothing of it.
    return EM_ASM_INT(
               {
                   if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return 0;
                   return navigator.vibrate($0) ? 1 : 0;
               },
               milliseconds) != 0;
}

int vibrations_asked() { return g_asked; }

}  // namespace engine
