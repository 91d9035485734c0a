// Window animations on the real engine: start values applied when played, steps run one
// after another with their delays, each kind of step reaching its end value, the step's
// curve as its ease, and the finish events (at once for an empty list).

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/curve.h"
#include "engine/core/errors.h"
#include "engine/ui/canvas_group.h"
#include "framework/ui/window_animation.h"
#include "framework/ui/window_base.h"
#include "ui_test_fixture.h"

namespace {

using namespace ui_framework_test;
using GameUtils::UI::WindowAnimation;
using GameUtils::UI::WindowAnimationData;
using GameUtils::UI::WindowAnimationType;
using GameUtils::UI::WindowBase;

// A window root with its animation and two objects to animate; frames of 0.05 s.
struct WindowAnimationTest : ::testing::Test {
    // Members are initialised in the order declared, and this order matters: the harness before
    // any object is created, and root before a and b, because child() parents them to it.
    Harness h{0.05};
    SceneObject& root = SceneObject::create("Window");
    WindowAnimation& animation = root.add_component<WindowAnimation>();
    SceneObject& a = child("A");
    SceneObject& b = child("B");
    int opened = 0;
    int closed = 0;

    void SetUp() override {
        // The counters add up over a whole test, so a test that plays more than once compares with
        // the count before.
        animation.OpenAnimationFinish.add([this] { ++opened; });
        animation.CloseAnimationFinish.add([this] { ++closed; });
    }
    SceneObject& child(const char* name) {
        auto& object = SceneObject::create(name);
        object.transform().set_parent(&root.transform(), false);
        return object;
    }
    // Fields not set here keep their defaults, which are no delay, 0.3 s, and zero for the From
    // and To values. A test sets only what it is about.
    static WindowAnimationData step(SceneObject& target, WindowAnimationType type) {
        WindowAnimationData data;
        data.Target = target;
        data.WindowAnimType = type;
        return data;
    }
    // Needs a CanvasGroup on the object. The targets are created without one and get it when a
    // fade is played, so call this only after playing.
    float alpha(SceneObject& object) { return object.get_component<CanvasGroup>()->alpha; }
};

TEST_F(WindowAnimationTest, TheWindowBaseComesWithItAndAnEmptyListFinishesAtOnceWithItsOwnEvent) {
    EXPECT_NE(root.get_component<WindowBase>(), nullptr) << "required";
    // The counts are read with no frame stepped in between, so the event has to be raised inside
    // the call itself.
    animation.PlayOpenWindowAnimation();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 0);
    animation.PlayCloseWindowAnimation();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    h.step(5);
    EXPECT_EQ(opened + closed, 2) << "nothing more later";
}

// A fades 0 -> 1 from 0.2 s to 0.5 s; B scales 0 -> 1 from 0.5 s to 1.0 s.
TEST_F(WindowAnimationTest, StepsRunOneAfterAnotherAfterTheirDelaysAndTheFinishComesAtTheEnd) {
    auto fade = step(a, WindowAnimationType::Alpha);
    fade.StartDelay = 0.2f;
    fade.Duration = 0.3f;
    fade.AlphaTo = 1.0f;
    auto grow = step(b, WindowAnimationType::Scale);
    grow.Duration = 0.5f;
    grow.ScaleTo = {1, 1, 1};
    // Differs from both the From value 0 and the To value 1, so the zero scale seen after the call
    // must have been set by it.
    b.transform().set_local_scale({3, 3, 3});
    animation.CloseWindowAnimationDatas = {fade, grow};

    animation.PlayCloseWindowAnimation();
    ASSERT_NE(a.get_component<CanvasGroup>(), nullptr) << "a group added for the fade";
    EXPECT_EQ(alpha(a), 0.0f) << "start values applied during the call";
    // B's own step begins only 0.5 s later, yet its start value is already in place: the start
    // values of the whole list are applied up front, not as each step begins.
    expect_near(b.transform().local_scale(), {0, 0, 0});
    EXPECT_EQ(closed, 0);

    struct Check {
        int frames;  // total so far
        float alpha;
        float scale;
        int finished;
    };
    // The values follow from the straight default curve. After 7 frames A is at (0.35 - 0.2) / 0.3
    // = 0.5, and after 19 frames B is at (0.95 - 0.5) / 0.5 = 0.9.
    const Check checks[] = {
        {4, 0.0f, 0.0f, 0},   // 0.2 s: A's delay just over
        {7, 0.5f, 0.0f, 0},   // 0.35 s: half way through A
        {10, 1.0f, 0.0f, 0},  // 0.5 s: A done, B starts
        {15, 1.0f, 0.5f, 0},  // 0.75 s
        {19, 1.0f, 0.9f, 0},  // 0.95 s
        {20, 1.0f, 1.0f, 1},  // 1.0 s
        {30, 1.0f, 1.0f, 1},
    };
    int stepped = 0;
    for (const Check& c : checks) {
        // The table holds totals, so only the difference is stepped: going from 4 to 7 runs 3
        // frames.
        h.step(c.frames - stepped);
        stepped = c.frames;
        const std::string at = "after " + std::to_string(c.frames) + " frames";
        EXPECT_NEAR(alpha(a), c.alpha, 1e-4f) << at;
        expect_near(b.transform().local_scale(), {c.scale, c.scale, c.scale}, 1e-4f, at);
        EXPECT_EQ(closed, c.finished) << at;
    }
    EXPECT_EQ(opened, 0);
}

