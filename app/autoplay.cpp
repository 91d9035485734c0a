#include "app/autoplay.h"

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_rect.h"
#include "game/tools/tools_control.h"

namespace app {

namespace {

using engine::SceneObject;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using GameViews::ModelViewStage;

constexpr int kFinger = 1;
constexpr int kMaxSweeps = 80;
constexpr float kClampX = 0.5f;       // aimed inside the clay: the rig holds it at x = 1
constexpr float kSweepLow = 0.1f, kSweepHigh = 2.9f;  // the heights a sweep runs between

SceneObject& object(const char* name) {
    SceneObject* found = SceneObject::find(name);
    if (found == nullptr) throw AutoplayError(fmt::format("the screen shows no \"{}\"", name));
    return *found;
}

Vector2 centre_of(const SceneObject& ui) { return ui.get_component<engine::UiRect>()->world_centre(); }

}  // namespace

const char* stage_name(ModelViewStage stage) {
    switch (stage) {
        case ModelViewStage::LockScreen:
            return "LockScreen";
        case ModelViewStage::Shaping:
            return "Shaping";
        case ModelViewStage::Painting:
            return "Painting";
        case ModelViewStage::Baking:
            return "Baking";
        case ModelViewStage::Baking2:
            return "Baking2";
        case ModelViewStage::Reward:
            return "Reward";
    }
    return "unknown";
}

Autoplay::Autoplay(Hooks hooks) : hooks_(std::move(hooks)) {}

GameViews::ModelView* Autoplay::view() {
    return object("ModelView").get_component<GameViews::ModelView>();
}

bool Autoplay::shown(const char* name) {
    return SceneObject::find(name) != nullptr;
}

Vector2 Autoplay::screen_of(Vector3 world) {
    Vector3 p = view()->_Camera->world_to_screen_point(world);
    return {p.x, p.y};
}

void Autoplay::run(engine::Routine script) {
    engine::RoutineRunner runner;
    runner.start(std::move(script));
    while (runner.advance()) hooks_.step();
}

void Autoplay::follow_the_stages() {
    if (followed_) return;
    GameViews::ModelView* current = view();
    followed_ = *current;
    // A fresh view is on the lock screen the scene starts as, which no event announces.
    entered(current->localStage);
    current->OnStageChanged.add([this](ModelViewStage stage) { entered(stage); });
    // What the pot tells of each step is all the player reads of the shaping.
    if (current->_Model)
        current->_Model->Shaped.add([this](const GameViews::ShapingStep& step) { progress_ = step.progress; });
}

void Autoplay::entered(ModelViewStage stage) {
    stage_ = stage;
    hooks_.print(fmt::format("Stage: {}", stage_name(stage)));
}

engine::Routine Autoplay::frame() {
    co_await engine::next_frame{};
    follow_the_stages();
}

engine::Routine Autoplay::stage(ModelViewStage stage, double seconds, const char* what) {
    co_await wait_for([this, stage] { return stage_ == stage; }, seconds, what);
}

engine::Routine Autoplay::frames(int count) {
    for (int i = 0; i < count; ++i) co_await frame();
}

engine::Routine Autoplay::seconds(double seconds) {
    const double until = engine::Time::now() + seconds;
    while (engine::Time::now() < until) co_await frame();
}

engine::Routine Autoplay::wait_for(std::function<bool()> done, double seconds, const char* what) {
    const double until = engine::Time::now() + seconds;
    while (!done()) {
        if (engine::Time::now() > until) throw AutoplayError(fmt::format("{} did not come within {} s", what, seconds));
        co_await frame();
    }
}

engine::Routine Autoplay::touch(Vector2 point, TouchPhase phase) {
    engine::Input::inject_touch(kFinger, point, phase);
    engine::Input::inject_mouse_move(point);  // as on a phone, the pointer follows the finger
    co_await frame();
}

engine::Routine Autoplay::tap(const char* name) {
    const Vector2 point = centre_of(object(name));
    co_await touch(point, TouchPhase::Began);
    co_await touch(point, TouchPhase::Ended);
}

engine::Routine Autoplay::pot() {
    co_await take_the_clamp();
    co_await shape();
    co_await tap("NextBtn");
    co_await stage(ModelViewStage::Painting, 2, "painting");
    for (std::size_t i = 0; i < std::size(kBandColours); ++i) co_await paint_band(kBandColours[i], kBandHeights[i]);
    co_await tap("NextBtn");
    co_await stage(ModelViewStage::Baking, 2, "baking");
    co_await stage(ModelViewStage::Reward, 15, "the reward");
    co_await frames(2);  // let the reward screen lay itself out
}

engine::Routine Autoplay::take_the_clamp() {
    // START, then the first touch lifts the start mask and hands over the clamp.
    co_await frame();
    co_await wait_for([] { return shown("StartBtn"); }, 5, "the lock screen");
    co_await tap("StartBtn");
    co_await stage(ModelViewStage::Shaping, 2, "shaping");
    co_await tap("StartMask");
    co_await touch(screen_of({kClampX, kSweepLow, 0}), TouchPhase::Began);
}

engine::Routine Autoplay::sweep_step(int sweep, int step) {
    const float t = static_cast<float>(step) / kFramesPerSweep;
    const float y = sweep % 2 == 1 ? kSweepLow + (kSweepHigh - kSweepLow) * t
                                   : kSweepHigh - (kSweepHigh - kSweepLow) * t;
    co_await touch(screen_of({kClampX, y, 0}), TouchPhase::Moved);
}

engine::Routine Autoplay::shape() {
    // The finger sweeps the clamp slowly up and down the wall, pressing the clay, until the
    // progress shows NEXT.
    int sweeps = 0;
    while (!shown("NextBtn")) {
        if (++sweeps > kMaxSweeps) throw AutoplayError(fmt::format("NEXT did not show after {} sweeps", kMaxSweeps));
        for (int step = 0; step <= kFramesPerSweep; ++step) co_await sweep_step(sweeps, step);
    }
    co_await touch(screen_of({kClampX, 1.5f, 0}), TouchPhase::Ended);
    hooks_.print(fmt::format("Shaped in {} sweeps; progress {:.2f}", sweeps, progress_));
}

engine::Routine Autoplay::paint_band(const char* colour, float height) {
    const float z = view()->_ToolsControl->_Brush->transform().position().z;
    // A tap on the palette is the palette's: the brush neither follows it nor paints.
    const std::string button = fmt::format("{}Btn", colour);
    co_await tap(button.c_str());
    co_await seconds(0.3);
    // The brush lands where the finger does, held against the spinning pot for one turn (50
    // degrees a second) and a little more.
    const Vector2 at = screen_of({0.0f, height, z});
    co_await touch(at, TouchPhase::Began);
    co_await seconds(360.0 / 50.0 + 0.3);
    co_await touch(at, TouchPhase::Ended);
    hooks_.print(fmt::format("Painted a {} band", colour));
}

engine::Routine Autoplay::next_pot() {
    co_await tap("ReloadBtn");
    co_await frames(2);
    co_await wait_for([this] { return shown("StartBtn") && stage_ == ModelViewStage::LockScreen; }, 5,
                      "the new lock screen");
}

}  // namespace app
