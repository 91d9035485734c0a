// The animation controller through the frame loop: a shield whose halves close and open on
// triggers, triggers that wait for a state that uses them, looping clips, and Euler tracks
// that keep the angles they do not animate.

#include <gtest/gtest.h>

#include "engine/anim/animation_controller.h"
#include "engine/core/errors.h"
#include "engine/core/scene_object.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

using testing::Harness;
using P = AnimatedProperty;

// Open: the halves at x = -1 and 1. Closed: at -0.25 and 0.25, the left one turned -30
// degrees about y, the seal between them shown. Closing and opening take half a second.
AnimationClip pose(float left_x, float left_yaw, bool sealed) {
    // One x places both halves, the right one mirrored. Constant curves make the pose hold for as
    // long as the state lasts.
    AnimationClip clip;
    clip.add_track("Shield/Left", P::LocalPositionX, Curve::constant(left_x))
        .add_track("Shield/Right", P::LocalPositionX, Curve::constant(-left_x))
        .add_track("Shield/Left", P::LocalEulerAnglesY, Curve::constant(left_yaw))
        .add_track("Shield/Seal", P::Active, Curve::constant(sealed ? 1.0f : 0.0f))
        .add_track("Shield/Missing", P::LocalScaleX, Curve::constant(2.0f));  // left out
    return clip;
}

// The half-second passage between two poses, with the right half again mirrored. The seal stays
// hidden throughout, so it shows only once the closed pose takes over.
AnimationClip move(float from_x, float to_x, float from_yaw, float to_yaw) {
    AnimationClip clip;
    clip.add_track("Shield/Left", P::LocalPositionX, Curve::linear(0, from_x, 0.5f, to_x))
        .add_track("Shield/Right", P::LocalPositionX, Curve::linear(0, -from_x, 0.5f, -to_x))
        .add_track("Shield/Left", P::LocalEulerAnglesY, Curve::linear(0, from_yaw, 0.5f, to_yaw))
        .add_track("Shield/Seal", P::Active, Curve::constant(0.0f));
    return clip;
}

// Builds the guarded shield in a harness and keeps pointers into its scene. It owns none of these
// objects, so it must not be used once the harness has dropped them.
struct Shield {
    AnimationController* controller = nullptr;
    Transform* left = nullptr;
    Transform* right = nullptr;
    SceneObject* seal = nullptr;

    explicit Shield(Harness& h) {
        h.load([this](Scene& scene) {
            auto& guard = scene.create_object("Guard");
            auto& shield = scene.create_object("Shield");
            // The controller sits on Guard and track paths start below it, which is why they read
            // "Shield/Left" and not "Guard/Shield/Left".
            shield.transform().set_parent(&guard.transform());
            for (const char* name : {"Left", "Right", "Seal"})
                scene.create_object(name).transform().set_parent(&shield.transform());
            auto& c = guard.add_component<AnimationController>();
            // No default state is set, so the controller starts in Open, the first one added. The
            // two moves have exit transitions and go on by themselves; the two poses wait for a
            // trigger.
            c.add_state("Open", pose(-1.0f, 0.0f, false));
            c.add_state("Closing", move(-1.0f, -0.25f, 0.0f, -30.0f));
            c.add_state("Closed", pose(-0.25f, -30.0f, true));
            c.add_state("Opening", move(-0.25f, -1.0f, -30.0f, 0.0f));
            c.add_transition("Open", "CloseShield", "Closing");
            c.add_exit_transition("Closing", "Closed");
            c.add_transition("Closed", "OpenShield", "Opening");
            c.add_exit_transition("Opening", "Open");
            controller = &c;
        });
        Transform& shield = SceneObject::find("Shield")->transform();
        left = shield.find("Left");
        right = shield.find("Right");
        seal = &shield.find("Seal")->scene_object();
    }

