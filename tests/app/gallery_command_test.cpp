// The gallery from the command line: the scripted player keeps and exports its pot,
// `--gallery` lists it, `--export` writes it, and a name that is no entry of the gallery (a
// path outside it above all) is refused without a file written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "pottery_process.h"

namespace {

namespace fs = std::filesystem;
using app::testing::Ended;
using app::testing::Launch;
using app::testing::run_pottery;

// A variable paired with nullopt is removed from the child's environment, not set to an empty
// text, so the run inherits neither a display nor a data folder from whoever starts the tests. The
// limit replaces the default of 60 seconds, because one of these runs is a whole scripted play.
Launch launch(std::vector<std::string> args) {
    Launch result;
    result.args = std::move(args);
    result.environment = {{"DISPLAY", std::nullopt},
                          {"WAYLAND_DISPLAY", std::nullopt},
                          {"SDL_VIDEODRIVER", std::nullopt},
                          {"POTTERY_DATA", std::nullopt}};
    result.timeout_seconds = 1500;
    return result;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The process id in the folder's name keeps test programs running at the same time apart. Tests
// within one program share the name, so SetUp clears the folder before use.
struct GalleryCommands : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("pottery_gallery_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // With an error code passed, remove_all reports a failure through it and does not throw
        // out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Gives each run of a test the same data folder, which is how the later runs find the pot that
    // the first one kept.
    Ended pottery(std::vector<std::string> args) {
        args.push_back("--data");
        args.push_back((folder / "data").string());
        return run_pottery(launch(std::move(args)));
    }
};

TEST_F(GalleryCommands, AutoplayKeepsAndExportsItsPotWhichTheGalleryListsAndExports) {
    const Ended played = pottery({"--autoplay"});
    ASSERT_EQ(played.exit_status, 0) << played.describe();
    std::smatch kept;
    // The group takes the entry's name alone, and the newline after it makes sure that the name is
    // taken whole. A failure stops the test here, since the steps below are built on that name.
    ASSERT_TRUE(std::regex_search(played.out, kept, std::regex("Kept in the gallery: (pot-[0-9-]+)\n"))) << played.out;
    const std::string entry = kept[1].str();
    const fs::path exports = folder / "data" / "Exports";
    for (const char* extension : {".glb", ".stl"}) {
        const fs::path file = exports / (entry + extension);
        EXPECT_TRUE(contains(played.out, "Exported the pot: " + file.string() + "\n")) << played.out;
        // file_size throws for a missing file, so a file that was announced but not written fails
        // the test as well.
        EXPECT_GT(fs::file_size(file), 10000u);
    }

    const Ended listed = pottery({"--gallery"});
    ASSERT_EQ(listed.exit_status, 0) << listed.describe();
    // The name can stand in the pattern unescaped, because the search above let only letters,
    // digits and hyphens into it.
    EXPECT_TRUE(std::regex_search(listed.out, std::regex("^" + entry + "  made 20[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2} UTC\n")))
        << listed.out;
    EXPECT_TRUE(contains(listed.out, "1 kept pot in " + (folder / "data" / "Gallery").string() + "\n")) << listed.out;

    const fs::path out = folder / "mine.stl";
    const Ended exported = pottery({"--export", entry, "--format", "stl", "--out", out.string()});
    ASSERT_EQ(exported.exit_status, 0) << exported.describe();
    EXPECT_EQ(exported.out, "Exported " + entry + " as stl to " + out.string() + "\n");
    // Given the ends of both ranges, std::equal also compares their lengths, so a file cut short
    // does not pass.
    std::ifstream a(out, std::ios::binary), b(exports / (entry + ".stl"), std::ios::binary);
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {}))
        << "the same pot, the same file";

    // Names that are no entry: paths out of the gallery, a missing entry, a folder beside them.
    fs::create_directories(folder / "data" / "Gallery" / "pot-20270102-143005-123x");
    // The third name leads back to the real entry once its `..` is resolved, and the one ending in
    // x is a folder that does exist. Being found on the disk is therefore not enough to be
    // exported.
    for (const std::string& name : {std::string("../Exports"), (folder / "data" / "Gallery" / entry).string(),
                                    std::string("pot-20270102-143005-123/../") + entry, std::string("pot-19990101-000000-000"),
                                    std::string("pot-20270102-143005-123x"), std::string("")}) {
        // All rounds share this path, and each checks that it is still absent, so a file seen here
        // comes from the round that reports it.
        const fs::path refused = folder / "refused.glb";
        const Ended ended = pottery({"--export", name, "--format", "glb", "--out", refused.string()});
        EXPECT_EQ(ended.exit_status, 1) << name << ": " << ended.describe();
        EXPECT_TRUE(contains(ended.err, "pottery: " + name + " cannot be exported: ")) << ended.err;
        EXPECT_FALSE(fs::exists(refused)) << name;
    }
}

TEST_F(GalleryCommands, AnExportWithoutItsFormatOrFileIsAUsageError) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The first case lacks both the format and the file, and it is the format that must be asked
    // for.
    for (const Case& c : {Case{{"--export", "pot-20270102-143005-123"}, "--export wants --format glb or --format stl"},
                          Case{{"--export", "x", "--format", "obj", "--out", "a"}, "--format wants glb or stl, not \"obj\""},
                          Case{{"--export", "x", "--format", "glb"}, "--export wants --out FILE"},
                          Case{{"--format", "glb"}, "--format and --out go with --export ENTRY"}}) {
        const Ended ended = pottery(c.args);
        // Wrong usage ends with 2, where an entry that cannot be exported ends with 1.
        EXPECT_EQ(ended.exit_status, 2) << ended.describe();
        EXPECT_TRUE(ended.err.starts_with(std::string("pottery: ") + c.says + "\n")) << ended.err;
    }
}

}  // namespace
