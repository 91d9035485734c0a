// What the shaping screen tells the player: the hint, the guide's pulse when a press moves
// the bar, the bar's fill easing towards what it shows, and a buzz when NEXT appears.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/vibration.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/bus/message_bus.h"
#include "game/pot/shaping_feedback.h"
#include "game/tools/messages.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;
using MessageBus::Messages::BMUpdateProgress;

struct ShapingFeedback : ScreenTest {
    float fill() { return progress().fill_rect->anchor_max().x; }
    void publish(float progress) {
        MessageBus::MessageBus::Instance().Publish(BMUpdateProgress(progress), std::nullopt);
    }
    // The largest scale and alpha of the guide's dots.
    std::pair<float, float> dots() {
        Transform& path = object("CupPath").transform();
        float scale = 0.0f, alpha = 0.0f;
        for (std::size_t i = 0; i < path.child_count(); ++i) {
            scale = std::max(scale, path.child(i).local_scale().x);
            alpha = std::max(alpha, path.child(i).scene_object().get_component<Image>()->color().a);
        }
        return {scale, alpha};
    }
    void start_shaping() {
        tap("StartBtn");
        tap("StartMask");
    }
};

TEST_F(ShapingFeedback, TheHintShowsThroughShapingOnly) {
    EXPECT_FALSE(shown("ShapingHint"));
    tap("StartBtn");
    ASSERT_TRUE(shown("ShapingHint"));
    EXPECT_EQ(object("ShapingHint").get_component<Text>()->text(),
              "Press the clay in to the dotted line:\nthe bar fills as its widest part gets there");
    shape_the_pot();
    EXPECT_TRUE(shown("ShapingHint"));
    tap("NextBtn");
    EXPECT_FALSE(shown("ShapingHint"));
}

TEST_F(ShapingFeedback, APressThatMovesTheBarPulsesTheGuideSoftlyThenItRests) {
    start_shaping();
    auto& pot = *view()._Model;
    int steps = 0;
    pot.Shaped.add([&](const GameViews::ShapingStep&) { ++steps; });
    h.step(30);
    EXPECT_EQ(dots(), std::pair(1.0f, 0.75f)) << "at rest before any press";

    press(screen_of({0.5f, 1.5f, 0}));
    while (steps == 0) h.step();
    float widest = 0.0f, brightest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        h.step();
        widest = std::max(widest, dots().first);
        brightest = std::max(brightest, dots().second);
    }
    EXPECT_GT(widest, 1.25f);
    EXPECT_LE(widest, 1.35f + 1e-4f) << "soft: no more than the pulse's swell";
    EXPECT_GT(brightest, 0.95f);
    lift(screen_of({0.5f, 1.5f, 0}));
    // Off the clay: the bar stays put, the guide comes back to rest exactly.
    rig()._Clamp->get_component<ToolsItem>()->SetTargetPos({2.5f, 1.5f, 0});
    h.step_seconds(2.0);
    const int after = steps;
    h.step_seconds(1.0);
    ASSERT_EQ(steps, after);
    EXPECT_EQ(dots(), std::pair(1.0f, 0.75f));
}

// While shaping the fill shows the pot's steps on the way from the untouched clay to NEXT;
// the bar's value stays what the stage view sets. Outside shaping it eases to that value.
TEST_F(ShapingFeedback, TheFillEasesTowardsWhatItShowsAndTheBarsValueStaysAsSet) {
    start_shaping();
    auto& pot = *view()._Model;
    auto& feedback = *object("HUD").get_component<GameViews::ShapingFeedback>();
    std::optional<float> told;
    pot.Shaped.add([&](const GameViews::ShapingStep& step) { told = step.progress; });
    h.step();
    ASSERT_EQ(fill(), 0.0f);
    // The whole wall swept in, so that the widest part comes in.
    press(screen_of({0.5f, 0.1f, 0}));
    for (int i = 0; i < 4000 && !(told && *told > pot.TemplateProgress() + 0.1f); ++i)
        drag(screen_of({0.5f, 0.1f + 2.8f * std::abs(std::fmod(static_cast<float>(i) / 180.0f, 2.0f) - 1.0f), 0}));
    ASSERT_TRUE(told);
    EXPECT_GT(feedback.FillFor(*told), 0.1f);
    float last = fill();
    for (int i = 0; i < 3; ++i) {
        h.step();
        EXPECT_GT(fill(), last) << "frame " << i << " moves towards it";
        last = fill();
    }
    lift(screen_of({0.5f, 1.5f, 0}));
    h.step_seconds(1.5);
    EXPECT_NEAR(fill(), feedback.FillFor(*told), 1e-4f);
    EXPECT_EQ(progress().value(), *told) << "the value is the stage view's";

    GameViews::ModelViewAccess::ChangeStage(view(), ModelViewStage::Painting);
    for (float target : {0.6f, 0.2f}) {
        const float from = fill();
        publish(target);
        EXPECT_EQ(progress().value(), target) << "the value is the bar's at once";
        float was = from;
        for (int i = 0; i < 6; ++i) {
            h.step();
            const float now = fill();
            EXPECT_NE(now, target) << "frame " << i;
            EXPECT_TRUE(target > from ? now > was : now < was) << "frame " << i << " moves towards it";
            was = now;
        }
        h.step_seconds(1.5);
        EXPECT_EQ(fill(), target);
    }
}

TEST_F(ShapingFeedback, TheDeviceBuzzesWhenAStepFirstShowsNext) {
    const int before = vibrations_asked();
    shape_the_pot();
    h.step();
    EXPECT_EQ(vibrations_asked(), before + 1);
    press(screen_of({0.5f, 1.5f, 0}), 120);  // more presses while NEXT stays
    lift(screen_of({0.5f, 1.5f, 0}));
    EXPECT_EQ(vibrations_asked(), before + 1);
    tap("ResetBtn");
    EXPECT_FALSE(shown("NextBtn"));
    shape_the_pot();
    EXPECT_EQ(vibrations_asked(), before + 2) << "each time it appears";
}

}  // namespace
