// The game's executable as a player starts it: what it refuses at once, before any play, and
// how a pot whose pictures cannot be written is reported while the play goes on.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "pottery_process.h"

namespace {

namespace fs = std::filesystem;
using app::testing::Ended;
using app::testing::Launch;
using app::testing::PotteryProcess;
using app::testing::run_pottery;

// A display name no server answers on, and no other display: the game must not take an
// invisible window for a real one.
Launch launch(std::vector<std::string> args) {
    Launch result;
    result.args = std::move(args);
    result.environment = {{"DISPLAY", ":77"},
                          {"WAYLAND_DISPLAY", std::nullopt},
                          {"SDL_VIDEODRIVER", std::nullopt},
                          {"POTTERY_DATA", std::nullopt}};
    return result;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PotteryExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("pottery_app_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder_ / "locked", fs::perms::owner_all, ignored);
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
};

// A pot's play takes a while; a refusal takes no time at all.
constexpr double kRefusalSeconds = 60;
constexpr double kPotSeconds = 1500;

TEST_F(PotteryExecutable, RefusesADataFolderItCannotUseBeforeAnyPlay) {
    const fs::path file = folder_ / "a_file";
    std::ofstream(file) << "not a folder";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> pottery_data;
        std::string message;
    };
    const std::string hint = " (--data DIR chooses another)\n";
    const Case cases[] = {
        {"a file",
         {"--autoplay", "--data", file.string()},
         std::nullopt,
         "pottery: the data folder '" + file.string() + "' is not a folder" + hint},
        {"a folder under a file",
         {"--autoplay", "--data", (file / "pottery").string()},
         std::nullopt,
         "pottery: the data folder '" + (file / "pottery").string() +
             "' cannot be made: Not a directory" + hint},
        {"a file named by POTTERY_DATA",
         {"--autoplay"},
         file.string(),
         "pottery: the data folder '" + file.string() + "' is not a folder" + hint},
        {"a file, before a window opens",
         {"--data", file.string()},
         std::nullopt,
         "pottery: the data folder '" + file.string() + "' is not a folder" + hint},
    };
    std::vector<std::unique_ptr<PotteryProcess>> running;
    for (const Case& c : cases) {
        Launch l = launch(c.args);
        if (c.pottery_data) l.environment.emplace_back("POTTERY_DATA", c.pottery_data);
        l.timeout_seconds = kRefusalSeconds;
        running.push_back(std::make_unique<PotteryProcess>(l));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Ended ended = running[i]->wait();
        EXPECT_EQ(ended.exit_status, 1) << ended.describe();
        EXPECT_EQ(ended.err, cases[i].message);
        EXPECT_EQ(ended.out, "") << "nothing played";
    }
    EXPECT_EQ(names_in(folder_), std::vector<std::string>{"a_file"});
}

TEST_F(PotteryExecutable, RefusesAFolderItMayNotWriteTo) {
    const fs::path locked = folder_ / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    if (std::ofstream(locked / "probe")) {
        GTEST_SKIP() << "this user writes to a folder without write permission (root does): the "
                        "refusal of a folder that cannot be made covers the check";
    }
    const Ended ended = run_pottery([&] {
        Launch l = launch({"--autoplay", "--data", locked.string()});
        l.timeout_seconds = kRefusalSeconds;
        return l;
    }());
    EXPECT_EQ(ended.exit_status, 1) << ended.describe();
    EXPECT_EQ(ended.err,
              "pottery: the data folder '" + locked.string() +
                  "' cannot be written to: Permission denied (--data DIR chooses another)\n");
    EXPECT_EQ(ended.out, "");
}

// Where a window would open (a display named, no --autoplay), nothing plays unseen: options
// that mean nothing there are refused, and a display that cannot be reached is named.
TEST_F(PotteryExecutable, WhereAWindowWouldOpenNothingPlaysUnseen) {
    // One data folder each: they run side by side, and a data folder is one game's at a time.
    auto data_of = [&](int i) { return (folder_ / ("data" + std::to_string(i))).string(); };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> wayland;
        int exit_status;
        std::string message;  // the start of what it prints on stderr
    };
    const Case cases[] = {
        {"--pots without --autoplay",
         {"--pots", "2", "--data", data_of(1)},
         std::nullopt,
         2,
         "pottery: --pots is for the game playing by itself: add --autoplay, or leave --pots out "
         "to "
         "play in the window\nRun 'pottery --help' to see what it takes.\n"},
        {"--pots= without --autoplay",
         {"--pots=3", "--data", data_of(2)},
         std::nullopt,
         2,
         "pottery: --pots is for the game playing by itself"},
        {"an X display no server answers on",
         {"--data", data_of(3)},
         std::nullopt,
         1,
         "pottery: cannot open a window on display :77 (x11 not available); --autoplay plays "
         "without a window\n"},
        {"and a Wayland display",
         {"--data", data_of(4)},
         "pottery-none-0",
         1,
         "pottery: cannot open a window on display pottery-none-0 or :77 (wayland,x11 not "
         "available); "
         "--autoplay plays without a window\n"},
    };
    std::vector<std::unique_ptr<PotteryProcess>> running;
    for (const Case& c : cases) {
        Launch l = launch(c.args);
        if (c.wayland) l.environment.emplace_back("WAYLAND_DISPLAY", c.wayland);
        l.timeout_seconds = kRefusalSeconds;
        running.push_back(std::make_unique<PotteryProcess>(l));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Ended ended = running[i]->wait();
        EXPECT_EQ(ended.exit_status, cases[i].exit_status) << ended.describe();
        EXPECT_TRUE(contains(ended.err, cases[i].message)) << ended.describe();
        EXPECT_FALSE(contains(ended.out, "Make a pot")) << "no window, seen or unseen";
    }
}

