/*
 * Drives the pottery screen as a state machine around `localStage`. Button handlers, the frame
 * timer and two delayed calls decide when to move on, and ChangeStage does the entry work and then
 * tells the listeners. Start and next lead the player as far as Baking; from there it runs by
 * itself: 7 seconds of Baking, 1 of Baking2, 2 more with the End tool, then Reward. The progress
 * slider is shared: bus messages fill it, and the baking timer does so during Baking.
 */
#include "game/pot/model_view.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/paint/painting.h"
#include "engine/tween/tween.h"
#include "game/pot/mask_bg.h"
#include "framework/bus/message_bus.h"
#include "game/tools/messages.h"

namespace GameViews {

using GameUtils::Control::ToolsType;
using MessageBus::Messages::BMUpdateProgress;

namespace {

void show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    object->set_active(shown);
}

// A component is switched through the object that carries it, so whatever else sits on that object
// goes with it. For a Ref to a SceneObject both overloads match equally and the plain function
// above wins.
template <class C>
void show(const engine::Ref<C>& component, bool shown) {
    component->scene_object().set_active(shown);
}

}  // namespace

// The names registered here must match the strings given to call_later below, which finds the
// handler by name.
ModelView::ModelView() {
    register_call("OnBakingEnd", [this] { OnBakingEnd(); });
    register_call("OnGameEnd", [this] { OnGameEnd(); });
}

void ModelView::on_first_frame() {
    _StartBtn->on_click.add([this] { OnStart(); });
    _NextBtn->on_click.add([this] { OnNext(); });
    _ResetBtn->on_click.add([this] { OnReset(); });
    MessageBus::MessageBus::Instance().Subscribe<BMUpdateProgress>(
        this, [this](const BMUpdateProgress& msg, const std::optional<std::string>& sender) {
            OnProgress(msg, sender);
        });
    _ReloadBtn->on_click.add([this] { OnReload(); });
}

// Only the first baking phase is timed here: 3.5 seconds in, the slider stands at 0.5. The counter
// is cleared before the stage changes, so a later Baking would start from zero.
void ModelView::on_frame() {
    if (localStage != ModelViewStage::Baking) return;
    timeCounter += engine::Time::delta();
    if (timeCounter >= BakingTime) {
        timeCounter = 0.0f;
        ChangeStage(ModelViewStage::Baking2);
    } else {
        _Progress->set_value(std::min(timeCounter / BakingTime, 1.0f));
    }
}

void ModelView::on_destroy() {
    MessageBus::MessageBus::Instance().UnsubscribeAll<BMUpdateProgress>();
}

void ModelView::OnStart() {
    ChangeStage(ModelViewStage::Shaping);
}

// Presses in any other stage are ignored.
void ModelView::OnNext() {
    if (localStage == ModelViewStage::Shaping)
        ChangeStage(ModelViewStage::Painting);
    else if (localStage == ModelViewStage::Painting)
        ChangeStage(ModelViewStage::Baking);
}

void ModelView::OnReset() {
    if (localStage == ModelViewStage::Shaping)
        _Model->ResetMesh();
    else if (localStage == ModelViewStage::Painting)
        engine::Painting::undo_all();
}

void ModelView::OnProgress(const BMUpdateProgress& msg, const std::optional<std::string>&) {
    const float p = msg.Progress;
    // Any small start is drawn as at least 0.05, so 0.01 already shows on the bar, while exactly 0
    // stays empty.
    _Progress->set_value(p > 0.0f && p < 0.05f ? 0.05f : p);
    // Past the threshold the bar jumps to full: 0.86 reads as 1. Falling back to 0.85 or less
    // hides the button again.
    if (p > NextThreshold) {
        _Progress->set_value(1.0f);
        show(_NextBtn, true);
    } else {
        show(_NextBtn, false);
    }
}

void ModelView::OnReload() {
    _Progress->set_value(0.0f);
    _Score->set_text("0");
    engine::Scenes::load(engine::Scenes::active_name());
}

void ModelView::ChangeStage(ModelViewStage stage) {
    localStage = stage;
    MaskBG& mask = *_MaskBG->get_component<MaskBG>();
    switch (stage) {
        case ModelViewStage::LockScreen:
            engine::Gestures::set_enabled(false);
            show(_Progress, false);
            mask.Show();
            mask.LockScreen();
            _Progress->set_value(1.0f);
            show(_ResetBtn, false);
            _ToolsControl->SetTargetGO(ToolsType::Empty);
            break;
        case ModelViewStage::Shaping:
            _Progress->set_value(0.0f);
            engine::Gestures::set_enabled(true);
            show(_Progress, true);
            mask.Hide();
            show(_CupPath, true);
            _ToolsControl->SetTargetGO(ToolsType::Clamp);
            show(_ResetBtn, true);
            break;
        case ModelViewStage::Painting:
            engine::Gestures::set_enabled(true);
            show(_CupPath, false);
            _ToolsControl->SetTargetGO(ToolsType::Brush);
            show(_ColorList, true);
            show(_Paints, true);
            show(_ResetBtn, true);
            break;
        case ModelViewStage::Baking:
            for (const auto& attachment : _ModelAttachments) show(attachment, false);
            engine::Tween::field_of_view(*_Camera, 110.0f, 1.0f);
            engine::Tween::position_y(_Camera->transform(), 5.0f, 1.0f);
            engine::Gestures::set_enabled(false);
            show(_ColorList, false);
            show(_Paints, false);
            show(_BlurBaking, true);
            show(_NextBtn, false);
            _ToolsControl->SetTargetGO(ToolsType::Baker);
            show(_ResetBtn, false);
            _Progress->set_value(0.0f);
            break;
        case ModelViewStage::Baking2:
            show(_BlurBaking, false);
            engine::Tween::field_of_view(*_Camera, 60.0f, 1.0f);
            engine::Tween::position_y(_Camera->transform(), 4.0f, 1.0f);
            // The wait equals the camera's one-second move back, so the Baker tool stays until the
            // view has settled.
            call_later("OnBakingEnd", 1.0f);
            _Model->Bake();
            break;
        case ModelViewStage::Reward:
            mask.Show();
            mask.RewardScreen();
            show(_ModelUpperCanvas, true);
            _Score->set_text("200");
            break;
        default:
            return;
    }
    OnStageChanged.invoke(stage);
}

void ModelView::OnBakingEnd() {
    _ToolsControl->SetTargetGO(ToolsType::End);
    call_later("OnGameEnd", 2.0f);
}

// The pot is turned back to its unrotated pose and the tool emptied before Reward is entered, so
// stage listeners find both already done.
void ModelView::OnGameEnd() {
    _Model->transform().set_rotation(engine::Quaternion::identity());
    _ToolsControl->SetTargetGO(ToolsType::Empty);
    ChangeStage(ModelViewStage::Reward);
}

}  // namespace GameViews
