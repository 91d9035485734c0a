#include "game/sound/sound_setting.h"

#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/persistent_files.h"

namespace GameSound {

std::string SoundSetting::Path() {
    return (std::filesystem::path(engine::Application::data_path()) / kFileName).string();
}

bool SoundSetting::Load() {
    std::ifstream file(Path());
    std::string word;
    if (!(file >> word)) return true;
    return word != "off";
}

void SoundSetting::Save(bool on) {
    try {
        std::filesystem::create_directories(engine::Application::data_path());
        engine::replace_file_atomically(Path(), std::string_view(on ? "on\n" : "off\n"));
        engine::files_changed();
    } catch (const std::exception& error) {
        engine::Log::warning("The sound setting was not kept: {}", error.what());
    }
}

}  // namespace GameSound
