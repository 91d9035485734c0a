// The button behaviours driven by real touches: long press in game time, multi-click in
// real time, the press-scale spring and hits only on opaque enough sprite pixels.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "framework/ui/click_scale.h"
#include "framework/ui/component_extension.h"
#include "framework/ui/irregula_button.h"
#include "framework/ui/long_passed_button.h"
#include "framework/ui/multi_click_button.h"
#include "ui_test_fixture.h"

namespace {

using namespace ui_framework_test;
using GameUtils::UI::ClickScale;
using GameUtils::UI::IrregulaButton;
using GameUtils::UI::LongPassedButton;
using GameUtils::UI::MultiClickButton;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// --- LongPassedButton: frames of a quarter second, so the press and the threshold fall on
// frame times exactly ---

struct LongPressTest : ::testing::Test {
    Harness h{0.25};
    Finger finger{h};
    SceneObject& canvas = make_canvas();
    SceneObject& pad = make_child(canvas, "Pad");
    LongPassedButton& button = pad.add_component<LongPassedButton>();
    int longPresses = 0;
    int clicks = 0;

    void SetUp() override {
        button.OnLongPress.add([this] { ++longPresses; });
        button.OnClick.add([this] { ++clicks; });
    }
};

TEST_F(LongPressTest, FiresOnceOnTheFirstFrameStrictlyPastTheThresholdAndSwallowsItsClick) {
    EXPECT_NE(pad.get_component<Image>(), nullptr) << "required";
    finger.down({0, 0});  // game time 0.25
    h.step(3);
    EXPECT_EQ(longPresses, 0);
    h.step(1);  // 1.25: exactly the threshold, not past it
    EXPECT_EQ(longPresses, 0);
    h.step(1);  // 1.5
    EXPECT_EQ(longPresses, 1);
    h.step(8);
    EXPECT_EQ(longPresses, 1) << "held on, it does not repeat";
    finger.up({0, 0});
    EXPECT_EQ(clicks, 0) << "the release of a long press is no click";

    finger.tap({0, 0});
    EXPECT_EQ(clicks, 1) << "the next press starts afresh";
    EXPECT_EQ(longPresses, 1);
}

TEST_F(LongPressTest, AShortPressAPressThatLeavesAndAFrozenClockRaiseNoLongPress) {
    struct Case {
        const char* name;
        float timeScale;
        bool leaveEarly;
        int heldFrames;
        int clicks;
    };
    const Case cases[] = {
        {"released after half a second", 1.0f, false, 1, 1},
        {"slid off before the threshold, held on", 1.0f, true, 12, 0},
        {"game time stopped", 0.0f, false, 12, 1},
    };
    for (const Case& c : cases) {
        longPresses = clicks = 0;
        Time::set_scale(c.timeScale);
        finger.down({0, 0});
        Vector2 at{0, 0};
        if (c.leaveEarly) {
            at = {300, 300};
            finger.move(at);
        }
        h.step(c.heldFrames);
        finger.up(at);
        EXPECT_EQ(longPresses, 0) << c.name;
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
    Time::set_scale(1.0f);
}

TEST_F(LongPressTest, ItsTriggerEntriesOutliveItHarmlessly) {
    destroy_immediate(button);  // the object and its trigger stay
    finger.down({0, 0});
    h.step(8);
    finger.up({0, 0});
    EXPECT_EQ(longPresses + clicks, 0);
    EXPECT_TRUE(h.errors().empty());
}

// --- MultiClickButton: each press lands on a frame at a chosen real time ---

TEST(MultiClickButton, RaisesOnEveryPressOfARunOnceItHasReachedTheCount) {
    struct Case {
        const char* name;
        int clickCount;
        float timeScale;
        double start;  // real time of the first press
        std::vector<double> presses;
        std::vector<int> raisedAt;  // indexes of the presses that raise the event
    };
    const std::vector<Case> cases = {
        {"defaults; a late press starts a new run", 2, 1.0f, 8.0, {0.0, 0.3, 0.6, 1.5}, {1, 2}},
        {"three in a run", 3, 1.0f, 8.0, {0.0, 0.4, 0.8}, {2}},
        {"a count of one acts as two", 1, 1.0f, 8.0, {0.0, 0.3}, {1}},
        {"a gap of exactly the interval still counts", 2, 1.0f, 8.0, {0.0, 0.5, 1.25}, {1}},
        {"real time runs on with game time stopped", 2, 0.0f, 8.0, {0.0, 0.25}, {1}},
        {"the first press soon after start-up is a second one", 2, 1.0f, 0.25, {0.0}, {0}},
    };
    for (const Case& c : cases) {
        Harness h;
        auto& canvas = make_canvas();
        auto& pad = make_image(canvas, "Pad").scene_object();
        auto& button = pad.add_component<MultiClickButton>();
        button.ClickCount = c.clickCount;
        Time::set_scale(c.timeScale);
        std::vector<int> raised;
        int current = -1;
        button.OnMultiClick.add([&] { raised.push_back(current); });
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            current = static_cast<int>(i);
            Input::inject_touch(1, screen_point({0, 0}), TouchPhase::Began);
            h.step(1, c.start + c.presses[i] - Time::real_now());
            Input::inject_touch(1, screen_point({0, 0}), TouchPhase::Ended);
            h.step(1, 0.0625);
        }
        EXPECT_THAT(raised, ElementsAreArray(c.raisedAt)) << c.name;
    }
}

// --- ClickScale ---

TEST(ClickScale, AClickSqueezesTheObjectAndItSpringsBackInATenthOfASecond) {
    Harness h;  // 1/60 s frames: the spring takes six
    auto& canvas = make_canvas();
    auto& object = make_child(canvas, "Button");
    object.add_component<ClickScale>();
    ASSERT_NE(object.get_component<Button>(), nullptr) << "required";
    ASSERT_NE(object.get_component<UIImage>(), nullptr) << "required";

    Finger{h}.tap({0, 0});
    expect_near(object.transform().local_scale(), {0.9f, 0.9f, 0.0f}, 1e-6f, "right after");
    for (int frame = 1; frame <= 6; ++frame) {
        h.step();
        float e = ease(Ease::InOutBack, static_cast<float>(frame) / 6.0f);
        expect_near(object.transform().local_scale(), {0.9f + 0.1f * e, 0.9f + 0.1f * e, e}, 1e-4f,
                    "frame " + std::to_string(frame));
    }
    expect_near(object.transform().local_scale(), {1, 1, 1}, 0.0f, "at rest");
}

// --- IrregulaButton: a sprite of three columns at opacities 0.4, 0.498 and 0.502 ---

TEST(IrregulaButton, TakesPressesOnlyWhereTheSpriteIsAtLeastTheThresholdOpaque) {
    struct Case {
        float threshold;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {0.5f, {"right"}},
        {0.3f, {"left", "middle", "right"}},
    };
    for (const Case& c : cases) {
        Harness h;
        std::vector<std::string> hits;
        UIImage* image = nullptr;
        h.load([&](Scene&) {
            auto& canvas = make_canvas();
            image = &make_image(canvas, "Shape", {0, 0}, {300, 100});
            auto texture = std::make_shared<Texture>(3, 1);
            texture->set_pixel(0, 0, Color32(255, 255, 255, 102));
            texture->set_pixel(1, 0, Color32(255, 255, 255, 127));
            texture->set_pixel(2, 0, Color32(255, 255, 255, 128));
            image->set_sprite(Sprite::whole("shape", texture));
            image->scene_object().add_component<IrregulaButton>().alpahThreshold = c.threshold;
        });
        AddEventTriggerListenerEX(image->scene_object(), PointerEventType::Down,
                                  [&](PointerEventData& data) {
                                      hits.push_back(data.position.x < 310   ? "left"
                                                     : data.position.x < 410 ? "middle"
                                                                             : "right");
                                  });
        for (float x : {-100.0f, 0.0f, 100.0f})
            Finger{h}.tap({x, 0});
        EXPECT_EQ(hits, c.hits) << "threshold " << c.threshold;
        EXPECT_EQ(image->alpha_hit_test_minimum_threshold, c.threshold);
    }
}

TEST(IrregulaButton, TheThresholdIsAppliedOnceWhenCreated) {
    Harness h;
    auto& canvas = make_canvas();
    auto& image = make_image(canvas, "Shape");
    auto& irregular = image.scene_object().add_component<IrregulaButton>();
    EXPECT_EQ(image.alpha_hit_test_minimum_threshold, 0.5f) << "the default";
    irregular.alpahThreshold = 0.1f;
    h.step();
    EXPECT_EQ(image.alpha_hit_test_minimum_threshold, 0.5f);
}

}  // namespace
