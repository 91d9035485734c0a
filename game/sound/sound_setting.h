#pragma once

// Whether the player wants sound, kept in the data folder ("sound.txt": "on" or "off") so
// the game remembers it from one run to the next. Sound is on until the player turns it off.

#include <string>

namespace GameSound {

struct SoundSetting {
    static constexpr const char* kFileName = "sound.txt";

    // On when the file is missing or unreadable, or says anything but "off".
    static bool Load();
    // Written whole (a cut write leaves the old setting); a failure is logged, not raised:
    // the sound still follows the button for this run.
    static void Save(bool on);
    static std::string Path();
};

}  // namespace GameSound
