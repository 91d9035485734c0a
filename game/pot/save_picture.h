#pragma once

// SavePicture: the reward screen's button that keeps a picture of the finished pot. It takes
// the pot's snapshot (into the data folder's Screenshots, as the snapshot always writes) and
// hands the file to the player: in the browser the page offers it as a download. The message
// on the reward screen says where it went, as EXPORT's does.

#include <cstddef>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/pot/object_snapshot.h"

namespace GameViews {

class SavePicture : public engine::Component {
public:
    engine::Ref<engine::Button> _Button;                      // scene data
    engine::Ref<ViewUtils::ObjectSnapshot> _Snapshot;         // scene data: the pot's
    engine::Ref<engine::Text> _Message;                       // scene data: says where it went
    static constexpr std::size_t kMessageColumns = 44;
    static constexpr float kPictureSize = 512;

    // Takes and offers the picture; logs and shows where it went, or why it could not be made.
    void Save();

protected:
    void on_first_frame() override;

private:
    void Say(const std::string& text);
};

}  // namespace GameViews
