// Tweens through the real frame loop: when they first move, when they end, delays, loops,
// kills, destroyed targets, curves as eases, and the value types.

#include <gtest/gtest.h>

#include <cmath>

#include <stdexcept>
#include <vector>

#include "dial.h"
#include "engine/anim/curve.h"
#include "engine/core/errors.h"
#include "engine/core/scene_object.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace engine {
namespace {

using testing::Harness;
using tween_testing::Dial;

// Starts a tween in its first on_frame and notes the value after each frame's animation.
struct Starter : Component {
    Dial dial;
    std::vector<float> seen;
    void on_frame() override {
        // Both conditions are false on the first frame alone: from then on `seen` holds a value,
        // so a second tween is not started even if the first has yet to write.
        if (dial.writes > 0 || !seen.empty()) return;
        dial.value = 4.0f;
        dial.to(10.0f, 1.0f);
    }
    void on_late_frame() override { seen.push_back(dial.value); }
};

TEST(Tween, ATweenMadeDuringAFrameFirstMovesOnTheNextWithTheDefaultEase) {
    Harness h;
    auto& starter = SceneObject::create("s").add_component<Starter>();
    // The first step makes the tween, the second advances it by one frame of 1/60 s.
    h.step(2);
    ASSERT_EQ(starter.seen.size(), 2u);
    EXPECT_EQ(starter.seen[0], 4.0f) << "the start value shows for the frame that made it";
    const float t = 1.0f / 60.0f;
    // About 0.0007 at t = 1/60, which moves the dial by 0.004: small, but well above the
    // tolerance, so a tween that stood still would fail.
    const float in_out_sine = -(std::cos(3.14159265f * t) - 1.0f) / 2.0f;
    EXPECT_NEAR(starter.seen[1], 4.0f + 6.0f * in_out_sine, 1e-5f);
    EXPECT_EQ(starter.dial.first_write_frame, 2u);
}

// Each case gives a frame length and the frame on which one second is reached. With 0.3 s the
// third frame stands at 0.9 and the fourth passes the end at 1.2, yet value and elapsed time must
// be exactly those of the end.
TEST(Tween, EndsExactlyOnTheFrameThatReachesItsDuration) {
    struct Case {
        double frame_time;
        int frames;
    };
    // 0.02 s is a little less as a float: fifty of them fall just short of a second.
    for (Case c : {Case{1.0 / 60.0, 60}, Case{1.0 / 30.0, 30}, Case{0.02, 50}, Case{0.1, 10},
                   Case{0.25, 4}, Case{0.3, 4}}) {
        Harness h(c.frame_time);
        Dial dial;
        // A list and not a single number, so that a completion called twice shows up as a second
        // entry.
        std::vector<std::uint64_t> completed;
        Tween tween = dial.to(0.7f, 1.0f).set_ease(Ease::InOutSine).on_complete([&] {
            completed.push_back(Time::frame_count());
        });
        // Stops one frame short, where the tween must still be running and below its end.
        h.step(c.frames - 1);
        EXPECT_TRUE(tween.is_active()) << c.frame_time;
        EXPECT_LT(dial.value, 0.7f) << c.frame_time;
        h.step(c.frames + 5);
        EXPECT_EQ(dial.value, 0.7f) << c.frame_time;
        EXPECT_EQ(completed, std::vector<std::uint64_t>{std::uint64_t(c.frames)}) << c.frame_time;
        EXPECT_FALSE(tween.is_active()) << c.frame_time;
        EXPECT_EQ(tween.elapsed(), 1.0f);
    }
}

TEST(Tween, ZeroDurationEndsOnItsFirstAdvance) {
    // The tween is made before any frame has run, so frame 1 is its first advance; a delay of 0.5
    // s is used up on frame 30.
    for (auto [delay, frame] : {std::pair{0.0f, 1u}, std::pair{0.5f, 30u}}) {
        Harness h;
        Dial dial;
        std::uint64_t completed = 0;
        dial.to(3.0f, 0.0f).set_delay(delay).on_complete([&] { completed = Time::frame_count(); });
        h.step(40);
        EXPECT_EQ(dial.value, 3.0f);
        EXPECT_EQ(completed, frame) << delay;
    }
}

TEST(Tween, TheStartValueIsReadWhenTheDelayIsOver) {
    Harness h;
    Dial dial;
    Tween tween = dial.to(10.0f, 0.5f).set_ease(Ease::Linear).set_delay(0.5f);
    // Half the delay. The dial then changes, and the later checks show whether the tween starts
    // from 5 or from the 0 it held when the tween was made.
    h.step(15);
    dial.value = 5.0f;  // moved by someone else while the tween waits
    EXPECT_EQ(dial.reads + dial.writes, 0);
    EXPECT_EQ(tween.elapsed(), 0.0f);
    // The delay ends exactly on frame 30: the start is read and written back on that frame with no
    // progress yet.
    h.step(15);
    EXPECT_EQ(dial.reads, 1);
    EXPECT_EQ(dial.first_write_frame, 30u);
    EXPECT_FLOAT_EQ(dial.value, 5.0f);
    h.step(15);
    // Fifteen frames are half of the 0.5 s duration, so the dial is halfway from 5 to 10. The
    // elapsed time leaves the delay out.
    EXPECT_NEAR(dial.value, 7.5f, 1e-4f);
    EXPECT_NEAR(tween.elapsed(), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(tween.duration(), 0.5f);
    EXPECT_FLOAT_EQ(tween.delay(), 0.5f);
    h.step(15);
    EXPECT_EQ(dial.value, 10.0f);
    EXPECT_FALSE(tween.is_active());
}

TEST(Tween, LoopsRestartOrYoyo) {
    // Passes of half a second (30 frames) from 0 to 10.
    const float in_quad_at_two_thirds = 10.0f * (2.0f / 3.0f) * (2.0f / 3.0f);
    struct Case {
        LoopType type;
        int count;
        Ease ease;
        // Frames count from the start of the tween and must rise within a case, as the loop steps
        // by the difference from the previous one.
        std::vector<std::pair<int, float>> values;  // after that many frames
        int completion_frame;
        float final_value;
    };
    // On a join the two types differ: at frame 30 Restart already shows the 0 of the next pass,
    // Yoyo the 10 where it turns. Yoyo therefore ends at 0 after an even count and at 10 after an
    // odd one. In the InQuad case frames 20 and 40 lie equally far from the turn, so they share a
    // value, about 4.44; easing the way back by its own time would give about 8.89 at frame 40.
    const std::vector<Case> cases = {
        {LoopType::Restart, 3, Ease::Linear, {{15, 5}, {30, 0}, {45, 5}, {89, 29.0f / 3}}, 90, 10},
        {LoopType::Yoyo, 2, Ease::Linear, {{15, 5}, {30, 10}, {45, 5}, {59, 1.0f / 3}}, 60, 0},
        {LoopType::Yoyo, 3, Ease::Linear, {{45, 5}, {75, 5}}, 90, 10},
        // The way back is the way out played backwards, ease and all.
        {LoopType::Yoyo,
         2,
         Ease::InQuad,
         {{20, in_quad_at_two_thirds}, {40, in_quad_at_two_thirds}},
         60,
         0},
    };
    for (const Case& c : cases) {
        Harness h;
        Dial dial;
        int completed_at = 0;
        int frame = 0;
        dial.to(10.0f, 0.5f).set_ease(c.ease).set_loops(c.count, c.type).on_complete([&] {
            completed_at = static_cast<int>(Time::frame_count());
        });
        for (auto [at, expected] : c.values) {
            h.step(at - frame);
            frame = at;
            EXPECT_NEAR(dial.value, expected, 1e-4f) << c.count << " passes, frame " << at;
        }
        // Runs ten frames past the end, so a value that moves on or a second, later completion is
        // caught.
        h.step(c.completion_frame + 10 - frame);
        EXPECT_EQ(completed_at, c.completion_frame) << c.count << " passes";
        EXPECT_EQ(dial.value, c.final_value) << c.count << " passes";
    }
}

TEST(Tween, EndlessLoopsRunUntilKilled) {
    Harness h;
    Dial dial;
    int completions = 0;
    Tween tween =
        dial.to(10.0f, 0.5f).set_loops(-1, LoopType::Yoyo).on_complete([&] { ++completions; });
    h.step(615);  // 20.5 passes
    EXPECT_TRUE(tween.is_active());
    EXPECT_EQ(completions, 0);
    // Killed halfway through the 21st pass. Completing jumps to the end value and calls the
    // completion at once, without another frame.
    tween.kill(true);
    EXPECT_EQ(dial.value, 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST(Tween, KillLeavesTheValueOrJumpsToTheEnd) {
    for (bool complete : {false, true}) {
        Harness h;
        Dial dial;
        int completions = 0;
        Tween tween =
            dial.to(10.0f, 1.0f).set_ease(Ease::Linear).on_complete([&] { ++completions; });
        h.step(15);
        tween.kill(complete);
        // Long enough for the tween to have finished had the kill not stopped it: the dial must
        // still be at 2.5, a quarter of the way.
        h.step(60);
        tween.kill(true);  // over already: nothing more happens
        EXPECT_NEAR(dial.value, complete ? 10.0f : 2.5f, 1e-4f) << complete;
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_FALSE(tween.is_active());
    }
}

TEST(Tween, ADestroyedTargetIsNotTouchedButTimeAndCompletionGoOn) {
    Harness h;
    auto& owner = SceneObject::create("owner");
    // The dials are separate from the owner and outlive it, so reads and writes can still be
    // counted after it is destroyed.
    Dial moving;
    Dial waiting;
    std::vector<std::uint64_t> completed;
    auto note = [&] { completed.push_back(Time::frame_count()); };
    moving.to(10.0f, 1.0f).set_target(owner).on_complete(note);
    waiting.to(10.0f, 0.5f).set_delay(0.5f).set_target(owner).on_complete(note);
    // At frame 15 one tween is moving and the other is still in its delay, so the destruction is
    // tried in both states.
    h.step(15);
    const int writes = moving.writes;
    EXPECT_GT(writes, 0);
    destroy_immediate(owner);
    h.step(60);
    EXPECT_EQ(moving.writes, writes);
    EXPECT_EQ(waiting.reads + waiting.writes, 0);
    // One second of duration, and half a second of delay plus half of duration, both come to frame
    // 60.
    EXPECT_EQ(completed, (std::vector<std::uint64_t>{60, 60}));
}

TEST(Tween, ACurveGivesTheProgress) {
    Harness h;
    Dial dial;
    // Rises to 2 and comes back to 1, so the progress must be allowed past 1: halfway the dial
    // stands at 20, beyond its end value of 10.
    const Curve overshoot({{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 1.0f}});
    dial.to(10.0f, 1.0f).set_ease(overshoot);
    h.step(15);
    EXPECT_NEAR(dial.value, 10.0f * overshoot.evaluate(0.25f), 1e-4f);
    h.step(15);
    EXPECT_NEAR(dial.value, 20.0f, 1e-4f);
    h.step(30);
    EXPECT_EQ(dial.value, 10.0f);
}

TEST(Tween, VectorsColoursAndRotationsMoveAlongTheirWay) {
    Harness h;
    Vector3 v{1, 2, 3};
    Color c = Color::black();
    Quaternion q;
    Tween::to([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{3, 0, -1}, 1.0f)
        .set_ease(Ease::Linear);
    Tween::to([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0, 0}, 1.0f)
        .set_ease(Ease::Linear);
    Tween::to([&] { return q; }, [&](Quaternion x) { q = x; }, Quaternion::euler(0, 90, 0), 1.0f)
        .set_ease(Ease::Linear);
    // Halfway each component is the mean of start and end, as (1 + 3) / 2 = 2 for x. Black starts
    // with an alpha of 1, hence 0.5 on the way to 0. The rotation is compared by angle, 45 of the
    // 90 degrees.
    h.step(30);
    EXPECT_EQ(v, Vector3(2, 1, 1)) << v;
    EXPECT_EQ(c, Color(0.5f, 0.25f, 0, 0.5f)) << c;
    EXPECT_LT(Quaternion::angle(q, Quaternion::euler(0, 45, 0)), 0.01f) << q;
    h.step(30);
    EXPECT_EQ(q, Quaternion::euler(0, 90, 0));
}

TEST(Tween, ACompletionThatRaisesIsLoggedAndTheOthersGoOn) {
    Harness h;
    Dial a;
    Dial b;
    bool second_ran = false;
    // Made before `b` and ending on the same frame, 6, so the exception is raised while the other
    // completion is still to be seen through.
    a.to(1.0f, 0.1f).on_complete([] { throw std::runtime_error("lid stuck"); });
    b.to(1.0f, 0.1f).on_complete([&] { second_ran = true; });
    h.step(6);
    EXPECT_TRUE(second_ran);
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_EQ(h.errors()[0], "std::runtime_error in the completion of a tween: lid stuck");
}

TEST(Tween, FinishedTweensLeaveTheSystem) {
    Harness h;
    Dial dial;
    // Two tweens on one dial both count as playing: the second does not replace the first. They
    // count from the moment they are made, before any frame.
    dial.to(1.0f, 0.5f);
    dial.to(1.0f, 1.0f);
    EXPECT_EQ(TweenSystem::get().playing_count(), 2u);
    h.step(30);
    EXPECT_EQ(TweenSystem::get().playing_count(), 1u);
}

TEST(Tween, RejectsWhatCannotRun) {
    Harness h;
    Dial dial;
    EXPECT_THROW(dial.to(1.0f, -1.0f), ArgumentError);
    // The getter is spelled as an empty std::function, because a lambda could not be absent.
    EXPECT_THROW(Tween::to(
                     std::function<float()>{}, [](float) {}, 1.0f, 1.0f),
                 ArgumentAbsentError);
    // Counts of 0 and -2 are refused, while -1 is the accepted way to ask for endless loops.
    EXPECT_THROW(dial.to(1.0f, 1.0f).set_loops(0), ArgumentError);
    EXPECT_THROW(dial.to(1.0f, 1.0f).set_loops(-2), ArgumentError);
    // A default-made handle has no tween behind it, and its calls must still chain and do nothing.
    Tween none;
    none.set_delay(1.0f).kill(true);
    EXPECT_FALSE(none.is_active());
}

}  // namespace
}  // namespace engine
