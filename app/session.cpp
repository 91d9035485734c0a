#include "app/session.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/autoplay.h"
#include "app/gallery_commands.h"
#include "app/screen_capture.h"
#include "engine/core/routine.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_recording.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/errors.h"
#include "engine/core/free_memory.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/sdl/sdl_input.h"
#include "engine/platform/memory_use.h"
#include "engine/platform/window.h"
#include "engine/render/gles/gles_device.h"
#include "engine/render/render_system.h"
#include "game/gallery/gallery_keeper.h"
#include "game/pot/object_snapshot.h"
#include "game/scenes/pottery_scene.h"
#include "game/sound/sound_setting.h"

namespace app {

namespace {

// The scripted player's clock: a fixed step a frame, so that a pot plays the same everywhere.
constexpr double kFrameTime = 1.0 / 60.0;

}  // namespace

struct Session::State {
    SessionOptions options;
    engine::ManualClock clock;  // the scripted player's; a player in a window has real time
    engine::Window* window = nullptr;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::AudioRecording> recording;
    std::optional<Autoplay> player;
    engine::RoutineRunner script;
    engine::SystemClock wall;  // times the scripted play
    std::vector<int> without_pictures;
    std::vector<int> not_kept;
    bool failed = false;

    engine::Routine pots();
    bool take_pictures(int pot);
    bool export_the_kept_pot();
    bool recording_failed();
    void poll_window(bool& closed);
};

Session::Session(const SessionOptions& options) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.options = options;
    std::unique_ptr<engine::Window> window;
    if (options.window) {
        engine::WindowOptions window_options;
        window_options.title = "Pottery";
        window = engine::Window::open(window_options);
    }
    if (options.record_audio || !options.window) engine::AudioDevice::configure(engine::AudioOutput::Loopback);
    if (options.record_audio) {
        // The stages say where they begin in the recording, to find them in it.
        s.options.print = [print = options.print, &s](std::string_view line) {
            if (line.starts_with("Stage: ") && s.recording)
                print(fmt::format("{} (at {:.2f} s of the recording)", line, s.recording->seconds()));
            else
                print(line);
        };
    }
    engine::use_gles_when_headless();
    engine::RuntimeOptions runtime_options;
    if (options.scripted) runtime_options.clock = &s.clock;
    s.runtime = std::make_unique<engine::Runtime>(runtime_options);
    if (options.record_audio) s.recording = std::make_unique<engine::AudioRecording>(*options.record_audio);
    if (window) {
        s.window = window.get();
        const int width = window->width(), height = window->height();
        engine::RenderSystem::get().use_device(engine::make_gles_device(std::move(window), width, height));
    }
    if (options.scripted) {
        options.print(fmt::format("Playing {} pot{} {}({})", options.pots, options.pots == 1 ? "" : "s",
                                  s.window ? "" : "headless ", engine::RenderSystem::get().device().description()));
    }
    s.runtime->load_scene_now(scenes::register_pottery_scene());
    if (options.scripted) {
        s.player.emplace(Autoplay::Hooks{nullptr, s.options.print});
        s.script.start(s.pots());
    } else {
        options.print("Make a pot: tap START. Close the window to quit.");
    }
}

Session::~Session() = default;

bool Session::frame() {
    State& s = *state_;
    try {
        if (s.window) {
            bool closed = false;
            s.poll_window(closed);
            if (closed) return false;
        }
        // Watching the scripted player in a window, the frames between two shown ones are
        // played without being drawn; headless, no frame is drawn but the pictures taken of
        // it (the picture is made from the scene as it is, whatever frames were drawn before).
        const int frames = s.player && s.window ? s.options.speed : 1;
        auto& renderer = engine::RenderSystem::get();
        for (int i = 0; i < frames; ++i) {
            if (s.player) {
                if (!s.script.advance()) {
                    s.player.reset();
                    if (!s.window) return false;
                }
            }
            if (s.options.scripted) s.clock.advance(kFrameTime);  // also once the player is done
            renderer.render_every_frame = s.window ? !s.player || i == frames - 1 : s.options.draw_every_frame;
            s.runtime->frame();  // in a window, shows the frame at the display's rate
            if (s.recording_failed()) return false;
        }
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pottery: %s\n", error.what());
        s.failed = true;
        return false;
    }
}

