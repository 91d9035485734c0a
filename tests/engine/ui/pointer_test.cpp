// The pointer state machine of engine/ui/README.md, row by row, and the widgets on it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/pointer_trigger.h"
#include "ui_fixture.h"

namespace {

using namespace ui_test;
using ::testing::ElementsAre;

// Writes every pointer event it gets as "<object>.<event>".
struct Journal : Component, PointerHandler {
    // Shared by all journals, so events of different objects end up in one list in the order they
    // happened. The fixture owns the list; while this is null, events are dropped.
    static inline std::vector<std::string>* log = nullptr;
    // Taking every type makes a journal's object the end of the search for a handler, so nothing
    // passes on to its parents.
    bool handles(PointerEventType) const override { return true; }
    void on_pointer_event(PointerEventType type, PointerEventData&) override {
        // Indexed by the enum's value, so the names must stay in the order in which
        // PointerEventType declares its members.
        static const char* names[] = {"enter", "exit", "down", "up", "click"};
        if (log != nullptr) log->push_back(name() + "." + names[static_cast<int>(type)]);
    }
};

struct PointerTest : ::testing::Test {
    engine::testing::Harness h;
    std::vector<std::string> events;
    SceneObject* canvas = nullptr;
    void SetUp() override {
        Journal::log = &events;
        canvas = &make_canvas();
    }
    // The list is declared after the harness and so destroyed before it. Clearing the pointer here
    // keeps events that come while the harness shuts down from being written into a dead vector.
    void TearDown() override { Journal::log = nullptr; }

