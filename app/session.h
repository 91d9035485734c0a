#pragma once

// Session: one run of the game, frame by frame. It owns the runtime, the window (when there is
// one) and the scripted player (when it plays), so that a loop of our own and a browser's
// animation frames drive it alike: `frame()` once per frame until it says the run is over.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct SessionOptions {
    bool window = false;    // a window (in the browser, the page's canvas); headless otherwise
    bool scripted = false;  // the scripted player makes the pots
    int pots = 1;           // pots the scripted player makes, with a reload between them
    int speed = 1;          // scripted in a window: frames of play per frame shown
    bool draw_every_frame = false;  // headless: draw every frame, not only those pictures are taken of
    // A WAV file for the sound, played on the loopback device; headless play always uses that
    // device (nobody listens in real time), a window the sound card where there is one.
    std::optional<std::string> record_audio;
    // Where the lines a player reads go: the stages, the log, the pictures' paths.
    std::function<void(std::string_view)> print;
};

class Session {
public:
    // Opens the window first where there is one; an engine error says why it cannot.
    explicit Session(const SessionOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs one frame; false once the run is over: the window was closed, or the scripted
    // player has made its pots headless (in a window the player then takes over). An error
    // that ends the run is reported on stderr and ends it with status 1.
    bool frame();
    // 0, or 1 when the run ended in an error or pictures were not written.
    int exit_status() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace app
