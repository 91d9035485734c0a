#pragma once

// The command line of `pottery`.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool autoplay = false;  // forced; without a display the game plays itself anyway
    bool window = false;    // a window even when the scripted player plays (to watch it)
    int speed = 1;          // scripted in a window: frames of play per frame shown
    bool draw_every_frame = false;  // headless: every frame drawn, not only those pictured
    int pots = 1;           // autoplay: pots to make, with a reload between them
    bool pots_given = false;  // --pots was on the command line
    std::optional<std::string> data;  // the data folder for pictures and files
    bool gallery = false;              // list the kept pots and end
    std::optional<std::string> export_entry;   // export this kept pot and end
    std::optional<std::string> export_format;  // "glb" or "stl"
    std::optional<std::string> export_out;     // the file to write
    std::optional<std::string> record_audio;  // a WAV file for what the loopback device plays
};

// A command line the game cannot run; the message says why.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options parse_options(const std::vector<std::string>& args);
// The options that mean nothing when a window opens (no --autoplay, a display named): a
// UsageError rather than a window that quietly ignores them.
void check_for_window(const Options& options);
const char* usage();
// What follows a usage error's message: the whole usage is for --help.
inline constexpr const char* kSeeHelp = "Run 'pottery --help' to see what it takes.";

}  // namespace app