// --- what the game writes, and where it will not ---

// Files the player names that are no files (or are read-only) are refused with the reason
// before anything is read or played; none of them is replaced, waited on or written.
TEST_F(PotteryExecutable, ANamedFileThatIsNoFileOrIsReadOnlyIsRefusedBeforeAnyPlay) {
    const fs::path data = folder_ / "data";
    const fs::path fifo = folder_ / "fifo", folder = folder_ / "a_folder", locked = folder_ / "read_only.stl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(folder);
    std::ofstream(locked) << "kept";
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink(fifo, folder_ / "link_to_fifo");
    // A copy of the null device: the real one, as root, would be the system's.
    const fs::path device = folder_ / "null";
    const bool have_device = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const std::string entry = "pot-20270102-143005-123";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string says;  // stderr, whole
    };
    std::vector<Case> cases = {
        {"--out onto a pipe",
         {"--export", entry, "--format", "glb", "--out", fifo.string()},
         "pottery: " + entry + " cannot be exported: --out " + fifo.string() + ": it is a pipe, not a file\n"},
        {"--out onto a link to a pipe",
         {"--export", entry, "--format", "glb", "--out", (folder_ / "link_to_fifo").string()},
         "pottery: " + entry + " cannot be exported: --out " + (folder_ / "link_to_fifo").string() +
             ": it is a pipe, not a file\n"},
        {"--out onto a folder",
         {"--export", entry, "--format", "stl", "--out", folder.string()},
         "pottery: " + entry + " cannot be exported: --out " + folder.string() + ": it is a folder, not a file\n"},
        {"--out onto a read-only file",
         {"--export", entry, "--format", "stl", "--out", locked.string()},
         "pottery: " + entry + " cannot be exported: --out " + locked.string() + ": it is read-only\n"},
        {"--record-audio onto a pipe",
         {"--autoplay", "--record-audio", fifo.string()},
         "pottery: The sound cannot be recorded to " + fifo.string() + ": it is a pipe, not a file\n"},
        {"a usage error",
         {"--bogus"},
         "pottery: unknown option \"--bogus\"\nRun 'pottery --help' to see what it takes.\n"},
    };
    if (have_device) {
        cases.push_back({"--out onto a device",
                         {"--export", entry, "--format", "glb", "--out", device.string()},
                         "pottery: " + entry + " cannot be exported: --out " + device.string() +
                             ": it is a device, not a file\n"});
        cases.push_back({"--record-audio onto a device",
                         {"--autoplay", "--record-audio", device.string()},
                         "pottery: The sound cannot be recorded to " + device.string() + ": it is a device, not a file\n"});
    }
    std::vector<std::unique_ptr<PotteryProcess>> running;
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data", data.string()});
        Launch l = launch(args);
        l.timeout_seconds = kRefusalSeconds;
        running.push_back(std::make_unique<PotteryProcess>(l));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Ended ended = running[i]->wait();
        EXPECT_FALSE(ended.timed_out) << "waited on what is no file";
        EXPECT_EQ(ended.exit_status, std::string(cases[i].name) == "a usage error" ? 2 : 1) << ended.describe();
        EXPECT_EQ(ended.err, cases[i].says);
        EXPECT_FALSE(contains(ended.out, "Stage:")) << "nothing played";
    }
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_empty(folder));
    std::ifstream kept(locked);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    // Only root makes a device: for others its two cases are not run.
    if (have_device) {
        EXPECT_EQ(fs::symlink_status(device).type(), fs::file_type::character);
    }
}

