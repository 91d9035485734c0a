#pragma once

// SavePicture: the reward screen's button that keeps a picture of the finished pot. It takes
// the pot's snapshot (into the data folder's Screenshots, as the snapshot always writes) and
// hands the file to the player: in the browser the page offers it as a download.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/pot/object_snapshot.h"

namespace GameViews {

class SavePicture : public engine::Component {
public:
    engine::Ref<engine::Button> _Button;                      // scene data
    engine::Ref<ViewUtils::ObjectSnapshot> _Snapshot;         // scene data: the pot's
    static constexpr float kPictureSize = 512;

    // Takes and offers the picture; logs where it went, or why it could not be made.
    void Save();

protected:
    void on_first_frame() override;
};

}  // namespace GameViews
