/*
 * Runs the engine on a manual clock, so time passes only as a test steps it. Construction points
 * the log and the data path at the test before the runtime exists, and destruction ends the
 * runtime first, while both still hold. Loading swaps the active scene at once, and stepping moves
 * the clock, then runs a frame.
 */
#include "engine/testing/harness.h"

#include "engine/testing/fresh_folder.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include <fmt/format.h>

namespace engine::testing {

Harness::Harness(double frame_time)
    : frame_time_(frame_time), previous_echo_(Log::echo()), data_path_(make_fresh_folder("pottery-test-")) {
    Log::set_echo(false);
    std::filesystem::create_directories(data_path_);
    Application::set_data_path(data_path_);
    RuntimeOptions options;
    options.clock = &clock_;
    // Tests choose their frame lengths; none is cut short.
    options.max_frame_time = std::numeric_limits<double>::infinity();
    options.max_update_time = std::numeric_limits<double>::infinity();
    runtime_.emplace(options);
    Application::set_paused(false);
}

Harness::~Harness() {
    // The objects' destruction hooks still log into the capture, not onto the terminal.
    runtime_.reset();
    Application::reset_data_path();
    Log::set_echo(previous_echo_);
    std::error_code ignored;
    // With an error code the removal reports failure instead of throwing out of a destructor.
    std::filesystem::remove_all(data_path_, ignored);
}

Scene& Harness::load(Scenes::Builder builder) {
    // Shared by all harnesses in the process, so a later one never reuses an earlier name.
    static int counter = 0;
    std::string name = fmt::format("TestScene{}", ++counter);
    Scenes::register_scene(name, std::move(builder));
    return load(name);
}

Scene& Harness::load(std::string_view name) {
    runtime_->load_scene_now(name);
    return runtime_->active_scene();
}

void Harness::step(int frames) {
    step(frames, frame_time_);
}

void Harness::step(int frames, double frame_time) {
    for (int i = 0; i < frames; ++i) {
        clock_.advance(frame_time);
        runtime_->frame();
    }
}

void Harness::step_seconds(double seconds) {
    // Rounds up, less a hair for floating-point error: 0.11 s at 1/60 s is 6.6, so 7 frames, while
    // a quotient of 60.0000000001 stays 60 and not 61.
    int frames = static_cast<int>(std::ceil(seconds / frame_time_ - 1e-9));
    step(frames);
}

}  // namespace engine::testing
