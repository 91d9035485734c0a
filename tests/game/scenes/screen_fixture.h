#pragma once

// The pottery screen loaded headless, and a player's hands: taps on UI objects by name and
// a finger that drags across the screen. Rendering is off unless a test looks at a picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "game/pot/model_view.h"
#include "game/scenes/pottery_scene.h"
#include "game/tools/tools_control.h"
#include "game/tools/tools_item.h"

namespace GameViews {
// Reaches the stage changes that no button makes.
struct ModelViewAccess {
    static void ChangeStage(ModelView& view, ModelViewStage stage) { view.ChangeStage(stage); }
};
}  // namespace GameViews

namespace screen_test {

using namespace engine;
using GameUtils::Control::ToolsControl;
using GameUtils::Control::ToolsItem;
using GameUtils::Control::ToolsType;
using GameViews::ModelView;
using GameViews::ModelViewStage;

constexpr int kFinger = 1;

struct ScreenTest : ::testing::Test {
    engine::testing::Harness h;

    // The stages the view has told, with the game time of each entry.
    struct Entry {
        ModelViewStage stage;
        double at;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entered;

    void SetUp() override {
        RenderSystem::get().render_every_frame = false;
        h.load(scenes::register_pottery_scene());
        h.step();
        follow_the_view();
    }

    // Listens to the view's stage changes; a reload brings a new view, followed from its
    // lock screen on.
    void follow_the_view() {
        if (followed_) return;
        followed_ = view();
        stage_ = ModelViewStage::LockScreen;
        view().OnStageChanged.add([this](ModelViewStage stage) {
            stage_ = stage;
            entered.push_back({stage, Time::now()});
        });
    }
    // The stage the play is in, as the view last told it.
    ModelViewStage stage() {
        follow_the_view();
        return stage_;
    }
    std::vector<ModelViewStage> stages_entered() const {
        std::vector<ModelViewStage> out;
        for (const Entry& e : entered) out.push_back(e.stage);
        return out;
    }

    static SceneObject& object(const std::string& name) {
        SceneObject* found = SceneObject::find(name);
        if (found == nullptr) throw std::runtime_error("no active object " + name);
        return *found;
    }
    static ModelView& view() { return *object("ModelView").get_component<ModelView>(); }
    static ToolsControl& rig() { return *object("ToolsControl").get_component<ToolsControl>(); }
    static Slider& progress() { return *view()._Progress; }
    static bool shown(const char* name) { return SceneObject::find(name) != nullptr; }

    // The centre of a UI object on screen.
    static Vector2 centre_of(const SceneObject& ui) { return ui.get_component<UiRect>()->world_centre(); }

    // A finger lands on the object and lifts off it, a frame each.
    void tap(const std::string& name) { tap_at(centre_of(object(name))); }
    void tap_at(Vector2 point) {
        press(point);
        lift(point);
    }

    // The finger down at `point`, then held there for `frames` frames. As on a phone, the
    // mouse pointer follows the first finger.
    void press(Vector2 point, int frames = 1) { finger(point, TouchPhase::Began, frames); }
    void drag(Vector2 point, int frames = 1) { finger(point, TouchPhase::Moved, frames); }
    void lift(Vector2 point) { finger(point, TouchPhase::Ended, 1); }
    void finger(Vector2 point, TouchPhase phase, int frames) {
        Input::inject_touch(kFinger, point, phase);
        Input::inject_mouse_move(point);
        h.step(frames);
    }

    // Starts shaping, lifts the start mask and works the clay with the clamp, sweeping the
    // finger slowly up and down the wall, until the next button shows. Returns the sweeps.
    int shape_the_pot() {
        if (shown("StartBtn")) tap("StartBtn");
        if (shown("StartMask")) tap("StartMask");
        press(screen_of({0.5f, 0.1f, 0}));
        int sweeps = 0;
        while (!shown("NextBtn") && sweeps < 60) {
            for (int i = 0; i <= 180; ++i) {
                float t = static_cast<float>(i) / 180.0f;
                drag(screen_of({0.5f, sweeps % 2 == 0 ? 0.1f + 2.8f * t : 2.9f - 2.8f * t, 0}));
            }
            ++sweeps;
        }
        lift(screen_of({0.5f, 1.5f, 0}));
        return sweeps;
    }

    // Where a world point is on screen.
    static Vector2 screen_of(Vector3 world) {
        Vector3 p = view()._Camera->world_to_screen_point(world);
        return {p.x, p.y};
    }

private:
    Ref<ModelView> followed_;
    ModelViewStage stage_ = ModelViewStage::LockScreen;
};

// A finger (the pointer following it, as a phone's window gives it) or the mouse's left
// button, through the real input path: a test of both takes the hand as its parameter.
enum class Hand { Finger, Mouse };

struct HandTest : ScreenTest, ::testing::WithParamInterface<Hand> {
    void down(Vector2 at) {
        Input::inject_mouse_move(at);
        if (GetParam() == Hand::Finger)
            Input::inject_touch(kFinger, at, TouchPhase::Began);
        else
            Input::inject_mouse_button(0, true);
        h.step();
    }
    void move(Vector2 at, int frames = 1) {
        Input::inject_mouse_move(at);
        if (GetParam() == Hand::Finger) Input::inject_touch(kFinger, at, TouchPhase::Moved);
        h.step(frames);
    }
    void up(Vector2 at) {
        Input::inject_mouse_move(at);
        if (GetParam() == Hand::Finger)
            Input::inject_touch(kFinger, at, TouchPhase::Ended);
        else
            Input::inject_mouse_button(0, false);
        h.step();
    }
};

}  // namespace screen_test