    void expect_pose(float left_x, float left_yaw, bool sealed, const char* when) const {
        EXPECT_NEAR(left->local_position().x, left_x, 1e-4f) << when;
        EXPECT_NEAR(right->local_position().x, -left_x, 1e-4f) << when;
        // Compares the rotations by the angle between them, because one rotation can read back as
        // several different Euler triples.
        EXPECT_LT(Quaternion::angle(left->local_rotation(), Quaternion::euler(0, left_yaw, 0)),
                  0.01f)
            << when;
        EXPECT_EQ(seal->active_self(), sealed) << when;
    }
};

// Follows one full cycle with frames of 1/60 second, checking the pose at the middle and at the
// end of each move.
TEST(AnimationController, TheShieldClosesAndOpensOnItsTriggers) {
    Harness h;
    Shield shield(h);
    // No state is entered until the first frame runs.
    EXPECT_EQ(shield.controller->current_state(), "");
    h.step();
    EXPECT_EQ(shield.controller->current_state(), "Open");
    shield.expect_pose(-1.0f, 0.0f, false, "open");

    shield.controller->set_trigger("CloseShield");
    h.step();
    EXPECT_EQ(shield.controller->current_state(), "Closing");
    // The frame that takes the trigger only enters the state; the clip starts to advance on the
    // next one.
    EXPECT_EQ(shield.controller->state_time(), 0.0f);
    EXPECT_FALSE(shield.controller->is_trigger_set("CloseShield"));
    // 15 frames are 0.25 s, half the clip: x is -1 + 0.75 / 2 = -0.625 and the yaw -15.
    h.step(15);
    EXPECT_NEAR(shield.controller->state_time(), 0.25f, 1e-5f);
    shield.expect_pose(-0.625f, -15.0f, false, "half closed");
    h.step(15);
    EXPECT_EQ(shield.controller->current_state(), "Closed") << "on the frame the clip ends";
    shield.expect_pose(-0.25f, -30.0f, true, "closed");
    // Closed has no exit transition, so a whole second changes nothing.
    h.step(60);
    EXPECT_EQ(shield.controller->current_state(), "Closed");

    shield.controller->set_trigger("OpenShield");
    // One frame to take the trigger and 15 to play, which is again the middle of the clip.
    h.step(16);
    EXPECT_EQ(shield.controller->current_state(), "Opening");
    shield.expect_pose(-0.625f, -15.0f, false, "half open");
    h.step(15);
    EXPECT_EQ(shield.controller->current_state(), "Open");
    shield.expect_pose(-1.0f, 0.0f, false, "open again");
}

// Runs the same closing at three frame lengths. The exit must neither come a frame early nor slip
// a frame when the summed times miss half a second by rounding, and time left over belongs to the
// next state.
TEST(AnimationController, AnExitFiresOnTheFrameTheClipEndsAndTheRestOfTheFrameCarriesOver) {
    struct Case {
        double frame_time;
        int frames;        // the trigger's frame and those the half-second clip still plays
        float time_after;  // in the next state
    };
    // 0.02 s is a little less as a float: 25 of them fall just short of half a second.
    for (Case c : {Case{1.0 / 60.0, 30, 0.0f}, Case{0.02, 25, 0.0f}, Case{0.15, 4, 0.1f}}) {
        Harness h(c.frame_time);
        Shield shield(h);
        h.step();
        shield.controller->set_trigger("CloseShield");
        // The first of these frames takes the trigger at time 0. At 0.15 s the other three reach
        // 0.45; the next step makes 0.60, which ends the clip and leaves 0.1 for Closed.
        h.step(c.frames);
        EXPECT_EQ(shield.controller->current_state(), "Closing") << c.frame_time;
        h.step();
        EXPECT_EQ(shield.controller->current_state(), "Closed") << c.frame_time;
        EXPECT_NEAR(shield.controller->state_time(), c.time_after, 1e-5f) << c.frame_time;
    }
}

