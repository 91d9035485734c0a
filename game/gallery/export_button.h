#pragma once

// ExportButton: EXPORT on the reward screen, beside SAVE. It exports the pot the keeper has
// just kept, as .glb and .stl into the data folder's Exports/ (in the browser, downloads),
// and says on the screen where they went or why they did not.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/gallery/gallery_keeper.h"

namespace Gallery {

class ExportButton : public engine::Component {
public:
    // Scene data.
    engine::Ref<engine::Button> _Button;
    engine::Ref<GalleryKeeper> _Keeper;
    engine::Ref<engine::Text> _Message;

    void Export();

protected:
    void on_first_frame() override;
};

}  // namespace Gallery
