/*
 * Turns a button click into a picture file: the snapshot writes it, its path is read back, and the
 * file is offered as a download. A failed snapshot ends the run with a message instead.
 */
#include "game/pot/save_picture.h"

#include <filesystem>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/platform/downloads.h"
#include "engine/ui/wrap_words.h"

namespace GameViews {

void SavePicture::on_first_frame() {
    if (_Button) _Button->on_click.add([this] { Save(); });
}

void SavePicture::Save() {
    if (!_Snapshot) return;
    try {
        // Must come first, as lastPath is read for the new file afterwards. Only engine::Error is
        // caught here.
        _Snapshot->TakeSnapshot({kPictureSize, kPictureSize});
    } catch (const engine::Error& error) {
        engine::Log::error("The pot's picture was not saved: {}", error.what());
        Say(std::string("Not saved:\n") + error.what());
        return;
    }
    const std::string& path = _Snapshot->lastPath;
    engine::Log::info("Saved the pot's picture: {}", path);
    const std::string file = std::filesystem::path(path).filename().string();
    // A refused download is only logged, because the file already exists and the message below
    // still holds.
    if (!engine::offer_download(path, file))
        engine::Log::warning("The pot's picture could not be offered as a download");
    Say("Saved the picture to the Screenshots folder:\n" + file);
}

void SavePicture::Say(const std::string& text) {
    if (!_Message) return;
    _Message->set_text(engine::wrap_words(text, kMessageColumns));
    _Message->scene_object().set_active(true);
}

}  // namespace GameViews
