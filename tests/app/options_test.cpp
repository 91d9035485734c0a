/*
 * Holds the command line's parser to tables of arguments: what each accepted line yields, and
 * which lines raise UsageError. Checking has two stages: parse_options refuses what is malformed
 * by itself, then check_for_window takes the parsed options and refuses those that make no sense
 * with a window. A line such as `--pots 2` passes the first stage and fails the second.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace {

using app::Options;
using app::parse_options;
using app::UsageError;

TEST(Options, ReadsTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool help, autoplay;
        int pots;
        std::optional<std::string> data;
        // The default lets the cases that record nothing leave this field out.
        std::optional<std::string> record_audio = std::nullopt;
    };
    const Case cases[] = {
        {{}, false, false, 1, std::nullopt},
        {{"--help"}, true, false, 1, std::nullopt},
        {{"-h"}, true, false, 1, std::nullopt},
        {{"--autoplay", "--pots", "10"}, false, true, 10, std::nullopt},
        {{"--pots=3", "--data", "/tmp/pots"}, false, false, 3, "/tmp/pots"},
        {{"--data=here", "--autoplay"}, false, true, 1, "here"},
        {{"--autoplay", "--record-audio", "pot.wav"}, false, true, 1, std::nullopt, "pot.wav"},
        {{"--record-audio=a b.wav"}, false, false, 1, std::nullopt, "a b.wav"},
    };
    for (const Case& c : cases) {
        const Options options = parse_options(c.args);
        // The empty command line has no first argument to name the case by.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(options.autoplay, c.autoplay);
        EXPECT_EQ(options.pots, c.pots);
        EXPECT_EQ(options.data, c.data);
        EXPECT_EQ(options.record_audio, c.record_audio);
    }
}

TEST(Options, RefusesWhatItCannotRun) {
    // 0 and 10001 lie just outside the range of 1 to 10000, and `2x` shows that a number followed
    // by other text is not read as 2. An option with nothing after its equals sign is refused like
    // one without a value.
    const std::vector<std::vector<std::string>> bad = {
        {"--pots"}, {"--pots", "0"}, {"--pots", "10001"}, {"--pots", "2x"}, {"--pots=-1"},
        {"--data"}, {"--data="},     {"--colour"},        {"autoplay"},
        {"--record-audio"}, {"--record-audio="},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0]);
        EXPECT_THROW(parse_options(args), UsageError);
    }
    try {
        parse_options({"--pots", "many"});
        FAIL();
    } catch (const UsageError& e) {
        EXPECT_STREQ(e.what(), "--pots wants a whole number from 1 to 10000, not \"many\"");
    }
}

// Where a window opens the player makes the pots: a count of pots to make is refused.
TEST(Options, RefusesWhatMeansNothingInAWindow) {
    struct Case {
        std::vector<std::string> args;
        bool refused;
    };
    // An empty line and `--pots=1` both ask for one pot, yet only the second is refused. The count
    // alone cannot decide this: the options must also tell whether it was given.
    const Case cases[] = {
        {{}, false},
        {{"--data", "here"}, false},
        {{"--pots", "2"}, true},
        {{"--pots=1"}, true},  // said, even if it is the default
        {{"--pots", "2", "--autoplay"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // Parsed outside the try block, so that a UsageError from the parser is not taken for the
        // window's refusal.
        const Options options = parse_options(c.args);
        if (c.refused) {
            try {
                app::check_for_window(options);
                ADD_FAILURE() << "not refused";
            } catch (const UsageError& e) {
                EXPECT_STREQ(e.what(),
                             "--pots is for the game playing by itself: add --autoplay, or leave --pots out to "
                             "play in the window");
            }
        } else {
            EXPECT_NO_THROW(app::check_for_window(options));
        }
    }
}

}  // namespace
