#include "game/sound/studio_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_device.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/paint/paint_brush.h"
#include "engine/ui/button.h"
#include "game/pot/rotate.h"
#include "game/sound/sound_setting.h"
#include "game/sound/studio_clips.h"

namespace GameSound {

namespace {

using engine::Vector2;
using engine::Vector3;
using GameUtils::Control::ToolsType;
using GameViews::ModelView;
using GameViews::ModelViewStage;

// How each loop's level and pitch move: the wheel has inertia, the clay answers the hand at
// once and lets go a little slower, the kiln swells and dies slowly.
constexpr LoopVoice::Motion kHumMotion{0.35f, 0.35f, 0.35f};
constexpr LoopVoice::Motion kClayMotion{0.04f, 0.09f, 0.08f};
constexpr LoopVoice::Motion kBrushMotion{0.05f, 0.12f, 0.1f};
constexpr LoopVoice::Motion kKilnMotion{0.6f, 0.45f, 0.6f};

// The pot's size, to turn a stroke's way across its texture into metres: round it (u) and up
// it (v).
constexpr float kPotRound = 2.0f * std::numbers::pi_v<float>;
constexpr float kPotHeight = 3.0f;
constexpr float kBrisk = 1.5f;  // metres a second: a stroke this fast swishes at its loudest

}  // namespace

StudioSound& StudioSound::Instance() {
    if (!instance) {
        engine::SceneObject& object = engine::SceneObject::create("StudioSound");
        object.set_persistent(true);
        instance = object.add_component<StudioSound>();
    }
    return *instance;
}

void StudioSound::on_create() {
    _soundOn = SoundSetting::Load();
    try {
        engine::AudioDevice::get();
    } catch (const engine::Error& error) {
        engine::Log::warning("The studio is silent: {}", error.what());
        return;
    }
    const StudioClips& clips = StudioClips::Get();
    engine::SceneObject& self = scene_object();
    auto one_shot = [&](const std::shared_ptr<engine::AudioClip>& clip) {
        engine::AudioSource& source = self.add_component<engine::AudioSource>();
        source.set_clip(clip);
        return engine::Ref<engine::AudioSource>(source);
    };
    _voices.emplace(Voices{LoopVoice(self, clips.hum, kHumMotion), LoopVoice(self, clips.clay, kClayMotion),
                           LoopVoice(self, clips.brush, kBrushMotion), LoopVoice(self, clips.kiln, kKilnMotion),
                           one_shot(clips.chime), {one_shot(clips.click), one_shot(clips.click)}});
    _master.jump_to(_soundOn ? 1.0f : 0.0f);
    _clickListener = engine::Button::any_click().add([this](engine::Button&) { OnClick(); });
}

void StudioSound::on_destroy() {
    if (_clickListener != 0) engine::Button::any_click().remove(_clickListener);
    _clickListener = 0;
    Unfollow();
}

void StudioSound::Follow(ModelView& view) {
    Unfollow();
    _view = view;
    _stageListener = view.OnStageChanged.add([this](ModelViewStage stage) {
        if (stage == ModelViewStage::Reward && _voices && _voices->chime) PlayOnce(*_voices->chime, kChimeLevel);
    });
    // The clay is heard from what the player does and what the pot tells of each step.
    _pressing = false;
    _stepAt.reset();
    _pot = view._Model;
    if (_pot)
        _stepListener = _pot->Shaped.add([this](const GameViews::ShapingStep& step) {
            if (step.tool == GameViews::ShapingTool::Reset) return;
            _stepPress = step.tool == GameViews::ShapingTool::Hand ? kHandPress
                                                                   : std::min(step.pressDepth / kHeadReach, 1.0f);
            _stepAt = engine::Time::now();
        });
    _rig = view._ToolsControl;
    if (_rig)
        _pressListener = _rig->Pressing.add([this](const GameUtils::Control::PlayerPress& press) {
            _pressing = press.down && (press.tool == GameUtils::Control::HeldTool::Clamp ||
                                       press.tool == GameUtils::Control::HeldTool::Hand);
        });
}

void StudioSound::Unfollow() {
    if (_view) _view->OnStageChanged.remove(_stageListener);
    if (_pot) _pot->Shaped.remove(_stepListener);
    if (_rig) _rig->Pressing.remove(_pressListener);
    _view = {};
    _pot = {};
    _rig = {};
}

void StudioSound::on_pause(bool paused) {
    _paused = paused;
    if (!paused || !_voices) return;
    for (LoopVoice* voice : {&_voices->hum, &_voices->clay, &_voices->brush, &_voices->kiln}) voice->Hush();
    for (auto* one_shot : {&_voices->chime, &_voices->clicks[0], &_voices->clicks[1]})
        if (*one_shot) (*one_shot)->stop();
}

void StudioSound::PlayOnce(engine::AudioSource& source, float level) {
    if (!_soundOn || _paused) return;
    source.set_volume(level * _master.value());
    source.play();
}

void StudioSound::OnClick() {
    if (!_voices) return;
    engine::Ref<engine::AudioSource>& click = _voices->clicks[_nextClick];
    _nextClick = (_nextClick + 1) % _voices->clicks.size();
    if (click) PlayOnce(*click, kClickLevel);
}

void StudioSound::on_late_frame() { Update(engine::Time::unscaled_delta()); }

void StudioSound::Update(float seconds) {
    if (!_voices || _paused) return;
    const float master = _master.follow(_soundOn ? 1.0f : 0.0f, seconds);
    if (!_view) {
        engine::SceneObject* object = engine::SceneObject::find("ModelView");
        if (ModelView* found = object != nullptr ? object->get_component<ModelView>() : nullptr) Follow(*found);
    }
    const ModelView* view = _view.get();
    // Turned off and faded out: every sound is paused, and nothing needs following.
    if (master == 0.0f && !_soundOn && !_voices->hum.Playing() && !_voices->clay.Playing() &&
        !_voices->brush.Playing() && !_voices->kiln.Playing())
        return;

    // Spin as a share of the pot's own: 1 at its 50 degrees a second.
    const float spin = view != nullptr ? std::min(Spin(*view) / kNominalSpin, 2.0f) : 0.0f;
    const float turning = std::min(spin, 1.0f);
    _voices->hum.Update(kHumLevel * std::pow(spin, 0.415f), 0.6f + 0.4f * spin, master, seconds);

    // The clay sounds while the player presses and the pot's steps come: as deep as the last
    // step's press (a hand as a clamp half-way in).
    const bool stepping = _stepAt && engine::Time::now() - *_stepAt < kPressHold;
    const float press = view != nullptr && _pressing && stepping ? _stepPress : 0.0f;
    _voices->clay.Update(press > 0.0f ? kClayLevel * (0.35f + 0.65f * press) * turning : 0.0f,
                         (1.05f - 0.15f * press) * (0.8f + 0.2f * turning), master, seconds);

    const float stroke = view != nullptr ? std::min(StrokeSpeed(*view, seconds) / kBrisk, 2.0f) : 0.0f;
    _voices->brush.Update(kBrushLevel * std::pow(std::min(stroke, 1.0f), 0.75f), 0.85f + 0.15f * stroke, master, seconds);

    const float swell = view != nullptr ? KilnSwell(*view, view->localStage) : 0.0f;
    _voices->kiln.Update(kKilnLevel * swell, 0.85f + 0.2f * swell, master, seconds);

    // One-shots under way follow the on/off fade too.
    if (master < 1.0f) {
        if (_voices->chime && _voices->chime->is_playing()) _voices->chime->set_volume(kChimeLevel * master);
        for (auto& click : _voices->clicks)
            if (click && click->is_playing()) click->set_volume(kClickLevel * master);
    }
}

float StudioSound::Spin(const ModelView& view) const {
    if (!view._Model) return 0.0f;
    const auto* rotate = view._Model->scene_object().get_component<GameViews::ViewUtils::Rotate>();
    if (rotate == nullptr || !rotate->active_and_enabled() || !rotate->rotationEnabled) return 0.0f;
    return std::abs(static_cast<float>(rotate->speed)) * engine::Time::scale();
}

// Metres a second the paint's point moves across the pot (a brush held still on the
// spinning pot moves too); 0 while no paint is laid.
float StudioSound::StrokeSpeed(const ModelView& view, float seconds) {
    const engine::PaintBrush* brush = nullptr;
    if (view._ToolsControl && view._ToolsControl->_Brush)
        brush = view._ToolsControl->_Brush->get_component<engine::PaintBrush>();
    const bool stroking = brush != nullptr && brush->active_and_enabled() && brush->stroking();
    float speed = 0.0f;
    if (stroking && _wasStroking && seconds > 0.0f) {
        const Vector2 uv = brush->stroke_uv();
        float du = uv.x - _lastStroke.x;
        du -= std::round(du);  // the shorter way round
        speed = std::hypot(du * kPotRound, (uv.y - _lastStroke.y) * kPotHeight) / seconds;
    } else if (stroking) {
        speed = kBrisk * 0.5f;  // the first touch of a stroke
    }
    _wasStroking = stroking;
    if (stroking) _lastStroke = brush->stroke_uv();
    return speed;
}

// The kiln from nothing to full: a third of its roar as the shield closes, swelling to all
// of it by the end of the first baking phase, held until the shield opens.
float StudioSound::KilnSwell(const ModelView& view, ModelViewStage stage) {
    const bool opening = view._ToolsControl && view._ToolsControl->targetToolsType == ToolsType::End;
    switch (stage) {
        case ModelViewStage::Baking:
            return 0.35f + 0.65f * std::clamp(view.timeCounter / ModelView::BakingTime, 0.0f, 1.0f);
        case ModelViewStage::Baking2:
            return opening ? 0.0f : 1.0f;
        default:
            return 0.0f;
    }
}

}  // namespace GameSound
