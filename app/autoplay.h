#pragma once

// Autoplay: a scripted player for the pottery screen. It plays one pot as a player would,
// through touches on the real screen (the mouse pointer following the finger, as on a
// phone): START, the tap that hands over the clamp, slow sweeps of the clamp up and down the
// clay until NEXT shows, a band in each of a few colours (a tap on the colour, then the brush
// held against the spinning pot for one turn where the finger lands), NEXT to bake, and the
// wait for the reward. It prints every stage it sees.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "game/pot/model_view.h"

namespace app {

// The play did not get where it should have in time; the message says where it stuck.
struct AutoplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Autoplay {
public:
    struct Hooks {
        std::function<void()> step;                    // runs one frame (the blocking calls)
        std::function<void(std::string_view)> print;  // a line for the player to read
    };
    explicit Autoplay(Hooks hooks);

    // The play as scripts, for a loop that runs the frames itself (see engine/core/routine.h).
    // From the lock screen to the reward.
    engine::Routine pot();
    // NEW POT on the reward screen, then the fresh lock screen.
    engine::Routine next_pot();
    // From the lock screen to the finger down on the clamp at the clay's foot.
    engine::Routine take_the_clamp();
    // One frame of a sweep: the finger at `step` (0 to kFramesPerSweep) of sweep number
    // `sweep` (from 1; odd ones go up).
    engine::Routine sweep_step(int sweep, int step);

    // The same, run to their end at once, one `hooks.step` per frame.
    void play_pot() { run(pot()); }
    void reload() { run(next_pot()); }
    void run(engine::Routine script);

    static constexpr int kFramesPerSweep = 180;  // three seconds up or down the wall

    // The colours the bands are painted in, bottom up, and their heights.
    static constexpr const char* kBandColours[] = {"Yellow", "Green", "Blue", "Purple"};
    static constexpr float kBandHeights[] = {0.6f, 1.2f, 1.8f, 2.4f};

private:
    engine::Routine frame();
    engine::Routine frames(int count);
    engine::Routine wait_for(std::function<bool()> done, double seconds, const char* what);
    engine::Routine seconds(double seconds);

    engine::Routine tap(const char* object);
    engine::Routine touch(engine::Vector2 point, engine::TouchPhase phase);

    engine::Routine shape();
    engine::Routine paint_band(const char* colour, float height);

    static GameViews::ModelView* view();
    static bool shown(const char* object);
    static engine::Vector2 screen_of(engine::Vector3 world);

    // Follows the stage view's stage changes (a reload brings a new view), printing each.
    void follow_the_stages();
    void entered(GameViews::ModelViewStage stage);
    engine::Routine stage(GameViews::ModelViewStage stage, double seconds, const char* what);

    Hooks hooks_;
    engine::Ref<GameViews::ModelView> followed_;
    GameViews::ModelViewStage stage_ = GameViews::ModelViewStage::LockScreen;
    float progress_ = 0.0f;  // as the pot last told it
};

const char* stage_name(GameViews::ModelViewStage stage);

}  // namespace app
