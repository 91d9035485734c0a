/*
 * Checks that writing, copying and creating files leaves a name with either its old content or the
 * whole new one, using real files on a POSIX system. Each test works in an empty folder of its
 * own, made before it and deleted after it, and many end by listing that folder to show that no
 * temporary file was left. Failures are provoked by lowering the process's file size limit, by
 * killing a forked child during a write, and by links or folders placed in the way. Errors are
 * compared as whole messages that end with the system's reason.
 */
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/errors.h"

namespace fs = std::filesystem;

namespace {

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep programs and tests that run side by side out of
        // each other's folders.
        folder_ = fs::temp_directory_path() /
                  ("atomic_file_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that died may have left a folder under the same process id, and its files
        // would upset the exact listings below. Removing a path that does not exist is no error.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A file that cannot be opened reads as an empty string, the same as an empty file, so the
    // checks compare against text that is not empty.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Writes in place and follows links. The stream is a temporary that closes at the end of the
    // statement, so the bytes are in the file before the next line runs.
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Every name in the folder: a temporary left behind shows up here.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_))
            found.push_back(entry.path().filename().string());
        // Directory iteration has no set order, so the names are sorted to be compared with a
        // fixed list. Names that begin with a dot are listed too.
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
    // The new content arrives in another file that takes over the name, so the mode 0640 set just
    // before has to be carried across to it.
    engine::replace_file_atomically(file, std::string_view("second, longer"));
    EXPECT_EQ(read(file), "second, longer");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the bits for the file type and keeps the permissions with the set-id and
    // sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), std::vector<std::string>{"pot.png"});
}

TEST_F(AtomicFile, WritesThroughALinkAndLeavesTheLinkInPlace) {
    write(folder_ / "real.txt", "old");
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory, and the write has to do the same to reach real.txt.
    fs::create_symlink("real.txt", folder_ / "link.txt");
    engine::replace_file_atomically(folder_ / "link.txt", std::string_view("new"));
    // symlink_status looks at the link itself; plain status would follow it and report a regular
    // file.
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
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without special rights. Four bytes is less than the text, so the write has to fail part-way.
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        engine::replace_file_atomically(file, std::string_view("a picture past the limit"));
    } catch (const engine::IoError& error) {
        message = error.what();
    }
    // The limit holds for the whole process, so it is put back before the checks, which may
    // themselves have output to write.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);

    EXPECT_EQ(message, "Could not write the file '" + file.string() + "': File too large");
    EXPECT_EQ(read(file), "good picture");
    EXPECT_EQ(names(), std::vector<std::string>{"kept.txt"});
}

// Killed part-way (here by the file size limit's own signal, let through): the file the
// write was making had no name yet, so nothing is left of it.
TEST_F(AtomicFile, AKillPartWayLeavesTheOldFileAndNoTemporaryFile) {
    const fs::path file = folder_ / "kept.txt";
    write(file, "good picture");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on purpose: returning would run TearDown and delete the
    // folder that the parent is about to inspect. Its exit code 0 is reached only if the signal
    // did not kill it.
    if (child == 0) {
        engine::ignore_file_size_signal();
        // The order matters: the default action is put back after the signal was set to be
        // ignored, so that passing the limit kills the child instead of giving an error.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit small{};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        try {
            // One MiB against a limit of 4096 bytes makes sure that the kill comes after some
            // bytes were written and before the end.
            engine::replace_file_atomically(file, std::string(1 << 20, 'x'));
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    // Waiting for the child first means that the folder is listed when nothing can write to it any
    // more.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not killed";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(read(file), "good picture");
    EXPECT_EQ(names(), std::vector<std::string>{"kept.txt"});
}

TEST_F(AtomicFile, TheLongestNameTheSystemTakesIsWritten) {
    // 255 bytes is the usual limit for one name on Linux, so a temporary name made by adding to
    // this one would be refused. The second write covers the same name when the file already
    // exists.
    const fs::path file = folder_ / std::string(255, 'n');
    engine::replace_file_atomically(file, std::string_view("first"));
    engine::replace_file_atomically(file, std::string_view("second"));
    EXPECT_EQ(read(file), "second");
    EXPECT_EQ(names(), std::vector<std::string>{std::string(255, 'n')});
}

TEST_F(AtomicFile, ACopyTakesTheSourcesRightsAndReplacesALinkInsteadOfWritingThroughIt) {
    write(folder_ / "source.txt", "copied");
    ::chmod((folder_ / "source.txt").c_str(), 0640);
    // This file is the target of the link; it would be overwritten if the copy followed the link,
    // as replace_file_atomically does by default.
    write(folder_ / "elsewhere.txt", "precious");
    fs::create_symlink("elsewhere.txt", folder_ / "link.txt");
    write(folder_ / "old.txt", "old");
    ::chmod((folder_ / "old.txt").c_str(), 0604);

    engine::copy_file_atomically(folder_ / "source.txt", folder_ / "link.txt");
    engine::copy_file_atomically(folder_ / "source.txt", folder_ / "old.txt");
    engine::copy_file_atomically(folder_ / "source.txt", folder_ / "new.txt");

    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(folder_ / "link.txt")));
    EXPECT_EQ(read(folder_ / "elsewhere.txt"), "precious");
    // A link, an old file with mode 0604 and a free name must all end the same. As 0604 differs
    // from the source's 0640, it shows whose rights were kept.
    for (const char* name : {"link.txt", "old.txt", "new.txt"}) {
        EXPECT_EQ(read(folder_ / name), "copied") << name;
        struct stat info {};
        ASSERT_EQ(::stat((folder_ / name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << name;
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"elsewhere.txt", "link.txt", "new.txt",
                                                 "old.txt", "source.txt"}));
}

