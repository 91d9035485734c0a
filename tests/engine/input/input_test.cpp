// Touches and the mouse: events wait for the next frame's input step, phases follow the
// fingers, and the state holds still for the whole frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/testing/harness.h"

namespace {

using namespace engine;
using ::testing::ElementsAre;

// Notes the phase of the first touch on every frame.
struct PhaseWatcher : Component {
    std::vector<std::string> seen;
    void on_frame() override {
        // get_touch(0) throws when there are no touches, so the count is asked first and an empty
        // frame is noted as "none".
        if (Input::touch_count() == 0) {
            seen.push_back("none");
            return;
        }
        // Indexed by the phase's numeric value, so the order here has to match the order of
        // TouchPhase.
        static const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
        seen.push_back(names[static_cast<int>(Input::get_touch(0).phase)]);
    }
};

TEST(Input, ATouchGoesThroughItsPhasesFrameByFrame) {
    engine::testing::Harness h;
    auto& watcher = SceneObject::create("watcher").add_component<PhaseWatcher>();
    h.step();
    Input::inject_touch(7, {100, 200}, TouchPhase::Began);
    EXPECT_EQ(Input::touch_count(), 0) << "events wait for the next frame";
    h.step();
    // No event came for the finger in this frame, so its phase goes from began to stationary.
    h.step();
    Input::inject_touch(7, {110, 190}, TouchPhase::Moved);
    h.step();
    Touch moved = Input::get_touch(0);
    EXPECT_EQ(moved.finger_id, 7);
    EXPECT_EQ(moved.position, Vector2(110, 190));
    // Measured from where the finger was the frame before: (110, 190) - (100, 200).
    EXPECT_EQ(moved.delta_position, Vector2(10, -10));
    Input::inject_touch(7, {120, 180}, TouchPhase::Ended);
    // An ended touch stays listed for this one frame so that code can see the end; the next step
    // removes it and the watcher notes "none".
    h.step();
    h.step();
    EXPECT_THAT(watcher.seen, ElementsAre("none", "began", "stationary", "moved", "ended", "none"));
    EXPECT_THROW(Input::get_touch(0), IndexError);
}

TEST(Input, SeveralFingersKeepTheirOrderAndNonsenseIsIgnored) {
    engine::testing::Harness h;
    Input::inject_touch(1, {10, 10}, TouchPhase::Began);
    Input::inject_touch(2, {20, 20}, TouchPhase::Began);
    Input::inject_touch(1, {11, 10}, TouchPhase::Began);  // already down
    Input::inject_touch(9, {0, 0}, TouchPhase::Moved);    // never went down
    h.step();
    ASSERT_EQ(Input::touch_count(), 2);
    EXPECT_EQ(Input::get_touch(0).finger_id, 1);
    // The second Began for finger 1 is dropped whole, position included, or this would read (11,
    // 10). The move of finger 9 adds no touch, so the count is 2.
    EXPECT_EQ(Input::get_touch(0).position, Vector2(10, 10));
    EXPECT_EQ(Input::get_touch(1).finger_id, 2);
    Input::inject_touch(1, {10, 10}, TouchPhase::Ended);
    // Finger 1 is shown as ended in the first of the two frames and is gone in the second, which
    // moves finger 2 up to index 0. Code that follows a finger must therefore go by finger_id and
    // not by index.
    h.step(2);
    ASSERT_EQ(Input::touch_count(), 1);
    EXPECT_EQ(Input::get_touch(0).finger_id, 2);
}

TEST(Input, ABeganTouchThatMovesInItsFirstFrameIsStillBegan) {
    engine::testing::Harness h;
    Input::inject_touch(3, {5, 5}, TouchPhase::Began);
    // Both events fall into one frame. The move updates the position but must not hide the Began,
    // or code waiting for that phase would miss the touch.
    Input::inject_touch(3, {8, 9}, TouchPhase::Moved);
    h.step();
    EXPECT_EQ(Input::get_touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::get_touch(0).position, Vector2(8, 9));
}

TEST(Input, MouseButtonsAreHeldAndGoDownAndUpForOneFrame) {
    engine::testing::Harness h;
    Input::inject_mouse_move({300, 400});
    Input::inject_mouse_button(0, true);
    h.step();
    EXPECT_EQ(Input::mouse_position(), Vector3(300, 400, 0));
    EXPECT_TRUE(Input::get_mouse_button(0));
    EXPECT_TRUE(Input::get_mouse_button_down(0));
    h.step();
    EXPECT_TRUE(Input::get_mouse_button(0));
    // The button is still held, but "down" is true only in the frame of the press, as "up" is in
    // the frame of the release.
    EXPECT_FALSE(Input::get_mouse_button_down(0));
    Input::inject_mouse_button(0, false);
    h.step();
    EXPECT_FALSE(Input::get_mouse_button(0));
    EXPECT_TRUE(Input::get_mouse_button_up(0));
    EXPECT_FALSE(Input::get_mouse_button(1));
    // A button number out of range throws at the injection and does not wait for the next frame.
    EXPECT_THROW(Input::inject_mouse_button(3, true), ArgumentError);
}

TEST(Input, AClickOrTapQuickerThanAFrameIsStillSeenDown) {
    engine::testing::Harness h;
    auto& watcher = SceneObject::create("watcher").add_component<PhaseWatcher>();
    // Press, release and press again arrive before a single frame has run. They are handed out one
    // change per frame: down in the first, up in the second, down again in the third.
    Input::inject_mouse_button(0, true);
    Input::inject_mouse_button(0, false);
    Input::inject_mouse_button(0, true);
    // The touch is spread out likewise. Began and Moved share the first frame, at (12, 10); Ended
    // waits for the second, at (14, 10); the new Began with the same finger id waits for the
    // third, when the old touch is gone.
    Input::inject_touch(4, {10, 10}, TouchPhase::Began);
    Input::inject_touch(4, {12, 10}, TouchPhase::Moved);
    Input::inject_touch(4, {14, 10}, TouchPhase::Ended);
    Input::inject_touch(4, {20, 20}, TouchPhase::Began);
    h.step();
    EXPECT_TRUE(Input::get_mouse_button(0));
    EXPECT_TRUE(Input::get_mouse_button_down(0));
    EXPECT_EQ(Input::get_touch(0).position, Vector2(12, 10));
    h.step();
    EXPECT_FALSE(Input::get_mouse_button(0));
    EXPECT_TRUE(Input::get_mouse_button_up(0));
    EXPECT_EQ(Input::get_touch(0).position, Vector2(14, 10));
    h.step();
    EXPECT_TRUE(Input::get_mouse_button_down(0)) << "the second press follows its release";
    EXPECT_EQ(Input::touch_count(), 1);
    EXPECT_EQ(Input::get_touch(0).position, Vector2(20, 20));
    EXPECT_THAT(watcher.seen, ElementsAre("began", "ended", "began"));
}

// The switch outlives a test and no harness is made here, so the last line turns it back on for
// tests that run later in the same process.
TEST(Gestures, TheSwitchIsGlobal) {
    EXPECT_TRUE(Gestures::enabled());
    Gestures::set_enabled(false);
    EXPECT_FALSE(Gestures::enabled());
    Gestures::set_enabled(true);
}

}  // namespace