// One game per data folder: a second one is told and goes, before any play.
TEST_F(PotteryExecutable, ASecondGameOnTheSameDataFolderIsRefused) {
    const fs::path data = folder_ / "data";
    fs::create_directories(data);
    const int lock = ::open((data / ".pottery-lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    Launch l = launch({"--autoplay", "--data", data.string()});
    l.timeout_seconds = kRefusalSeconds;
    const Ended ended = run_pottery(l);
    ::close(lock);
    EXPECT_EQ(ended.exit_status, 1) << ended.describe();
    EXPECT_EQ(ended.err, "pottery: the data folder '" + data.string() +
                             "' is in use by another game (--data DIR chooses another)\n");
    EXPECT_FALSE(contains(ended.out, "Stage:")) << "nothing played";
}

// --gallery and --export only read: a data folder that is not there is not made.
TEST_F(PotteryExecutable, TheGalleryIsListedWithoutMakingTheDataFolder) {
    const fs::path data = folder_ / "nowhere";
    Launch l = launch({"--gallery", "--data", data.string()});
    l.timeout_seconds = kRefusalSeconds;
    const Ended listed = run_pottery(l);
    EXPECT_EQ(listed.exit_status, 0) << listed.describe();
    EXPECT_EQ(listed.out, "0 kept pots in " + (data / "Gallery").string() + "\n");
    Launch e = launch({"--export", "pot-20270102-143005-123", "--format", "stl", "--out",
                       (folder_ / "out.stl").string(), "--data", data.string()});
    e.timeout_seconds = kRefusalSeconds;
    const Ended exported = run_pottery(e);
    EXPECT_EQ(exported.exit_status, 1) << exported.describe();
    EXPECT_EQ(exported.err, "pottery: pot-20270102-143005-123 cannot be exported: the gallery has no entry "
                            "\"pot-20270102-143005-123\"\n");
    EXPECT_FALSE(fs::exists(data));
    EXPECT_FALSE(fs::exists(folder_ / "out.stl"));
}

// The same with a data folder this user may only read (root may write anywhere: skipped then).
TEST_F(PotteryExecutable, TheGalleryIsListedFromAReadOnlyDataFolder) {
    const fs::path data = folder_ / "locked";
    fs::create_directories(data / "Gallery");
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(data.c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user writes to a folder without write permission (root does)";
    Launch l = launch({"--gallery", "--data", data.string()});
    l.timeout_seconds = kRefusalSeconds;
    const Ended listed = run_pottery(l);
    EXPECT_EQ(listed.exit_status, 0) << listed.describe();
    EXPECT_EQ(listed.out, "0 kept pots in " + (data / "Gallery").string() + "\n");
}

// A recording stopped by a file size limit ends the run with the reason and leaves the old
// file as it was, never a cut one.
TEST_F(PotteryExecutable, ARecordingCutShortEndsTheRunAndLeavesTheOldFile) {
    const fs::path wav = folder_ / "pot.wav";
    std::ofstream(wav) << "the old recording";
    Launch l = launch({"--autoplay", "--data", (folder_ / "data").string(), "--record-audio", wav.string()});
    l.file_size_limit = 65536;
    l.timeout_seconds = kPotSeconds;
    const Ended ended = run_pottery(l);
    EXPECT_EQ(ended.exit_status, 1) << ended.describe();
    EXPECT_TRUE(std::regex_search(ended.err, std::regex("^pottery: the sound could not be recorded to " + wav.string() +
                                                        " after 0\\.[0-9]{2} s: File too large\n$")))
        << ended.err;
    EXPECT_FALSE(contains(ended.out, "Recorded ")) << ended.out;
    std::ifstream old(wav);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "the old recording");
    EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"data", "pot.wav"})) << "no temporary beside it";
}