// Shows that a trigger nobody uses stays set across states, and that reset_trigger is what
// withdraws it.
TEST(AnimationController, ATriggerWaitsForAStateThatUsesItUntilReset) {
    Harness h;
    Shield shield(h);
    h.step();
    shield.controller->set_trigger("OpenShield");  // already open: nothing uses it yet
    h.step(10);
    EXPECT_EQ(shield.controller->current_state(), "Open");
    EXPECT_TRUE(shield.controller->is_trigger_set("OpenShield"));
    shield.controller->set_trigger("CloseShield");
    // One frame takes the trigger and 30 play the half second, so Closed is reached on the last.
    // The waiting OpenShield is used only on the following frame.
    h.step(31);
    EXPECT_EQ(shield.controller->current_state(), "Closed");
    h.step();
    EXPECT_EQ(shield.controller->current_state(), "Opening") << "the waiting trigger is used";

    // Opening was already entered by the step above, so it ends after 30 of these frames and the
    // last one is spent in Open.
    h.step(31);
    EXPECT_EQ(shield.controller->current_state(), "Open");
    shield.controller->set_trigger("OpenShield");
    shield.controller->reset_trigger("OpenShield");
    shield.controller->set_trigger("CloseShield");
    // Closed is reached after 31 frames. The nine left over would show Opening if the reset
    // trigger were still waiting.
    h.step(40);
    EXPECT_EQ(shield.controller->current_state(), "Closed");
}

TEST(AnimationController, ALoopingClipWrapsAndTheStateTimeRunsOn) {
    Harness h;
    auto& buoy = SceneObject::create("Buoy");
    auto& controller = buoy.add_component<AnimationController>();
    AnimationClip bob;
    // The empty path names the controller's own object.
    bob.add_track("", P::LocalPositionY, Curve::linear(0, 0, 1, 1)).set_loops(true);
    controller.add_state("Bob", bob);
    // One frame enters the state and 75 play 1.25 s. The clip is sampled at 0.25 in its second
    // round, while the state time is not wrapped.
    h.step(1 + 75);
    EXPECT_NEAR(controller.state_time(), 1.25f, 1e-5f);
    EXPECT_NEAR(buoy.transform().local_position().y, 0.25f, 1e-4f);
}

// Tilt sets only x and Turn only y, so the final rotation is right only if the controller
// remembers the 120 it wrote and does not read angles back from the rotation.
TEST(AnimationController, AnEulerTrackKeepsTheAnglesItDoesNotAnimate) {
    // x = 120 reads back from the rotation as (60, 180, 180); turning y on top of that
    // triple would not be a turn of y.
    Harness h;
    auto& arm = SceneObject::create("Arm");
    auto& controller = arm.add_component<AnimationController>();
    AnimationClip tilt;
    tilt.add_track("", P::LocalEulerAnglesX, Curve::constant(120.0f));
    AnimationClip turn;
    turn.add_track("", P::LocalEulerAnglesY, Curve::linear(0, 0, 1, 90));
    controller.add_state("Tilt", tilt);
    controller.add_state("Turn", turn);
    controller.add_transition("Tilt", "Go", "Turn");
    // Enters Tilt and writes x = 120 before the trigger asks for Turn.
    h.step();
    controller.set_trigger("Go");
    // One frame takes the trigger and 60 play the full second, which brings y to 90.
    h.step(61);
    EXPECT_LT(Quaternion::angle(arm.transform().local_rotation(), Quaternion::euler(120, 90, 0)),
              0.01f);
}

TEST(AnimationController, RejectsUnknownAndDuplicateStates) {
    Harness h;
    auto& controller = SceneObject::create("c").add_component<AnimationController>();
    // A is the only state added; B stays unknown, both as a transition's target and as the
    // default.
    controller.add_state("A", AnimationClip());
    EXPECT_THROW(controller.add_state("A", AnimationClip()), DuplicateKeyError);
    EXPECT_THROW(controller.add_transition("A", "Go", "B"), ArgumentError);
    EXPECT_THROW(controller.set_default_state("B"), ArgumentError);
}

}  // namespace
}  // namespace engine