// The copy into an open folder lands there, whatever its path has come to name since.
TEST_F(AtomicFile, ACopyIntoAnOpenFolderLandsInThatFolder) {
    fs::create_directories(folder_ / "held");
    write(folder_ / "source.txt", "copied");
    // The descriptor stands for the folder itself, so it still leads there after the rename below.
    const int held = ::open((folder_ / "held").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    fs::rename(folder_ / "held", folder_ / "moved");
    fs::create_directories(folder_ / "elsewhere");
    // The old path now leads to another folder. A copy that went by path would land in
    // "elsewhere", which is why that folder must be empty at the end.
    fs::create_directory_symlink("elsewhere", folder_ / "held");
    const int source = ::open((folder_ / "source.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(source, 0);

    engine::copy_file_atomically_at(source, folder_ / "source.txt", held, "copy.txt",
                                    folder_ / "held/copy.txt");
    ::close(source);
    ::close(held);
    EXPECT_EQ(read(folder_ / "moved/copy.txt"), "copied");
    EXPECT_TRUE(fs::is_empty(folder_ / "elsewhere"));
}

TEST_F(AtomicFile, AFailedCopyKeepsTheOldFileAndSaysWhy) {
    write(folder_ / "big.txt", std::string(1 << 16, 'x'));
    write(folder_ / "kept.txt", "good picture");
    struct Case {
        std::string name;
        fs::path from;
        std::string reason;
    };
    // The lowered limit matters only for the last row, where 65536 bytes meet a limit of 4096; the
    // first two fail because of their source.
    const Case cases[] = {
        {"missing source", folder_ / "missing.txt", "No such file or directory"},
        {"a folder as the source", folder_, "Is a directory"},
        {"past the file size limit", folder_ / "big.txt", "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rlimit old_limit {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
        rlimit small = old_limit;
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        std::string message;
        try {
            engine::copy_file_atomically(c.from, folder_ / "kept.txt");
        } catch (const engine::IoError& error) {
            message = error.what();
        }
        // Restored in each round, so the next round reads the true limit as its old one and not
        // the lowered value.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);
        EXPECT_EQ(message, "Could not copy the file '" + c.from.string() + "' to '" +
                               (folder_ / "kept.txt").string() + "': " + c.reason);
        EXPECT_EQ(read(folder_ / "kept.txt"), "good picture");
        EXPECT_EQ(names(), (std::vector<std::string>{"big.txt", "kept.txt"}));
    }
}

TEST_F(AtomicFile, RefusesWhatCannotBeWrittenWithTheSystemsReason) {
    struct Case {
        std::string name;
        fs::path path;
        std::string reason;
    };
    fs::create_directories(folder_ / "a_folder");
    write(folder_ / "a_file", "kept");
    // A trailing slash asks for a folder, and the reason depends on what is there: a file gives
    // "Not a directory", while a free name gives "Is a directory". The first row shows that
    // missing parent folders are not created.
    const Case cases[] = {
        {"missing folder", folder_ / "missing" / "x.png", "No such file or directory"},
        {"a folder in the way", folder_ / "a_folder", "Is a directory"},
        {"a folder, by a folder's name", folder_ / "a_folder/", "Is a directory"},
        {"a file, by a folder's name", folder_ / "a_file/", "Not a directory"},
        {"nothing, by a folder's name", folder_ / "missing/", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            engine::replace_file_atomically(c.path, std::string_view("bytes"));
            // Without this, a write that wrongly succeeded would pass unnoticed, as the message is
            // checked only in the handler.
            ADD_FAILURE() << "no error";
        } catch (const engine::IoError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Could not write the file '" + c.path.string() + "': " + c.reason);
        }
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"a_file", "a_folder"}));
    EXPECT_TRUE(fs::is_empty(folder_ / "a_folder"));
    EXPECT_EQ(read(folder_ / "a_file"), "kept");
}

// The game's own files: what was planted at the name or at its folder is never written
// through. Each case's target is outside the writer's folder; it must come out untouched.
TEST_F(AtomicFile, TheGamesOwnFilesAreNeverWrittenThroughALink) {
    fs::create_directories(folder_ / "outside");
    fs::create_directories(folder_ / "data");
    const fs::path outside = folder_ / "outside" / "victim.txt";
    struct Case {
        std::string name;
        // Planting is put off until the case's own turn, so each link appears just before the
        // write that has to deal with it. The lambdas capture by reference and are called while
        // this test is still running.
        std::function<void()> plant;
        fs::path path;
        std::string outcome;  // "written" (the link itself replaced) or the refusal's reason
    };
    const Case cases[] = {
        {"a link at the file", [&] { fs::create_symlink(outside, folder_ / "data" / "pot_1.png"); },
         folder_ / "data" / "pot_1.png", "written"},
        {"a dangling link at the file",
         [&] { fs::create_symlink(folder_ / "outside" / "new.txt", folder_ / "data" / "pot_2.png"); },
         folder_ / "data" / "pot_2.png", "written"},
        {"a link at its folder", [&] { fs::create_symlink(folder_ / "outside", folder_ / "data" / "Exports"); },
         folder_ / "data" / "Exports" / "victim.txt", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh in each round, so a changed victim points to the case that has just run.
        write(outside, "theirs");
        c.plant();
        std::string outcome = "written";
        try {
            // With kOwnFile a link at the name is replaced, where the default would write to its
            // target, and a link in place of the folder is refused.
            engine::replace_file_atomically(c.path, std::string_view("ours"), engine::kOwnFile);
        } catch (const engine::IoError& error) {
            outcome = error.what();
        }
        EXPECT_EQ(outcome, c.outcome == "written" ? c.outcome
                                                  : "Could not write the file '" + c.path.string() + "': " + c.outcome);
        EXPECT_EQ(read(outside), "theirs");
        // Writing through the dangling link would have created this file, so its absence matters
        // as much as the untouched victim.
        EXPECT_FALSE(fs::exists(folder_ / "outside" / "new.txt"));
        if (c.outcome == "written") {
            EXPECT_FALSE(fs::is_symlink(fs::symlink_status(c.path)));
            EXPECT_EQ(read(c.path), "ours");
        }
    }
}

TEST_F(AtomicFile, ANewNameNeverReplacesAnother) {
    const fs::path file = folder_ / "screen.png";
    engine::replace_file_atomically(file, std::string_view("first"), engine::kOwnNewFile);
    std::string message;
    try {
        // With kOwnNewFile the name must be free: the first call found it so, and the same call
        // now has to fail and leave "first" in place.
        engine::replace_file_atomically(file, std::string_view("second"), engine::kOwnNewFile);
    } catch (const engine::IoError& error) {
        message = error.what();
    }
    EXPECT_EQ(message, "Could not write the file '" + file.string() + "': File exists");
    EXPECT_EQ(read(file), "first");
    EXPECT_EQ(names(), std::vector<std::string>{"screen.png"});
}

// A file written bit by bit appears whole at the commit, or not at all.
TEST_F(AtomicFile, AReplacementWrittenBitByBitAppearsOnlyAtItsCommit) {
    const fs::path file = folder_ / "sound.wav";
    write(file, "old sound");
    {
        // The inner block ends without a commit, so the destructor has to throw the three written
        // bytes away.
        engine::FileReplacement replacement(file);
        // The bytes go straight to the descriptor, which is not the named file: reading by name
        // still gives the old sound.
        ASSERT_EQ(::write(replacement.fd(), "new", 3), 3);
        EXPECT_EQ(read(file), "old sound");
    }  // abandoned
    EXPECT_EQ(read(file), "old sound");
    EXPECT_EQ(names(), std::vector<std::string>{"sound.wav"});
    engine::FileReplacement replacement(file);
    ASSERT_EQ(::write(replacement.fd(), "new sound", 9), 9);
    replacement.commit();
    EXPECT_EQ(read(file), "new sound");
    EXPECT_EQ(names(), std::vector<std::string>{"sound.wav"});
}

TEST_F(AtomicFile, LeftoverTemporariesAreRemovedAndNothingElse) {
    // A leftover has a leading dot, then a name, eight lower-case hex digits and ".tmp". The kept
    // names each miss a part: ".x.0A1B2C3D.tmp" has capitals, ".x.1234567.tmp" has seven digits
    // and ".pot.png.tmp" has no hex part.
    const std::vector<std::string> leftovers = {".pottery_pot_1.png.0a1b2c3d.tmp", ".settings.ffffffff.tmp"};
    const std::vector<std::string> kept = {"pot.tmp", ".pot.png.tmp", ".x.0A1B2C3D.tmp", ".x.1234567.tmp", "a.png"};
    for (const auto& name : leftovers) write(folder_ / name, "cut");
    for (const auto& name : kept) write(folder_ / name, "kept");
    // The folder and the link fit the name pattern but are not regular files, so they must stay.
    // The link's target, a.png, must stay as well.
    fs::create_directories(folder_ / ".folder.00000000.tmp");
    fs::create_symlink(folder_ / "a.png", folder_ / ".link.00000000.tmp");
    EXPECT_EQ(engine::remove_leftover_temporaries(folder_), 2);
    std::vector<std::string> expected = kept;
    expected.push_back(".folder.00000000.tmp");
    expected.push_back(".link.00000000.tmp");
    // names() returns a sorted list, so the expected one needs the same order after the two
    // additions.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
}

}  // namespace