// --- pictures that cannot be written ---

std::vector<std::uint8_t> read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

// Both runs name a display no server answers on: with --autoplay the game plays headless.
TEST_F(PotteryExecutable, APotWhosePicturesCannotBeWrittenSaysWhyAndThePlayGoesOn) {
    const fs::path blocked = folder_ / "blocked", limited = folder_ / "limited";
    // A folder where pot 1's picture of the whole screen goes; pot 2's is free.
    fs::create_directories(blocked / "pottery_pot_1.png");
    Launch blocked_run = launch({"--autoplay", "--pots", "2", "--data", blocked.string()});
    blocked_run.timeout_seconds = kPotSeconds;
    // Every picture is larger than the file size limit; a kill by SIGXFSZ would end the run.
    Launch limited_run = launch({"--autoplay", "--data", limited.string()});
    limited_run.file_size_limit = 4096;
    limited_run.timeout_seconds = kPotSeconds;
    PotteryProcess blocked_process(blocked_run), limited_process(limited_run);

    [&] {
        SCOPED_TRACE("a folder in the way of pot 1's picture, two pots");
        const Ended ended = blocked_process.wait();
        ASSERT_EQ(ended.exit_status, 1) << ended.describe();
        EXPECT_TRUE(contains(
            ended.out, "[error] Pot 1: a picture was not written: Could not write the file '" +
                           (blocked / "pottery_pot_1.png").string() + "': Is a directory\n"))
            << ended.out;
        EXPECT_FALSE(contains(
            ended.out, "Picture of the whole screen: " + (blocked / "pottery_pot_1.png").string()));
        EXPECT_TRUE(contains(ended.out, "Pot 1 done: "));
        EXPECT_TRUE(contains(ended.out, "Picture of the whole screen: " +
                                            (blocked / "pottery_pot_2.png").string() + "\n"));
        EXPECT_TRUE(contains(ended.out, "Pot 2 done: "));
        EXPECT_EQ(count(ended.out, "Took screenshot to: " + (blocked / "Screenshots").string()),
                  2u);
        EXPECT_EQ(count(ended.out, "[error]"), 1u) << ended.out;
        EXPECT_EQ(ended.err, "pottery: the pictures of pot 1 were not all written\n");
        EXPECT_TRUE(fs::is_empty(blocked / "pottery_pot_1.png"))
            << "what was in the way is left alone";
        ASSERT_TRUE(fs::is_regular_file(blocked / "pottery_pot_2.png"));
        const auto picture = engine::Texture::decode_png(read(blocked / "pottery_pot_2.png"));
        EXPECT_EQ(picture->width() * 16, picture->height() * 9) << "the whole phone-shaped screen";
    }();
    [&] {
        SCOPED_TRACE("a file size limit below the pictures' size");
        const Ended ended = limited_process.wait();
        ASSERT_EQ(ended.exit_status, 1) << ended.describe();
        EXPECT_TRUE(contains(
            ended.out,
            "[error] Pot 1: a picture was not written: The snapshot could not be written to " +
                (limited / "Screenshots" / "screen_512x512_").string()))
            << ended.out;
        EXPECT_EQ(count(ended.out, ".png: File too large\n"), 1u) << ended.out;
        EXPECT_TRUE(contains(
            ended.out, "[error] Pot 1: a picture was not written: Could not write the file '" +
                           (limited / "pottery_pot_1.png").string() + "': File too large\n"))
            << ended.out;
        EXPECT_FALSE(contains(ended.out, "Took screenshot to:"));
        EXPECT_TRUE(contains(ended.out, "Pot 1 done: "));
        EXPECT_EQ(ended.err,
                  "pottery: the pictures of pot 1 were not all written\npottery: pot 1 was not kept in the gallery\n");
        EXPECT_TRUE(contains(ended.out, "[error] The pot was not kept in the gallery: Could not write the file '" +
                                            (limited / "Gallery").string() + "/."))
            << ended.out;
        EXPECT_EQ(names_in(limited), (std::vector<std::string>{".pottery-lock", "Gallery", "Screenshots"}))
            << "no cut picture, no temporary";
        EXPECT_TRUE(fs::is_empty(limited / "Screenshots"));
        EXPECT_TRUE(fs::is_empty(limited / "Gallery")) << "no half-written entry";
    }();
}

