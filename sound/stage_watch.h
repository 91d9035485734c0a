#pragma once

// StageWatch: the stage the pottery screen is in, and the moment it changes, as the sounds
// need it (the chime comes with the reward). The stage view does not announce its changes,
// so the watch looks at its stage once a frame; it is the one place to change should the
// view come to announce them.

#include <optional>

#include "engine/core/scene_object.h"

#include "pot/model_view.h"

namespace GameSound {

class StageWatch {
public:
    // The view's stage now, or nothing without a view; `entered` is set when it differs from
    // the stage of the last look (a new view starts a new watch: its first stage counts).
    std::optional<GameViews::ModelViewStage> Look(const GameViews::ModelView* view, bool& entered) {
        entered = false;
        if (view == nullptr) {
            last_.reset();
            return std::nullopt;
        }
        const auto id = view->scene_object().instance_id();
        if (id != last_view_) {
            last_view_ = id;
            last_.reset();
        }
        entered = last_ != view->localStage;
        last_ = view->localStage;
        return last_;
    }

private:
    int last_view_ = 0;  // the instance id of the view's object (ids start at 1)
    std::optional<GameViews::ModelViewStage> last_;
};

}  // namespace GameSound
