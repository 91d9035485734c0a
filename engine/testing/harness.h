#pragma once

// Harness: the engine run headless for a test. It starts a runtime on a manual clock,
// captures the log (and keeps it off stderr), gives the game a data folder of its own,
// builds a scene from the test, and steps frames of a chosen length.
//
//   engine::testing::Harness h;
//   h.load([](engine::Scene& scene) { scene.create_object("Wheel").add_component<Spin>(); });
//   h.step(60);                      // one second at 60 frames a second
//   EXPECT_TRUE(h.log().contains("..."));

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine::testing {

class Harness {
public:
    explicit Harness(double frame_time = 1.0 / 60.0);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Runtime& runtime() { return *runtime_; }
    ManualClock& clock() { return clock_; }
    LogCapture& log() { return log_; }
    const std::string& data_path() const { return data_path_; }

    // Registers the builder under a fresh name and loads it at once; returns the scene.
    Scene& load(Scenes::Builder builder);
    // Loads a registered scene at once.
    Scene& load(std::string_view name);

    // Runs frames of the harness's frame time, or of the given one.
    void step(int frames = 1);
    void step(int frames, double frame_time);
    // Runs frames of the harness's frame time until at least `seconds` have passed.
    void step_seconds(double seconds);

    void pause(bool paused) { Application::set_paused(paused); }

    // Error-level log lines so far (hook errors land here).
    std::vector<std::string> errors() const { return log_.texts(LogLevel::Error); }

    double frame_time() const { return frame_time_; }

private:
    double frame_time_;
    bool previous_echo_;
    LogCapture log_;
    ManualClock clock_;
    std::string data_path_;
    std::optional<Runtime> runtime_;
};

}  // namespace engine::testing
