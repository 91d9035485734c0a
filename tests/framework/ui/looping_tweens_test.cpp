// The looping tween starters on the real engine, frames of 0.05 s: the delay counted from the
// first frame, the start value then, each pass eased by the library's default ease, restart
// for the rotation and back-and-forth for the move and the scale; and StopAnim.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/tween/ease.h"
#include "framework/ui/ugui_tweens.h"
#include "ui_test_fixture.h"

namespace {

using namespace ui_framework_test;

constexpr double kFrame = 0.05;

// Where a tween from 0 to 1 is `elapsed` seconds after its start, with passes of `duration`.
float progress(double elapsed, float duration, bool loop, bool yoyo) {
    double passes = elapsed / duration;
    if (!loop && passes >= 1.0) return 1.0f;
    int pass = static_cast<int>(std::floor(passes + 1e-9));
    double into = passes - pass;
    if (into < 1e-9) into = 0.0;
    float forward = ease(kDefaultEase, static_cast<float>(into));
    return yoyo && pass % 2 == 1 ? ease(kDefaultEase, static_cast<float>(1.0 - into)) : forward;
}

struct Case {
    const char* name;
    bool loop;
    bool yoyo;
    // Adds the component with From 0, To 1 (90 degrees about y for the rotation),
    // Duration 0.5 and Delay 0.25; the object starts elsewhere.
    std::function<void(SceneObject&)> add;
    // How far the object is from From towards To, 0 to 1.
    std::function<float(SceneObject&)> read;
};

template <class T>
T& configure(SceneObject& object, bool loop) {
    auto& tween = object.add_component<T>();
    tween.Loop = loop;
    tween.Duration = 0.5f;
    tween.Delay = 0.25f;
    return tween;
}

float rotated(SceneObject& o) {
    return Quaternion::angle(Quaternion::identity(), o.transform().local_rotation()) / 90.0f;
}

TEST(LoopingTweens, EachStartsAfterItsDelayAndPassesThroughTheSameValuesAsItsModel) {
    const Case cases[] = {
        {"rotate, restarting", true, false,
         [](SceneObject& o) {
             o.transform().set_local_euler_angles({0, 45, 0});
             configure<UGUITweemRotate>(o, true).To = {0, 90, 0};
         },
         rotated},
        {"move, back and forth", true, true,
         [](SceneObject& o) {
             o.transform().set_local_position({0.5f, 7, 7});
             configure<UGUITweenMove>(o, true).To = {1, 0, 0};
         },
         [](SceneObject& o) { return o.transform().local_position().x; }},
        {"scale, back and forth", true, true,
         [](SceneObject& o) {
             o.transform().set_local_scale({3, 3, 3});
             auto& s = configure<UGUITweenScale>(o, true);
             s.From = 0.0f;
             s.To = 1.0f;
         },
         [](SceneObject& o) { return o.transform().local_scale().y; }},
        {"move once", false, false,
         [](SceneObject& o) {
             o.transform().set_local_position({0.5f, 7, 7});
             configure<UGUITweenMove>(o, false).To = {1, 0, 0};
         },
         [](SceneObject& o) { return o.transform().local_position().x; }},
    };
    for (const Case& c : cases) {
        Harness h(kFrame);
        SceneObject* object = nullptr;
        h.load([&](Scene& scene) {
            object = &scene.create_object("Decor");
            c.add(*object);
        });
        // The routine starts on frame 1 (at 0.05 s) and its wait ends on frame 6 (0.30 s),
        // which sets From; the tween moves from frame 7 on.
        const float before = c.read(*object);
        h.step(5);
        EXPECT_EQ(c.read(*object), before) << c.name << ": still waiting";
        h.step(1);
        EXPECT_NEAR(c.read(*object), 0.0f, 1e-4f) << c.name << ": From applied";
        for (int frame = 1; frame <= 45; ++frame) {
            h.step(1);
            float expected = progress(frame * kFrame, 0.5f, c.loop, c.yoyo);
            EXPECT_NEAR(c.read(*object), expected, 2e-3f) << c.name << " at frame " << frame;
        }
        EXPECT_TRUE(h.errors().empty()) << c.name;
    }
}

struct ScaleTest : ::testing::Test {
    Harness h{kFrame};
    UGUITweenScale* scale = nullptr;
    Transform* t = nullptr;

    void start(bool loop, float delay) {
        h.load([&](Scene& scene) {
            auto& object = scene.create_object("Decor");
            scale = &object.add_component<UGUITweenScale>();
            scale->From = 3.0f;
            scale->To = 2.0f;
            scale->Loop = loop;
            scale->Delay = delay;
            t = &object.transform();
        });
    }
    float now() const { return t->local_scale().x; }
};

TEST_F(ScaleTest, StopDuringTheDelayCancelsTheStartForGood) {
    start(true, 1.0f);
    h.step(10);
    scale->StopAnim();
    expect_near(t->local_scale(), {1, 1, 1});
    h.step(60);
    expect_near(t->local_scale(), {1, 1, 1}, 0.0f, "the start never came");
}

TEST_F(ScaleTest, StopEndsALoopingTweenButNotOneThatPlaysOnce) {
    start(true, 0.0f);
    h.step(5);
    EXPECT_GT(now(), 2.0f);
    EXPECT_LT(now(), 3.0f);
    scale->StopAnim();
    h.step(30);
    expect_near(t->local_scale(), {1, 1, 1}, 0.0f, "the loop is over");

    start(false, 0.0f);
    h.step(5);
    scale->StopAnim();
    expect_near(t->local_scale(), {1, 1, 1});
    h.step(1);
    EXPECT_GT(now(), 2.0f) << "the single pass runs on from where it is";
    h.step(10);
    expect_near(t->local_scale(), {2, 2, 2}, 0.0f, "and ends on To");
}

TEST_F(ScaleTest, AnObjectSwitchedOffDuringTheDelayNeverStarts) {
    start(true, 0.5f);
    h.step(4);
    t->scene_object().set_active(false);
    h.step(4);
    t->scene_object().set_active(true);
    h.step(40);
    expect_near(t->local_scale(), {1, 1, 1}, 0.0f, "neither From nor To");
}

TEST_F(ScaleTest, AtItsDefaultsItSettlesOnOneAndStaysThere) {
    h.load([&](Scene& scene) {
        auto& object = scene.create_object("Decor");
        object.transform().set_local_scale({4, 4, 4});
        object.add_component<UGUITweenScale>();
        t = &object.transform();
    });
    h.step(2);
    expect_near(t->local_scale(), {1, 1, 1}, 0.0f);
    h.step(10);
    expect_near(t->local_scale(), {1, 1, 1}, 0.0f);
}

}  // namespace
