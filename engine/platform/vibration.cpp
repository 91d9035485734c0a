/*
 * Counts every request, whatever its length, and reports that no buzz happened.
 */
#include "engine/platform/vibration.h"

namespace engine {

namespace {
int g_asked = 0;
}  // namespace

bool vibrate(int) {
    ++g_asked;
    return false;
}

int vibrations_asked() { return g_asked; }

}  // namespace engine