// --- the sound ---

// What the recording holds from `from` to `to` seconds, the two channels' mean.
std::vector<float> heard_between(const std::vector<float>& stereo, double from, double to) {
    std::vector<float> out;
    for (auto i = static_cast<std::size_t>(from * 48000); i < static_cast<std::size_t>(to * 48000) && 2 * i + 1 < stereo.size(); ++i)
        out.push_back(0.5f * (stereo[2 * i] + stereo[2 * i + 1]));
    return out;
}

double rms_db(const std::vector<float>& x) {
    double sum = 0;
    for (float s : x) sum += static_cast<double>(s) * s;
    return x.empty() || sum == 0 ? -200.0 : 10.0 * std::log10(sum / static_cast<double>(x.size()));
}

TEST_F(PotteryExecutable, ARecordingThatCannotBeWrittenIsRefusedBeforeAnyPlay) {
    Launch l = launch({"--autoplay", "--data", (folder_ / "data").string(), "--record-audio", folder_.string()});
    l.timeout_seconds = kRefusalSeconds;
    const Ended ended = run_pottery(l);
    EXPECT_EQ(ended.exit_status, 1) << ended.describe();
    EXPECT_TRUE(contains(ended.err, "pottery: The sound cannot be recorded to " + folder_.string() + ": ")) << ended.err;
    EXPECT_FALSE(contains(ended.out, "Stage:")) << "nothing played";
}