int Session::exit_status() const {
    const State& s = *state_;
    if (!s.without_pictures.empty()) {
        std::fprintf(stderr, "pottery: the pictures of pot%s %s were not all written\n",
                     s.without_pictures.size() == 1 ? "" : "s", fmt::format("{}", fmt::join(s.without_pictures, ", ")).c_str());
    }
    if (!s.not_kept.empty()) {
        std::fprintf(stderr, "pottery: pot%s %s %s not kept in the gallery\n", s.not_kept.size() == 1 ? "" : "s",
                     fmt::format("{}", fmt::join(s.not_kept, ", ")).c_str(), s.not_kept.size() == 1 ? "was" : "were");
    }
    return s.failed || !s.without_pictures.empty() || !s.not_kept.empty() ? 1 : 0;
}

// A recording that stopped (a full disk, a file size limit) ends the run: the times the
// stages give would point past its end.
bool Session::State::recording_failed() {
    if (!recording || !recording->failure()) return false;
    std::fprintf(stderr, "pottery: the sound could not be recorded to %s after %.2f s: %s\n", recording->path().c_str(),
                 recording->seconds(), recording->failure()->c_str());
    try {
        recording->close();
    } catch (const engine::Error&) {
        // said above
    }
    recording.reset();
    failed = true;
    return true;
}

void Session::State::poll_window(bool& closed) {
    window->poll_events([&](const SDL_Event& event) {
        if (engine::feed_sdl_input(event, *window)) return;
        if (event.type != SDL_WINDOWEVENT) return;
        switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_HIDDEN:
                engine::Application::set_paused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_SHOWN:
                engine::Application::set_paused(false);
                break;
        }
    });
    closed = window->close_requested();
}

engine::Routine Session::State::pots() {
    for (int pot = 1; pot <= options.pots; ++pot) {
        if (pot > 1) co_await player->next_pot();
        options.print(fmt::format("Pot {}", pot));
        co_await player->pot();
        if (!take_pictures(pot)) without_pictures.push_back(pot);
        engine::release_free_memory();  // the pictures' images and PNGs, some megabytes each
        if (!export_the_kept_pot()) not_kept.push_back(pot);
        const engine::MemoryUse memory = engine::memory_use();
        options.print(fmt::format("Pot {} done: {:.0f} s of play in {:.1f} s; resident {:.1f} MB, peak {:.1f} MB", pot,
                                  engine::Time::now(), wall.now(), memory.resident_mb, memory.peak_mb));
    }
    if (recording) {
        // Two seconds and a half more, for the chime to ring out.
        for (int i = 0; i < 150; ++i) co_await engine::next_frame{};
        try {
            recording->close();
        } catch (const engine::Error& error) {
            std::fprintf(stderr, "pottery: %s\n", error.what());
            failed = true;
            co_return;
        }
        options.print(fmt::format("Recorded {:.1f} s of sound{}: {}", recording->seconds(),
                                  GameSound::SoundSetting::Load() ? "" : " (silent: the sound is off)",
                                  recording->path()));
    }
}

// The keeper kept the fired pot in the gallery (or logged why not); it goes out in both
// formats too, so that a run leaves something to look at and to print. False when the pot
// was not kept.
bool Session::State::export_the_kept_pot() {
    auto* keeper_object = engine::SceneObject::find("GalleryKeeper");
    auto* keeper = keeper_object ? keeper_object->get_component<Gallery::GalleryKeeper>() : nullptr;
    if (keeper == nullptr || !keeper->lastEntry) return false;
    options.print(fmt::format("Kept in the gallery: {}", keeper->lastEntry->c_str()));
    export_into_the_data_folder(*keeper->lastEntry, options.print);
    return true;
}

// Writes the two pictures of the finished pot and prints their paths. A picture that cannot be
// written is reported with the reason and the play goes on; false when one was not written.
bool Session::State::take_pictures(int pot) {
    bool written = true;
    auto report = [&](const engine::Error& error) {
        engine::Log::error("Pot {}: a picture was not written: {}", pot, error.what());
        written = false;
    };
    if (auto* holder = engine::SceneObject::find("PotSnapshot")) {
        if (auto* snapshot = holder->get_component<GameViews::ViewUtils::ObjectSnapshot>()) {
            try {
                snapshot->TakeSnapshot({512, 512});  // logs "Took screenshot to: <path>"
            } catch (const engine::Error& error) {
                report(error);
            }
        }
    }
    const std::string path =
        (std::filesystem::path(engine::Application::data_path()) / fmt::format("pottery_pot_{}.png", pot)).string();
    try {
        write_png(*capture_screen(), path);
        options.print(fmt::format("Picture of the whole screen: {}", path));
    } catch (const engine::Error& error) {
        report(error);
    }
    return written;
}

}  // namespace app
