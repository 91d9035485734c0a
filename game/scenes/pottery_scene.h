#pragma once

// The pottery screen: the pot on its wheel, the tool rig, the portrait UI, the stage view and
// the game manager, arranged as the lock screen.

namespace scenes {

inline constexpr const char* kPotteryScene = "Pottery";

// Registers the scene under kPotteryScene once; later calls do nothing. Returns the name.
const char* register_pottery_scene();

}  // namespace scenes
