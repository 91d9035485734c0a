// Writing a picture of the screen: a whole file or none, and the earlier picture kept.

#include "app/screen_capture.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/platform/atomic_file.h"

namespace {

namespace fs = std::filesystem;

// One colour throughout, so that a single pixel tells which of two pictures a file holds.
engine::Texture picture_in(engine::Color32 colour) {
    engine::Texture picture(48, 32);
    picture.fill(colour);
    return picture;
}

// Decodes the file from its bytes, so it must hold a readable PNG. The pixel at (10, 10) lies well
// inside the 48 by 32 of picture_in.
engine::Color32 colour_of(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    return engine::Texture::decode_png(bytes)->get_pixel(10, 10);
}

class WritePng : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together give each test a folder of its own, even
        // when several run at once.
        folder_ = fs::temp_directory_path() /
                  ("write_png_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Lists everything in the folder, so a temporary file left beside the picture shows up in a
    // comparison. It is sorted because a directory is read in no particular order.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder_;
};

TEST_F(WritePng, ReplacesAnEarlierPicture) {
    const fs::path path = folder_ / "pottery_pot_1.png";
    app::write_png(picture_in({255, 0, 0, 255}), path.string());
    app::write_png(picture_in({0, 0, 255, 255}), path.string());
    EXPECT_EQ(colour_of(path), engine::Color32(0, 0, 255, 255));
    EXPECT_EQ(names(), std::vector<std::string>{"pottery_pot_1.png"});
}

TEST_F(WritePng, AFailedWriteKeepsTheEarlierPictureWholeAndSaysWhy) {
    const fs::path path = folder_ / "pottery_pot_1.png";
    app::write_png(picture_in({255, 0, 0, 255}), path.string());

    // Ignored before the limit is set, so that no write of this process is killed by it.
    engine::ignore_file_size_signal();
    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Starts from the old limits so that the hard one stays as it was: only then can a process
    // without privileges raise the soft limit again afterwards.
    rlimit small = old_limit;
    small.rlim_cur = 64;  // below the picture's size, as a disk that fills mid-write
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Stays empty if nothing is thrown, and the comparison below then fails. That comparison waits
    // until the limit is restored, because the limit binds every file this process writes, a test
    // report included.
    std::string message;
    try {
        app::write_png(picture_in({0, 0, 255, 255}), path.string());
    } catch (const engine::IoError& error) {
        message = error.what();
    }
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);

    // The last words are the system's text for EFBIG, which a write past the limit returns once
    // its signal is ignored.
    EXPECT_EQ(message, "Could not write the file '" + path.string() + "': File too large");
    EXPECT_EQ(colour_of(path), engine::Color32(255, 0, 0, 255)) << "the earlier picture, whole";
    EXPECT_EQ(names(), std::vector<std::string>{"pottery_pot_1.png"}) << "no temporary left";
}

}  // namespace
