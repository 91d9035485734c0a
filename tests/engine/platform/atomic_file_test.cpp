#include "engine/platform/atomic_file.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/errors.h"

namespace fs = std::filesystem;

namespace {

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("atomic_file_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Every name in the folder: a temporary left behind shows up here.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder_;
};

TEST_F(AtomicFile, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions) {
    const fs::path file = folder_ / "pot.png";
    engine::replace_file_atomically(file, std::string_view("first"));
    EXPECT_EQ(read(file), "first");

    ::chmod(file.c_str(), 0640);
    engine::replace_file_atomically(file, std::string_view("second, longer"));
    EXPECT_EQ(read(file), "second, longer");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), std::vector<std::string>{"pot.png"});
}

TEST_F(AtomicFile, WritesThroughALinkAndLeavesTheLinkInPlace) {
    write(folder_ / "real.txt", "old");
    fs::create_symlink("real.txt", folder_ / "link.txt");
    engine::replace_file_atomically(folder_ / "link.txt", std::string_view("new"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "link.txt")));
    EXPECT_EQ(read(folder_ / "real.txt"), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

// A failed write leaves the earlier file whole and nothing beside it, and says why.
TEST_F(AtomicFile, AFailureKeepsTheOldContentAndLeavesNoTemporaryFile) {
    const fs::path file = folder_ / "kept.txt";
    write(file, "good picture");

    rlimit old_limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        engine::replace_file_atomically(file, std::string_view("a picture past the limit"));
    } catch (const engine::IoError& error) {
        message = error.what();
    }
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);

    EXPECT_EQ(message, "Could not write the file '" + file.string() + "': File too large");
    EXPECT_EQ(read(file), "good picture");
    EXPECT_EQ(names(), std::vector<std::string>{"kept.txt"});
}

TEST_F(AtomicFile, RefusesWhatCannotBeWrittenWithTheSystemsReason) {
    struct Case {
        std::string name;
        fs::path path;
        std::string reason;
    };
    fs::create_directories(folder_ / "a_folder");
    const Case cases[] = {
        {"missing folder", folder_ / "missing" / "x.png", "No such file or directory"},
        {"a folder in the way", folder_ / "a_folder", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            engine::replace_file_atomically(c.path, std::string_view("bytes"));
            ADD_FAILURE() << "no error";
        } catch (const engine::IoError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Could not write the file '" + c.path.string() + "': " + c.reason);
        }
    }
    EXPECT_EQ(names(), std::vector<std::string>{"a_folder"});
    EXPECT_TRUE(fs::is_empty(folder_ / "a_folder"));
}

}  // namespace