// One step of each kind: where it starts when played and where it ends. A position starts
// relative to the parent and ends as an offset from the window root, at (100, 50, 7).
TEST_F(WindowAnimationTest, EachKindOfStepStartsAtItsFromValueAndEndsAtItsToValue) {
    using enum WindowAnimationType;
    struct Case {
        const char* name;
        WindowAnimationData data;
        Vector3 start, end;  // alpha as x
    };
    // Fields left out keep their zero defaults. That is why the first position case ends exactly
    // on the root, while the second ends at (100 - 10, 50 + 5, 7 + 0) = (90, 55, 7).
    const Case cases[] = {
        {"Alpha",
         {.WindowAnimType = Alpha, .AlphaFrom = 0.25f, .AlphaTo = 0.75f},
         {0.25f, 0, 0},
         {0.75f, 0, 0}},
        {"Position onto the root",
         {.WindowAnimType = Position, .PositionFrom = {1, 2, 3}},
         {1, 2, 3},
         {100, 50, 7}},
        {"Position off the root",
         {.WindowAnimType = Position, .PositionTo = {-10, 5, 0}},
         {0, 0, 0},
         {90, 55, 7}},
        {"Rotate",
         {.WindowAnimType = Rotate, .RotateFrom = {0, 0, 30}, .RotateTo = {0, 90, 0}},
         {0, 0, 30},
         {0, 90, 0}},
        {"Scale",
         {.WindowAnimType = Scale, .ScaleFrom = {2, 2, 2}, .ScaleTo = {1, 0.5f, 1}},
         {2, 2, 2},
         {1, 0.5f, 1}},
    };
    root.transform().set_position({100, 50, 7});
    Transform& t = a.transform();
    // Only a position needs the flag, as its start is read relative to the parent and its end in
    // world space. The other kinds are read the same way at both ends.
    auto read = [&](WindowAnimationType kind, bool atEnd) -> Vector3 {
        switch (kind) {
            case Alpha:
                return {alpha(a), 0, 0};
            case Position:
                return atEnd ? t.position() : t.local_position();
            case Rotate:
                return t.local_euler_angles();
            case Scale:
                return t.local_scale();
        }
        return {};
    };
    for (const Case& c : cases) {
        // No case starts at this position, so the start check of a position step cannot pass on a
        // value left over from the case before.
        t.set_local_position({9, 9, 9});
        WindowAnimationData data = c.data;
        data.Target = a;
        animation.OpenWindowAnimationDatas = {data};
        int before = opened;
        animation.PlayOpenWindowAnimation();
        const WindowAnimationType kind = c.data.WindowAnimType;
        expect_near(read(kind, false), c.start, 1e-3f, std::string(c.name) + ", start");
        h.step(6);  // 0.3 s, the default duration
        expect_near(read(kind, true), c.end, 1e-3f, std::string(c.name) + ", end");
        EXPECT_EQ(opened, before + 1) << c.name;
    }
}

