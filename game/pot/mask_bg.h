#pragma once

// MaskBG: the full-screen panel that carries the lock screen (start button and tap prompt)
// and the reward screen (the reward panel).

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace GameViews {

class MaskBG : public engine::Component {
public:
    // Scene data.
    engine::Ref<engine::SceneObject> _StartBtn;
    engine::Ref<engine::SceneObject> _RewardPanel;
    engine::Ref<engine::SceneObject> _ClickToStart;

    void Show();
    void Hide();
    void LockScreen();
    void RewardScreen();
};

}  // namespace GameViews
