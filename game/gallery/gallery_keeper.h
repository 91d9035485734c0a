#pragma once

// GalleryKeeper: keeps every fired pot. When the stage view enters the reward, it reads the
// pot's state, renders its small picture with the pot's snapshot camera and writes a new
// gallery entry. A save that fails is said in the log and on the reward screen; the reward
// and the reload go on as ever.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/pot/model_view.h"
#include "game/pot/object_snapshot.h"
#include "game/pot/pottery_prototype.h"

namespace Gallery {

class GalleryKeeper : public engine::Component {
public:
    // Scene data.
    engine::Ref<GameViews::ModelView> _View;
    engine::Ref<GameViews::PotteryPrototype> _Pot;
    engine::Ref<GameViews::ViewUtils::ObjectSnapshot> _Snapshot;
    engine::Ref<engine::Text> _Message;  // on the reward screen: why a pot was not kept
    static constexpr float kPictureSize = 256;
    // The screen's message is broken into lines this long (its label is 680 wide at size 26).
    static constexpr std::size_t kMessageColumns = 44;

    // The entry the last fired pot went to; none before, or when it could not be kept.
    std::optional<std::string> lastEntry;

    // Keeps the pot as it is now; logs and shows why when it cannot. Never raises.
    void KeepThePot();

protected:
    void on_first_frame() override;
};

}  // namespace Gallery
