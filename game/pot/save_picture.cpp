#include "game/pot/save_picture.h"

#include <filesystem>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/platform/downloads.h"

namespace GameViews {

void SavePicture::on_first_frame() {
    if (_Button) _Button->on_click.add([this] { Save(); });
}

void SavePicture::Save() {
    if (!_Snapshot) return;
    try {
        _Snapshot->TakeSnapshot({kPictureSize, kPictureSize});
    } catch (const engine::Error& error) {
        engine::Log::error("The pot's picture was not saved: {}", error.what());
        return;
    }
    const std::string& path = _Snapshot->lastPath;
    engine::Log::info("Saved the pot's picture: {}", path);
    if (!engine::offer_download(path, std::filesystem::path(path).filename().string()))
        engine::Log::warning("The pot's picture could not be offered as a download");
}

}  // namespace GameViews
