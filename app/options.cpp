/*
 * Turns the command line into an Options or throws a UsageError, which main prints with kSeeHelp
 * before ending with status 2. Parsing has two parts: a loop takes the arguments from left to
 * right, then the checks after it judge combinations, so the order in which options are given does
 * not matter to them. Whether a window will open depends on the display, which the parser does not
 * look at, so main asks check_for_window separately afterwards.
 */
#include "app/options.h"

#include <charconv>

namespace app {

namespace {

int parse_count(const std::string& option, const std::string& text, int most) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reading stops at the first character that is no digit, so "12x" gives 12 with `end` at the x
    // and is refused for not reaching the end of the text. Empty text and numbers too large for an
    // int come back as an error; "0" and "-3" parse but fall below 1.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > most)
        throw UsageError(option + " wants a whole number from 1 to " + std::to_string(most) + ", not \"" + text + "\"");
    return value;
}

}  // namespace

// An option given twice keeps its last value. Help is only a flag here and does not stop the loop,
// so `--help` beside an unknown option is still a usage error.
Options parse_options(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` on to the value, so the loop's own ++i then steps past it. `arg` stays bound
        // to the option, which is why the message can still name it. The next argument is taken as
        // it stands, even if it looks like an option: `--data --gallery` names a folder
        // "--gallery".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(arg + " wants a value");
            return args[++i];
        };
        if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg == "--pots") {
            options.pots = parse_count("--pots", value(), 10000);
            // Tells an explicit `--pots 1` from the default of 1, which check_for_window needs to
            // know.
            options.pots_given = true;
        } else if (arg.starts_with("--pots=")) {
            // The prefix "--pots=" is 7 characters, so "--pots=3" leaves "3"; a bare "--pots="
            // leaves empty text, which parse_count refuses.
            options.pots = parse_count("--pots", arg.substr(7), 10000);
            options.pots_given = true;
        } else if (arg == "--draw-every-frame") {
            options.draw_every_frame = true;
        } else if (arg == "--speed") {
            options.speed = parse_count("--speed", value(), 100);
        } else if (arg == "--record-audio") {
            options.record_audio = value();
        } else if (arg.starts_with("--record-audio=")) {
            // 15 is the length of "--record-audio=". Nothing may follow it, and the empty name is
            // caught after the loop.
            options.record_audio = arg.substr(15);
        } else if (arg == "--data") {
            options.data = value();
        } else if (arg.starts_with("--data=")) {
            options.data = arg.substr(7);
        } else if (arg == "--gallery") {
            options.gallery = true;
        } else if (arg == "--export") {
            options.export_entry = value();
        } else if (arg == "--format") {
            options.export_format = value();
        } else if (arg == "--out") {
            options.export_out = value();
        } else {
            throw UsageError("unknown option \"" + arg + "\"");
        }
    }
    // One check here covers both `--data=` and an empty separate argument. With no --data at all
    // the optional stays unset, and main leaves the data path alone.
    if (options.data && options.data->empty()) throw UsageError("--data wants a folder");
    // Past this block an export has its format and its output name, so main dereferences all three
    // optionals without asking again.
    if (options.export_entry) {
        if (!options.export_format) throw UsageError("--export wants --format glb or --format stl");
        if (*options.export_format != "glb" && *options.export_format != "stl")
            throw UsageError("--format wants glb or stl, not \"" + *options.export_format + "\"");
        if (!options.export_out || options.export_out->empty()) throw UsageError("--export wants --out FILE");
    } else if (options.export_format || options.export_out) {
        throw UsageError("--format and --out go with --export ENTRY");
    }
    // main looks at the gallery flag first and returns, so without this check the export would be
    // dropped without a word.
    if (options.gallery && options.export_entry) throw UsageError("--gallery and --export are two commands: give one");
    if (options.record_audio && options.record_audio->empty()) throw UsageError("--record-audio wants a file");
    return options;
}

// main calls this only without --autoplay and when a window was asked for or a display is present.
// `--pots 3` is therefore refused on a desktop but accepted with no display and no --window, where
// the game plays by itself.
void check_for_window(const Options& options) {
    if (options.pots_given && !options.autoplay)
        throw UsageError("--pots is for the game playing by itself: add --autoplay, or leave --pots out "
                         "to play in the window");
}

// A raw string, so line breaks and indentation reach the terminal as typed here. The defaults it
// quotes are plain text: a change to those in Options has to be repeated by hand.
const char* usage() {
    return R"(Usage: pottery [--autoplay [--window] [--speed N] [--pots N]] [--record-audio FILE.wav]
               [--data DIR] [--help]
       pottery --gallery [--data DIR]
       pottery --export ENTRY --format glb|stl --out FILE [--data DIR]

Make a pot: spin a lump of clay on the wheel, press it into shape with the clamp, paint it
in eight colours, bake it and get your score.

With a display, pottery opens a phone-shaped window. Tap START, tap the screen once to take
the clamp, then drag it against the spinning clay (mouse or touch) until NEXT shows. Pick
colours and hold the brush against the pot to paint bands, press NEXT to bake, and NEW POT
on the reward screen for the next one. RESET takes back the shape while shaping and the
paint while painting. SOUND ON / SOUND OFF on the lock screen turns the studio's sounds
off and on; the game remembers the choice in the data folder.

Without a display (or with --autoplay) it plays by itself, headless and faster than real
time: a scripted finger starts, shapes until NEXT shows, paints bands in several colours,
bakes and waits for the reward. It prints each stage and the game's log, and writes two
pictures of the finished pot into the data folder, printing their paths: the pot's snapshot
(Screenshots/screen_<w>x<h>_<time>.png) and the whole screen (pottery_pot_<n>.png). A picture
that cannot be written is reported and the next pot is played; the exit status is then 1.

Every fired pot is kept in the data folder's Gallery/ (GALLERY on the lock screen shows
them). --gallery lists the kept pots, newest first; --export writes one of them as glTF
binary (glb: metres, y up, its paint embedded) to look at, or as binary STL (stl:
millimetres, z up, a closed solid) to print. The scripted player also exports each pot it
makes into the data folder's Exports/ and prints the paths.

Options:
  --autoplay   play by itself even when a display is there
  --window     with --autoplay, play by itself in a window to watch, at the display's pace
  --speed N    with --autoplay --window, N frames of play for each frame shown (default 1)
  --draw-every-frame   headless, draw every frame as a window would (slower; the pictures are
               the same, as only the frames pictures are taken of are drawn otherwise)
  --pots N     with autoplay, make N pots, reloading the scene between them (default 1);
               prints the process's resident memory after each pot; refused where a
               window would open without --autoplay
  --record-audio FILE.wav   write what a player would have heard to FILE.wav (16-bit stereo,
               48 kHz): the sound is played on the engine's own loopback device, never the
               sound card; the stages printed then say when each began in the recording
  --data DIR   the data folder (default: $POTTERY_DATA, else $XDG_DATA_HOME/pottery,
               else ~/.local/share/pottery)
  --gallery    list the kept pots (name, when made) and end
  --export ENTRY --format glb|stl --out FILE
               write the kept pot named ENTRY (as --gallery lists it) to FILE and end
  -h, --help   this text
)";
}

}  // namespace app
