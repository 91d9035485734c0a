/*
 * Listens for stage changes from the first frame on and, at the reward, gathers state, time and
 * picture into one KeptPot before the folder is touched. A std::exception from any of those steps
 * or from the write ends in the log and, if a label is wired, on screen.
 */
#include "game/gallery/gallery_keeper.h"

#include <chrono>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/wrap_words.h"
#include "game/gallery/gallery_folder.h"

namespace Gallery {

void GalleryKeeper::on_first_frame() {
    if (!_View) return;
    _View->OnStageChanged.add([this](GameViews::ModelViewStage stage) {
        if (stage == GameViews::ModelViewStage::Reward) KeepThePot();
    });
}

void GalleryKeeper::KeepThePot() {
    // Cleared before the attempt, so a failure doesn't leave the previous pot's name here.
    lastEntry.reset();
    if (_Message) _Message->scene_object().set_active(false);
    try {
        KeptPot pot;
        pot.state = _Pot->ReadState();
        pot.madeUnixMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        pot.picture = _Snapshot->RenderSnapshot({kPictureSize, kPictureSize});
        GalleryFolder folder = GalleryFolder::OfTheDataFolder();
        const std::string name = folder.Keep(pot);
        // Set after Keep has returned, so a name here means the entry was written.
        lastEntry = name;
        engine::Log::info("Kept the pot in the gallery: {}", (folder.Root() / name).string());
    } catch (const std::exception& error) {
        engine::Log::error("The pot was not kept in the gallery: {}", error.what());
        if (_Message) {
            _Message->set_text(engine::wrap_words(std::string("Not kept in the gallery:\n") + error.what(), kMessageColumns));
            _Message->scene_object().set_active(true);
        }
    }
}

}  // namespace Gallery
