/*
 * A click exports the pot last kept and shows the outcome on the screen. The handler is attached
 * on the first frame and does all its work within the click. Success, failure and nothing kept all
 * end in the same message text.
 */
#include "game/gallery/export_button.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/wrap_words.h"
#include "game/gallery/export_files.h"

namespace Gallery {

void ExportButton::on_first_frame() {
    if (_Button) _Button->on_click.add([this] { Export(); });
}

void ExportButton::Export() {
    std::string said;
    if (!_Keeper || !_Keeper->lastEntry) {
        said = "This pot was not kept, so there is nothing to export";
    } else {
        try {
            for (const std::string& path : ExportIntoTheDataFolder(*_Keeper->lastEntry))
                engine::Log::info("Exported the pot: {}", path);
            said = "Exported as .glb and .stl " + WhereTheExportWent();
        } catch (const std::exception& error) {
            // Caught here so that a failed export ends as a message, not as an exception out of
            // the click.
            engine::Log::error("The pot {} was not exported: {}", *_Keeper->lastEntry, error.what());
            said = std::string("Not exported:\n") + error.what();
        }
    }
    if (_Message) {
        _Message->set_text(engine::wrap_words(said, GalleryKeeper::kMessageColumns));
        _Message->scene_object().set_active(true);
    }
}

}  // namespace Gallery