// Besides the sound: links planted in the data folder by someone else who may write there
// (at the screen's picture, for the Exports folder) are never written through, and the hidden
// temporaries a killed write left are cleared at the start.
TEST_F(PotteryExecutable, ARecordedPotIsWhatAPlayerWouldHaveHeard) {
    const fs::path wav = folder_ / "pot.wav", data = folder_ / "data", outside = folder_ / "outside";
    fs::create_directories(data / "Screenshots");
    fs::create_directories(outside);
    std::ofstream(outside / "victim.png") << "theirs";
    fs::create_symlink(outside / "victim.png", data / "pottery_pot_1.png");
    fs::create_symlink(outside, data / "Exports");
    const std::vector<fs::path> leftovers = {data / ".pottery_pot_1.png.0a1b2c3d.tmp",
                                             data / "Screenshots" / ".screen_512x512.deadbeef.tmp"};
    for (const fs::path& leftover : leftovers) std::ofstream(leftover) << "cut";
    Launch l = launch({"--autoplay", "--data", data.string(), "--record-audio", wav.string()});
    l.timeout_seconds = kPotSeconds;
    const Ended ended = run_pottery(l);
    ASSERT_EQ(ended.exit_status, 0) << ended.describe();
    EXPECT_EQ(ended.err, "") << "OpenAL says nothing either";
    for (const fs::path& leftover : leftovers) EXPECT_FALSE(fs::exists(leftover)) << leftover;
    EXPECT_EQ(names_in(outside), std::vector<std::string>{"victim.png"});
    std::ifstream victim(outside / "victim.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "theirs");
    EXPECT_EQ(fs::symlink_status(data / "pottery_pot_1.png").type(), fs::file_type::regular);
    EXPECT_TRUE(std::regex_search(ended.out, std::regex("\\[error\\] The pot pot-[0-9-]+ was not exported: as pot-[0-9-]+\\.glb: "
                                                        "Could not write the file '[^']*/Exports/pot-[0-9-]+\\.glb': Not a directory\n")))
        << ended.out;

    SF_INFO info{};
    SNDFILE* file = sf_open(wav.string().c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> stereo(static_cast<std::size_t>(info.frames) * 2);
    sf_readf_float(file, stereo.data(), info.frames);
    sf_close(file);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.channels, 2);

    // Each stage's line says where it begins; the recording's length is printed at the end.
    std::smatch found;
    std::vector<std::pair<std::string, double>> stages;
    const std::regex stage(R"(Stage: (\w+) \(at ([0-9.]+) s of the recording\))");
    for (auto it = std::sregex_iterator(ended.out.begin(), ended.out.end(), stage); it != std::sregex_iterator(); ++it)
        stages.emplace_back((*it)[1], std::stod((*it)[2]));
    ASSERT_EQ(stages.size(), 6u) << ended.out;
    ASSERT_TRUE(std::regex_search(ended.out, found, std::regex(R"(Recorded ([0-9.]+) s of sound: )"))) << ended.out;
    const double length = static_cast<double>(info.frames) / 48000;
    EXPECT_NEAR(length, std::stod(found[1]), 0.05);
    stages.emplace_back("end", length);

    float peak = 0;
    for (float s : stereo) peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, 0.891f) << "under -1 dBFS";
    // From shaping on, every stage is heard (the lock screen is over in a frame or two).
    for (std::size_t i = 1; i + 1 < stages.size(); ++i)
        EXPECT_GT(rms_db(heard_between(stereo, stages[i].second, stages[i + 1].second)), -40) << stages[i].first;
}

// Killed mid-play, the recording leaves the old file as it was and nothing beside it: the new
// one has no name until the play ends. (It was written under its name as it went, so a kill
// left a cut WAV whose header says it holds nothing.)
TEST_F(PotteryExecutable, ARecordingKilledMidPlayLeavesTheOldFile) {
    const fs::path wav = folder_ / "pot.wav";
    std::ofstream(wav) << "the old recording";
    Launch l = launch({"--autoplay", "--pots", "3", "--data", (folder_ / "data").string(), "--record-audio",
                       wav.string()});
    l.kill_once_printed = "Stage: Shaping";  // killed in the first pot's play, the recording going
    const Ended ended = run_pottery(l);
    ASSERT_TRUE(ended.killed_on_cue) << ended.describe();
    std::ifstream old(wav);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "the old recording");
    EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"data", "pot.wav"})) << "nothing beside it";
}

// With the sound off (the player's choice, kept in the data folder), the recording is silent
// and its last line says why.
TEST_F(PotteryExecutable, ARecordingWithTheSoundOffIsSilentAndSaysSo) {
    const fs::path wav = folder_ / "quiet.wav", data = folder_ / "data";
    fs::create_directories(data);
    std::ofstream(data / "sound.txt") << "off\n";
    Launch l = launch({"--autoplay", "--data", data.string(), "--record-audio", wav.string()});
    l.timeout_seconds = kPotSeconds;
    const Ended ended = run_pottery(l);
    ASSERT_EQ(ended.exit_status, 0) << ended.describe();
    EXPECT_TRUE(std::regex_search(ended.out, std::regex("Recorded [0-9.]+ s of sound \\(silent: the sound is off\\): " +
                                                        wav.string() + "\n")))
        << ended.out;
    SF_INFO info{};
    SNDFILE* file = sf_open(wav.string().c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> stereo(static_cast<std::size_t>(info.frames) * 2);
    sf_readf_float(file, stereo.data(), info.frames);
    sf_close(file);
    EXPECT_GT(info.frames, 48000);
    EXPECT_LT(rms_db(stereo), -90) << "silent";
}

}  // namespace