TEST_F(WindowAnimationTest, TheStepsCurveIsItsEase) {
    auto fade = step(a, WindowAnimationType::Alpha);
    fade.AlphaTo = 1.0f;
    fade.Duration = 1.0f;
    // At 0.25 s of 1 s the curve gives 0.5, at 0.5 s it gives 1, and it stays there at 0.75 s. A
    // straight ease would give 0.25, 0.5 and 0.75 at the same checks.
    fade.Cuve = Curve::linear(0.0f, 0.0f, 0.5f, 1.0f);  // all the way by half time, then flat
    animation.OpenWindowAnimationDatas = {fade};
    animation.PlayOpenWindowAnimation();
    h.step(5);
    EXPECT_NEAR(alpha(a), 0.5f, 1e-4f);
    h.step(5);
    EXPECT_NEAR(alpha(a), 1.0f, 1e-4f);
    h.step(5);
    EXPECT_NEAR(alpha(a), 1.0f, 1e-4f);
}

TEST_F(WindowAnimationTest, AStepLeftAtItsDefaultsFadesFromZeroToZeroForAThirdOfASecond) {
    WindowAnimationData data;
    EXPECT_FALSE(data.Target);
    EXPECT_EQ(data.WindowAnimType, WindowAnimationType::Alpha);
    EXPECT_EQ(data.StartDelay, 0.0f);
    EXPECT_EQ(data.Duration, 0.3f);
    EXPECT_EQ(data.AlphaFrom, 0.0f);
    EXPECT_EQ(data.AlphaTo, 0.0f);
    for (Vector3 v : {data.PositionFrom, data.PositionTo, data.RotateFrom, data.RotateTo,
                      data.ScaleFrom, data.ScaleTo})
        EXPECT_EQ(v, Vector3::zero());
    for (float x : {0.0f, 0.25f, 0.5f, 1.0f})
        EXPECT_FLOAT_EQ(data.Cuve.evaluate(x), x) << "a straight line";

    data.Target = a;
    animation.OpenWindowAnimationDatas = {data};
    animation.PlayOpenWindowAnimation();
    // Five frames are 0.25 s, just short of the 0.3 s duration. Both ends of the fade are 0, so
    // only the event can show when the step is over.
    h.step(5);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(alpha(a), 0.0f);
    h.step(1);
    EXPECT_EQ(opened, 1) << "at 0.3 s";
}

TEST_F(WindowAnimationTest, PlayingAgainRunsBothToTheirEndsAndADestroyedWindowRaisesNothing) {
    auto fade = step(a, WindowAnimationType::Alpha);
    fade.Duration = 0.5f;
    animation.OpenWindowAnimationDatas = {fade};
    animation.PlayOpenWindowAnimation();
    h.step(4);
    // Starts 0.2 s into the first run without cancelling it. The first run ends at frame 10 and
    // the second at frame 4 + 10 = 14, which is where the two counts are taken.
    animation.PlayOpenWindowAnimation();
    h.step(6);
    EXPECT_EQ(opened, 1);
    h.step(4);
    EXPECT_EQ(opened, 2);

    animation.PlayOpenWindowAnimation();
    h.step(2);
    // The run is 0.1 s into its 0.5 s here, and the 20 frames after it go well past its end. The
    // animation is gone with its window, so from here on the test reads only the fixture's own
    // counter and the harness.
    destroy_immediate(root);  // the sequence runs out without its window
    h.step(20);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(WindowAnimationTest, AStepWithoutATargetRaisesBeforeAnythingChanges) {
    auto grow = step(b, WindowAnimationType::Scale);
    grow.ScaleFrom = {5, 5, 5};
    WindowAnimationData orphan;  // no target
    // The valid step stands first on purpose. If targets were checked one at a time while start
    // values were applied, b would already be at scale 5 when the orphan raised the error.
    animation.OpenWindowAnimationDatas = {grow, orphan};
    b.transform().set_local_scale({1, 1, 1});
    try {
        animation.PlayOpenWindowAnimation();
        ADD_FAILURE() << "no error";
    } catch (const ArgumentError& e) {
        // The error names the list that was played, not the step or its missing target.
        EXPECT_EQ(e.param_name(), "OpenWindowAnimationDatas");
    }
    expect_near(b.transform().local_scale(), {1, 1, 1});
    // Ten frames are 0.5 s, longer than the default 0.3 s, so a valid step started in spite of the
    // error would have finished and been counted.
    h.step(10);
    EXPECT_EQ(opened, 0);
}

}  // namespace