    // The image is 100 by 100 around its centre, so a target at x = 0 covers -50 to 50 and one at
    // x = 200 covers 150 to 250, with a gap between them.
    SceneObject& target(const char* name, Vector2 centre) {
        auto& image = make_image(*canvas, name, centre, {100, 100}, Color::white());
        image.scene_object().add_component<Journal>();
        return image.scene_object();
    }
    void mouse(Vector2 canvas_position, std::optional<bool> button = std::nullopt) {
        // The move goes in before the button, so a press lands at the new position. Both wait as
        // input until the step, which is where the events come from; without a button value the
        // button stays as it was.
        Input::inject_mouse_move(screen_point(canvas_position));
        if (button) Input::inject_mouse_button(0, *button);
        h.step();
    }
    void finger(Vector2 canvas_position, TouchPhase phase) {
        // The finger number is the same on every call, so successive calls tell of one finger's
        // touch and a Moved or Ended belongs to the Began before it.
        Input::inject_touch(1, screen_point(canvas_position), phase);
        h.step();
    }
};

// Rows: the mouse moving over and off; pressed and released over; pressed, slid off, released.
TEST_F(PointerTest, TheMouseHoversPressesAndClicks) {
    target("A", {0, 0});
    mouse({300, 300});
    mouse({0, 0});
    mouse({0, 0}, true);
    mouse({0, 0}, false);
    mouse({300, 300});
    EXPECT_THAT(events, ElementsAre("A.enter", "A.down", "A.up", "A.click", "A.exit"));

    events.clear();
    // Moving onto the target and pressing fall in one frame here, and the enter still comes before
    // the down. After the slide the exit comes at once, while the up goes to the object that was
    // pressed, although the mouse is no longer over it.
    mouse({0, 0}, true);
    mouse({300, 300});
    mouse({300, 300}, false);
    EXPECT_THAT(events, ElementsAre("A.enter", "A.down", "A.exit", "A.up"))
        << "no click off the target";
}

// Rows: a finger enters on touching down and leaves on lifting; a release over another
// target clicks neither.
TEST_F(PointerTest, AFingerEntersWithItsPressAndLeavesWithItsRelease) {
    target("A", {0, 0});
    target("B", {200, 0});
    finger({0, 0}, TouchPhase::Began);
    finger({0, 0}, TouchPhase::Ended);
    EXPECT_THAT(events, ElementsAre("A.enter", "A.down", "A.up", "A.click", "A.exit"));
    events.clear();
    // On the release the two roles split: A was pressed and gets the up, B is under the finger and
    // gets the exit because the finger is gone. Neither has both the press and the release, so
    // there is no click.
    finger({0, 0}, TouchPhase::Began);
    finger({200, 0}, TouchPhase::Moved);
    finger({200, 0}, TouchPhase::Ended);
    EXPECT_THAT(events, ElementsAre("A.enter", "A.down", "A.exit", "B.enter", "A.up", "B.exit"));
}

TEST_F(PointerTest, AButtonClicksOnPressAndReleaseOnItOnly) {
    auto& image = make_image(*canvas, "Start", {0, 0}, {200, 100}, Color::white());
    auto& button = image.scene_object().add_component<Button>();
    int clicks = 0;
    button.on_click.add([&] { ++clicks; });
    finger({0, 0}, TouchPhase::Began);
    // The press has had a single frame, so the tint must take the pressed colour at once and not
    // fade towards it.
    EXPECT_EQ(image.tint(), button.pressed_color) << "tinted while pressed";
    finger({0, 0}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
    finger({0, 0}, TouchPhase::Began);
    // The button is 100 high around 0, so y = 300 is well off it.
    finger({0, 300}, TouchPhase::Moved);
    finger({0, 300}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 1) << "slid off before the release";
}

TEST_F(PointerTest, AnInteractableLessButtonOrAGroupThatLetsThroughPassesThePointerOn) {
    target("Below", {0, 0});
    auto& cover = make_image(*canvas, "Cover", {0, 0}, {100, 100}, Color::white());
    auto& button = cover.scene_object().add_component<Button>();
    int clicks = 0;
    button.on_click.add([&] { ++clicks; });
    // The button covers the target exactly. Switched off, it no longer counts as a handler and the
    // full set of five events reaches the target beneath.
    button.set_interactable(false);
    finger({0, 0}, TouchPhase::Began);
    finger({0, 0}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(events,
                ElementsAre("Below.enter", "Below.down", "Below.up", "Below.click", "Below.exit"));

    events.clear();
    // Switched on again, so that what lets the pointer through next is the group alone.
    button.set_interactable(true);
    auto& group = cover.scene_object().add_component<CanvasGroup>();
    group.blocks_raycasts = false;
    finger({0, 0}, TouchPhase::Began);
    finger({0, 0}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events.size(), 5u) << "the one below got it all";

    // The group stops pointers again but is not interactable. The button's own flag is still on,
    // so this shows that the group's flag overrides it and that the events go to the target below
    // as if the button were off.
    group.blocks_raycasts = true;
    group.interactable = false;
    events.clear();
    finger({0, 0}, TouchPhase::Began);
    finger({0, 0}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 0) << "an uninteractable group locks the button";
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(PointerTest, AnEventGoesToTheFirstHandlerUpTheParents) {
    auto& parent = target("Panel", {0, 0});
    make_image(parent, "Icon", {0, 0}, {40, 40}, Color::white());  // no handler of its own
    // The finger lands on the icon, which lies in the middle of the panel and has only its image.
    // The search goes up to the parent, whose journal gets the press, the release and the click.
    finger({0, 0}, TouchPhase::Began);
    finger({0, 0}, TouchPhase::Ended);
    EXPECT_THAT(events,
                ElementsAre("Panel.enter", "Panel.down", "Panel.up", "Panel.click", "Panel.exit"));
}

TEST_F(PointerTest, TriggerEntriesOfOneTypeRunInTheOrderAdded) {
    auto& image = make_image(*canvas, "Pad", {0, 0}, {100, 100}, Color::white());
    auto& trigger = image.scene_object().add_component<PointerTrigger>();
    std::vector<std::string> ran;
    // Each call makes an entry of its own, even for a type that already has one, so both Down
    // callbacks run. The Up entry between them does not run until the release.
    trigger.add(PointerEventType::Down).callback.add([&](PointerEventData&) {
        ran.push_back("first");
    });
    trigger.add(PointerEventType::Up).callback.add([&](PointerEventData&) { ran.push_back("up"); });
    trigger.add(PointerEventType::Down).callback.add([&](PointerEventData&) {
        ran.push_back("second");
    });
    finger({0, 0}, TouchPhase::Began);
    finger({0, 0}, TouchPhase::Ended);
    EXPECT_THAT(ran, ElementsAre("first", "second", "up"));
}

TEST_F(PointerTest, AnAlphaThresholdTakesHitsOnlyOnPixelsThatOpaque) {
    // Left half at opacity 0.4, right half at 0.5.
    auto texture = std::make_shared<Texture>(2, 1);
    // 102 / 255 is exactly 0.4 and 128 / 255 is about 0.502, so the two pixels lie on either side
    // of the threshold of 0.5.
    texture->set_pixel(0, 0, Color32(255, 255, 255, 102));
    texture->set_pixel(1, 0, Color32(255, 255, 255, 128));
    auto& image = make_image(*canvas, "Shape", {0, 0}, {200, 100}, Color::white());
    image.set_sprite(Sprite::whole("shape", texture));
    image.alpha_hit_test_minimum_threshold = 0.5f;
    image.scene_object().add_component<Journal>();
    // The two pixels are stretched over a width of 200, so x = -50 is the middle of the left one
    // and x = 50 the middle of the right one. Both points lie inside the rectangle, and only the
    // opacity tells them apart.
    finger({-50, 0}, TouchPhase::Began);
    finger({-50, 0}, TouchPhase::Ended);
    EXPECT_TRUE(events.empty()) << "0.4 is not opaque enough";
    finger({50, 0}, TouchPhase::Began);
    finger({50, 0}, TouchPhase::Ended);
    EXPECT_EQ(events.size(), 5u);
}

}  // namespace
