// Shaping keeps to real time whatever the frame rate: the same sweeps of the finger, timed
// by the clock, shape the pot as far at 60 frames a second as at 20 or 5, as a slow frame's
// time is played in passes of the game's hooks no longer than the runtime allows.

#include <gmock/gmock.h>

#include <cmath>

#include "screen_fixture.h"

namespace {

using namespace screen_test;

// One play of the screen from its lock screen, on the app's limit for a frame's time.
struct Play : ScreenTest {
    void TestBody() override {}
    using ScreenTest::SetUp;
};

// The clamp swept up and down the clay's wall for `seconds` at `fps`, the finger's height a
// function of the clock alone; returns the progress shown at the end.
float sweep_for(double seconds, double fps) {
    Play t;
    t.SetUp();
    t.h.runtime().set_max_frame_time(RuntimeOptions{}.max_frame_time);
    t.h.runtime().set_max_update_time(RuntimeOptions{}.max_update_time);
    t.tap("StartBtn");
    t.tap("StartMask");
    const double start = Time::now();
    auto height = [&](double at) {
        const double phase = std::fmod((at - start) / 3.0, 2.0);  // 3 s up, 3 s down
        return static_cast<float>(0.1 + 2.8 * (phase < 1.0 ? phase : 2.0 - phase));
    };
    Input::inject_touch(kFinger, ScreenTest::screen_of({0.5f, height(start), 0}), TouchPhase::Began);
    while (Time::now() - start < seconds) {
        t.h.step(1, 1.0 / fps);
        Input::inject_touch(kFinger, ScreenTest::screen_of({0.5f, height(Time::now()), 0}), TouchPhase::Moved);
    }
    const float p = ScreenTest::progress().value();
    return p;
}

// The clamp goes ten times a frame's length of the way to the finger each frame: played in
// one pass, a frame of a fifth of a second would fling it past the finger and back, and at a
// third of a second off the clay altogether.
TEST(FrameRates, TheSameSweepsShapeThePotAsFarAt60And20And5FramesASecond) {
    const float at_60 = sweep_for(12.0, 60.0);
    EXPECT_GT(at_60, 0.3f);  // the sweeps do shape it
    for (double fps : {20.0, 5.0}) EXPECT_NEAR(sweep_for(12.0, fps), at_60, 0.02f * at_60) << fps << " fps";
}

}  // namespace
