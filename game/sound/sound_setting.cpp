/*
 * Keeps one word in a small file of the data folder: a save replaces the file whole, and a load
 * takes whatever it cannot make out as sound on.
 */
#include "game/sound/sound_setting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_descriptor.h"
#include "engine/platform/persistent_files.h"

namespace GameSound {

std::string SoundSetting::Path() {
    return (std::filesystem::path(engine::Application::data_path()) / kFileName).string();
}

bool SoundSetting::Load() {
    // Only a plain file, never through a link nor waiting on a pipe put in its place, and
    // only its first bytes: "on" or "off".
    const engine::FileDescriptor fd(::open(Path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    // The check is made on the descriptor already open, so the file checked is the file read.
    if (!fd.open() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
    char text[16] = {};
    const ssize_t got = ::read(fd.get(), text, sizeof text - 1);
    if (got <= 0) return true;
    std::istringstream words(std::string(text, static_cast<std::size_t>(got)));
    std::string word;
    if (!(words >> word)) return true;
    // The match is exact: "off\n" is read as the word "off" and gives false, while "OFF" leaves
    // the sound on.
    return word != "off";
}

void SoundSetting::Save(bool on) {
    try {
        // Does nothing when the folder is there; its failure lands in the same catch as the
        // write's.
        std::filesystem::create_directories(engine::Application::data_path());
        engine::replace_file_atomically(Path(), std::string_view(on ? "on\n" : "off\n"), engine::kOwnFile);
        engine::files_changed();
    } catch (const std::exception& error) {
        engine::Log::warning("The sound setting was not kept: {}", error.what());
    }
}

}  // namespace GameSound
