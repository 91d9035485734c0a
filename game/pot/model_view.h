#pragma once

// ModelView: the pottery screen's stage flow. It wires the start, next, reset and reload
// buttons, follows the shaping progress on the typed bus, and moves the play through its
// stages — lock screen, shaping, painting, baking in two phases, reward. Each stage entry
// shows and hides parts of the screen, picks the rig's tool, switches touch gestures, and in
// the baking stages moves the camera. Every stage entry is told to `OnStageChanged`, so the
// rest of the game follows the play without reading `localStage` every frame.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/pot/model_view_stage.h"
#include "game/pot/pottery_prototype.h"
#include "game/tools/messages.h"
#include "game/tools/tools_control.h"

namespace GameViews {

class ModelView : public engine::Component {
public:
    ModelView();

    // Scene data.
    engine::Ref<engine::SceneObject> _MaskBG;  // carries the MaskBG
    engine::Ref<engine::SceneObject> _ModelUpperCanvas;
    engine::Ref<engine::Slider> _Progress;
    engine::Ref<engine::SceneObject> _ColorList;
    engine::Ref<engine::SceneObject> _Paints;
    engine::Ref<engine::SceneObject> _BlurBaking;
    engine::Ref<engine::SceneObject> _CupPath;
    engine::Ref<GameUtils::Control::ToolsControl> _ToolsControl;
    engine::Ref<engine::Button> _StartBtn;
    engine::Ref<engine::Button> _ResetBtn;
    engine::Ref<engine::Button> _NextBtn;
    engine::Ref<engine::Button> _ReloadBtn;
    engine::Ref<PotteryPrototype> _Model;
    std::vector<engine::Ref<engine::SceneObject>> _ModelAttachments;
    engine::Ref<engine::Camera> _Camera;
    engine::Ref<engine::Text> _Score;
    // Set by code.
    static constexpr float BakingTime = 7.0f;  // the first baking phase, seconds
    static constexpr float NextThreshold = 0.85f;  // progress above it shows NEXT
    float timeCounter = 0.0f;
    ModelViewStage localStage = ModelViewStage::LockScreen;
    // Told the stage just entered, once its entry actions are done (so a listener sees the
    // stage's screen); a value outside the stages is not told. The lock screen the scene
    // starts as is no entry.
    engine::Event<ModelViewStage> OnStageChanged;

protected:
    void on_first_frame() override;
    void on_frame() override;
    void on_destroy() override;

private:
    friend struct ModelViewAccess;  // tests drive stages the buttons cannot reach

    // Stores the stage; a value outside the stages does nothing more.
    void ChangeStage(ModelViewStage stage);
    void OnBakingEnd();
    void OnGameEnd();

    void OnStart();
    void OnNext();
    void OnReset();
    void OnReload();
    void OnProgress(const MessageBus::Messages::BMUpdateProgress& msg, const std::optional<std::string>& sender);
};

}  // namespace GameViews
