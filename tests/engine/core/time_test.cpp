// The frame clock: fixed steps for a given frame time, time scale, real time.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

using testing::Harness;

struct StepCounter : Component {
    int steps = 0;
    int frames = 0;
    float step_delta = 0.0f;
    void on_physics_step() override {
        ++steps;
        // Read inside the physics hook, where delta must be the fixed 0.02 s step and not the
        // frame's own time.
        step_delta = Time::delta();
    }
    void on_frame() override { ++frames; }
};

struct StepCase {
    double frame_time;
    int frames;
    float scale;
    int expected_steps;
    // GoogleTest finds this by argument lookup and uses it to describe the parameter, in place of
    // a dump of its bytes.
    friend void PrintTo(const StepCase& c, std::ostream* os) {
        *os << c.frames << " frames of " << c.frame_time << " s at scale " << c.scale;
    }
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, FollowTheAccumulatedGameTime) {
    const StepCase& c = GetParam();
    Harness h;
    auto& counter = SceneObject::create("counter").add_component<StepCounter>();
    Time::set_scale(c.scale);
    h.step(c.frames, c.frame_time);
    EXPECT_EQ(counter.steps, c.expected_steps);
    // Frame hooks keep running once per frame at every scale, even 0, where no physics step
    // happens.
    EXPECT_EQ(counter.frames, c.frames);
    // At scale 0 no step runs and step_delta keeps its initial 0, so there is nothing to compare.
    if (counter.steps > 0) {
        EXPECT_FLOAT_EQ(counter.step_delta, 0.02f);
    }
}

// Steps are the whole 0.02 s units in frames × frame time × scale. Three frames of 0.01 s give
// 0.03 s, so one step with 0.01 s left over; 0.25 s gives 12 with half a step left; 60 frames at
// scale 0.5 give 0.5 s, so 25.
INSTANTIATE_TEST_SUITE_P(Table, FixedSteps,
                         ::testing::Values(StepCase{1.0 / 60.0, 6, 1.0f, 5},  // 0.1 s
                                           StepCase{1.0 / 60.0, 60, 1.0f, 50},
                                           StepCase{0.02, 10, 1.0f, 10}, StepCase{0.01, 3, 1.0f, 1},
                                           StepCase{0.05, 2, 1.0f, 5}, StepCase{0.25, 1, 1.0f, 12},
                                           StepCase{1.0 / 60.0, 60, 0.5f, 25},
                                           StepCase{1.0 / 60.0, 60, 0.0f, 0}));

TEST(Time, GameTimeScalesAndRealTimeDoesNot) {
    Harness h;
    h.step(30);  // half a second
    Time::set_scale(0.5f);
    h.step(60);  // one real second, half a game second
    // 0.5 s at full speed plus 1 s at half speed makes 1.0 s of game time, against 1.5 s unscaled.
    EXPECT_NEAR(Time::now(), 1.0, 1e-9);
    EXPECT_NEAR(Time::unscaled_now(), 1.5, 1e-9);
    EXPECT_NEAR(Time::real_now(), 1.5, 1e-9);
    EXPECT_NEAR(Time::delta(), 1.0 / 120.0, 1e-7);
    EXPECT_NEAR(Time::unscaled_delta(), 1.0 / 60.0, 1e-7);
    EXPECT_EQ(Time::frame_count(), 90u);
    // Moves the clock without running a frame, so only a value read directly from the clock can
    // change.
    h.clock().advance(0.25);
    EXPECT_NEAR(Time::real_now(), 1.75, 1e-9) << "real time is read when asked";
    // Negative scales are refused, while zero is allowed and stops game time.
    EXPECT_THROW(Time::set_scale(-1.0f), ArgumentError);
}

TEST(Time, ALongStallCountsAsTheLongestFrame) {
    Harness h;
    h.runtime().set_max_frame_time(0.1);
    auto& counter = SceneObject::create("counter").add_component<StepCounter>();
    // The 5 s frame is cut to 0.1 s, which holds five steps of 0.02 s. The other 4.9 s never enter
    // game time.
    h.step(1, 5.0);
    EXPECT_EQ(counter.steps, 5);
    EXPECT_NEAR(Time::now(), 0.1, 1e-9);
}

struct FrameDeltas : Component {
    // Gets one entry for each pass of the frame hook, so its size is the number of passes played.
    std::vector<float> deltas;
    void on_frame() override { deltas.push_back(Time::delta()); }
};
struct DrawCounter : System {
    int draws = 0;
    void on_render() override { ++draws; }
};

// A slow screen: each frame's time is played in equal passes of the hooks, none longer than
// the runtime allows, and drawn once; past the longest frame the game goes in slow motion.
TEST(Time, ASlowFrameIsPlayedInShortPassesAndDrawnOnce) {
    // Passes are the frame time, cut to 1/3 s, divided by 0.05 s and rounded up. 0.2 s gives 4;
    // 1/3 s gives 6.67, so 7 passes of about 0.048 s; 2.0 s is cut first and also gives 7.
    const struct {
        double frame_time;
        int passes;
    } cases[] = {{1.0 / 60.0, 1}, {0.05, 1}, {0.2, 4}, {1.0 / 3.0, 7}, {2.0, 7}};
    for (const auto& c : cases) {
        Harness h;
        h.runtime().set_max_update_time(0.05);
        h.runtime().set_max_frame_time(1.0 / 3.0);
        auto& draws = h.runtime().system<DrawCounter>();
        auto& frames = SceneObject::create("frames").add_component<FrameDeltas>();
        auto& steps = SceneObject::create("steps").add_component<StepCounter>();
        h.step();  // the first frame's hooks
        // Drops what the warm-up frame recorded, so the counts below belong to the one measured
        // frame.
        frames.deltas.clear();
        steps.steps = draws.draws = 0;
        const double before = Time::now();
        h.step(1, c.frame_time);
        // The same cut the runtime applies, so the 2.0 s case is expected to advance game time by
        // only 1/3 s.
        const double played = std::min(c.frame_time, 1.0 / 3.0);
        EXPECT_EQ(draws.draws, 1) << c.frame_time;
        ASSERT_EQ(frames.deltas.size(), static_cast<std::size_t>(c.passes)) << c.frame_time;
        for (float d : frames.deltas) EXPECT_NEAR(d, played / c.passes, 1e-6) << c.frame_time;
        EXPECT_NEAR(Time::now() - before, played, 1e-9) << c.frame_time;
        // A tolerance of one step, because the warm-up frame leaves 1/60 s in the accumulator. A
        // 0.05 s frame then has 0.067 s to spend and makes 3 steps, where 0.05 / 0.02 is 2.5.
        EXPECT_NEAR(steps.steps, played / 0.02, 1.0) << c.frame_time;
    }
}

}  // namespace
}  // namespace engine
