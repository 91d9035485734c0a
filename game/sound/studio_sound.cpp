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
#include "engine/input/input.h"
#include "engine/paint/paint_brush.h"
#include "engine/physics/primitive_colliders.h"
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
    if (_view) _view->OnStageChanged.remove(_stageListener);
}

void StudioSound::Follow(ModelView& view) {
    _view = view;
    _stageListener = view.OnStageChanged.add([this](ModelViewStage stage) {
        if (stage == ModelViewStage::Reward && _voices && _voices->chime) PlayOnce(*_voices->chime, kChimeLevel);
    });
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

    // The clamp's press, from nothing to its head's radius deep; a hand on the clay presses
    // as a clamp half-way in.
    float press = view != nullptr ? std::min(PressDepth(*view) / 0.28f, 1.0f) : 0.0f;
    if (view != nullptr && press == 0.0f && HandOnClay(*view)) press = kHandPress;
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

// The clay's radius at a world height: the widest of the pot's ring of vertices nearest that
// height (the spinning pot presents its widest to whatever touches it), or nothing beyond its
// foot and rim by more than `margin` metres. A few hundred vertices; a ray against the pot's
// collider would cost far more (its hull has every vertex of the mesh).
std::optional<float> StudioSound::ClayRadius(const GameViews::PotteryPrototype& pot, float world_y, float margin) {
    const auto& rings = pot.layerSortedIndices;
    if (!pot.meshFilter || rings.empty()) return std::nullopt;
    const engine::Transform& t = pot.transform();
    const Vector3 scale = t.local_scale();
    const float height = t.inverse_transform_point({t.position().x, world_y, t.position().z}).y;
    if (height < rings.begin()->first - margin / scale.y || height > rings.rbegin()->first + margin / scale.y)
        return std::nullopt;
    auto ring = rings.lower_bound(height);
    if (ring == rings.end() || (ring != rings.begin() && height - std::prev(ring)->first < ring->first - height))
        ring = std::prev(ring);
    const std::vector<Vector3>& vertices = pot.meshFilter->mesh()->vertices();
    float radius = 0.0f;
    for (std::int32_t i : ring->second) {
        const Vector3& v = vertices[static_cast<std::size_t>(i)];
        radius = std::max(radius, std::hypot(v.x * scale.x, v.z * scale.z));
    }
    return radius;
}

// How far the clamp's head is pushed into the clay: the clay's radius at the head's height
// against how far in the head reaches. 0 off the clay.
float StudioSound::PressDepth(const ModelView& view) {
    if (!view._ToolsControl || !view._Model) return 0.0f;
    const engine::Ref<engine::SceneObject>& clamp = view._ToolsControl->_Clamp;
    if (!clamp || !clamp->active_in_hierarchy()) return 0.0f;
    const auto* head = clamp->get_component<engine::SphereCollider>();
    if (head == nullptr || !head->active_and_enabled()) return 0.0f;
    const Vector3 at = clamp->transform().position();
    const Vector3 axis = view._Model->transform().position();
    const float reach = head->radius();
    const std::optional<float> clay = ClayRadius(*view._Model, at.y, reach);
    if (!clay) return 0.0f;
    const float from_axis = Vector2(at.x - axis.x, at.z - axis.z).magnitude();
    return std::clamp(*clay - (from_axis - reach), 0.0f, 2.0f * reach);
}

// Whether the hand, chosen instead of the clamp, is on the clay: a press is down where the pot
// is seen. The press's ray is walked through the cylinder round the pot's bounds, in steps of
// a few centimetres, until it is inside the clay's radius at its height.
bool StudioSound::HandOnClay(const ModelView& view) {
    const auto* rig = view._ToolsControl.get();
    if (rig == nullptr || !rig->handChosen || !rig->touchStarted || rig->targetToolsType != ToolsType::Clamp ||
        !view._Model || !view._Camera)
        return false;
    Vector3 screen;
    if (engine::Input::touch_count() > 0)
        screen = Vector3(engine::Input::get_touch(0).position.x, engine::Input::get_touch(0).position.y, 0.0f);
    else if (engine::Input::get_mouse_button(0))
        screen = engine::Input::mouse_position();
    else
        return false;
    const GameViews::PotteryPrototype& pot = *view._Model;
    if (!pot.meshRenderer) return false;
    const Vector3 axis = pot.transform().position();
    const engine::Ray ray = view._Camera->screen_point_to_ray(screen);
    const Vector3 d = ray.direction.normalized();
    const Vector2 from(ray.origin.x - axis.x, ray.origin.z - axis.z), way(d.x, d.z);
    const Vector3 extents = pot.meshRenderer->bounds().extents;
    const float bound = std::max(extents.x, extents.z);
    // Where the ray is within `bound` of the axis: a <= t <= b.
    const float a2 = Vector2::dot(way, way), b2 = 2.0f * Vector2::dot(from, way),
                c2 = Vector2::dot(from, from) - bound * bound;
    const float disc = b2 * b2 - 4.0f * a2 * c2;
    if (a2 < 1e-8f || disc < 0.0f) return false;
    const float enter = (-b2 - std::sqrt(disc)) / (2.0f * a2), leave = (-b2 + std::sqrt(disc)) / (2.0f * a2);
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = enter + (leave - enter) * static_cast<float>(i) / kSteps;
        if (t <= 0.0f) continue;
        const Vector3 at = ray.origin + d * t;
        const std::optional<float> clay = ClayRadius(pot, at.y, 0.0f);
        if (clay && Vector2(at.x - axis.x, at.z - axis.z).magnitude() <= *clay) return true;
    }
    return false;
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
