// Creating, deleting, copying and clearing files and directories.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "records.h"
#include "services/file_manager.h"
#include "temp_folder.h"

namespace {

using services_test::Failed;
using services_test::TempFolder;
using Tree = std::vector<std::string>;
namespace fs = std::filesystem;

// Runs the file manager's create, delete, copy and clear calls inside a temporary folder, then
// compares the folder's contents and the returned record. A default FileCatchData stands for
// success, and a failed one has a false state and a message. Copies return an optional record,
// which is empty when a path is missing or empty, and ClearDirectory returns a bool and writes an
// error line instead. Many cases make a file read-only or link it first, because deletion and
// copying have to look at both before they touch anything.
class FileManagerDirectories : public ::testing::Test {
protected:
    // The error lines these tests provoke are read from a capture, not shown.
    void SetUp() override {
        // The echo setting belongs to the whole log, so the old value is kept and put back for the
        // tests that follow.
        echo_ = engine::Log::echo();
        engine::Log::set_echo(false);
    }
    void TearDown() override { engine::Log::set_echo(echo_); }

    TempFolder dir;

private:
    bool echo_ = true;
};

TEST_F(FileManagerDirectories, CreateDirectoryMakesTheMissingParentsAndAcceptsAnExistingOne) {
    EXPECT_EQ(FileManager::CreateDirectory(dir / "a/b/c"), FileCatchData{});
    EXPECT_TRUE(dir.IsDirectory("a/b/c"));
    EXPECT_EQ(FileManager::CreateDirectory(dir / "a/b/c"), FileCatchData{});
    // A trailing slash must not count as one more, nameless directory.
    EXPECT_EQ(FileManager::CreateDirectory(dir / "a/b/d/"), FileCatchData{});
    EXPECT_TRUE(dir.IsDirectory("a/b/d"));
}

TEST_F(FileManagerDirectories, DeleteFileSucceedsWithoutAFileAndRefusesAReadOnlyOne) {
    dir.Write("a.txt", "a");
    EXPECT_EQ(FileManager::DeleteFile(dir / "a.txt"), FileCatchData{});
    EXPECT_FALSE(dir.Exists("a.txt"));
    // The file is already gone, and having nothing to delete counts as success.
    EXPECT_EQ(FileManager::DeleteFile(dir / "a.txt"), FileCatchData{});

    dir.Write("ro.txt", "kept");
    // On POSIX systems deleting a file depends on the rights of its directory, not of the file, so
    // the refusal has to come from a check by the manager.
    dir.MakeReadOnly("ro.txt");
    const FileCatchData record = FileManager::DeleteFile(dir / "ro.txt");
    EXPECT_FALSE(record.state);
    EXPECT_NE(record.message.find("read-only"), std::string::npos) << record.message;
    EXPECT_EQ(dir.Read("ro.txt"), "kept");
}

TEST_F(FileManagerDirectories, CopyFileReplacesTheTargetAndMakesItsDirectory) {
    dir.Write("a.txt", "new");
    dir.Write("b.txt", "old");
    EXPECT_EQ(FileManager::CopyFile(dir / "a.txt", dir / "b.txt"), FileCatchData{});
    EXPECT_EQ(dir.Read("b.txt"), "new");

    EXPECT_EQ(FileManager::CopyFile(dir / "a.txt", dir / "x/y/c.txt"), FileCatchData{});
    EXPECT_EQ(dir.Read("x/y/c.txt"), "new");
    EXPECT_EQ(dir.Read("a.txt"), "new");

    // A missing source must fail before the target is created, or an empty file would be left
    // behind.
    EXPECT_EQ(FileManager::CopyFile(dir / "missing.txt", dir / "d.txt"), Failed());
    EXPECT_FALSE(dir.Exists("d.txt"));
}

TEST_F(FileManagerDirectories, CopyFileDoesNotOverwriteAReadOnlyTarget) {
    dir.Write("a.txt", "new");
    dir.Write("ro.txt", "old");
    // Replacing a target is normal, but the read-only mark outranks it, and the old text has to
    // survive the attempt.
    dir.MakeReadOnly("ro.txt");
    const auto record = FileManager::CopyFile(dir / "a.txt", dir / "ro.txt");
    EXPECT_FALSE(record->state);
    EXPECT_NE(record->message.find("read-only"), std::string::npos) << record->message;
    EXPECT_EQ(dir.Read("ro.txt"), "old");
}

// Replacing a file by deleting or truncating the target first would destroy the source when both
// are the same file. Such a copy must therefore be recognised and succeed without writing.
TEST_F(FileManagerDirectories, CopyFileOntoItselfByAnyPathLeavesTheFileAsItIs) {
    dir.Write("dir/a.txt", "source");
    // A hard link is a second name with no trace of the first in its path, so comparing paths,
    // even resolved ones, cannot reveal that the files are the same.
    ASSERT_EQ(::link((dir / "dir/a.txt").c_str(), (dir / "hard.txt").c_str()), 0);
    fs::create_symlink(dir / "dir/a.txt", dir / "soft.txt");

    for (const std::string& same : {dir / "dir/a.txt", dir / "dir/../dir/a.txt",
                                    dir / "dir/./a.txt", dir / "hard.txt", dir / "soft.txt"}) {
        EXPECT_EQ(FileManager::CopyFile(dir / "dir/a.txt", same), FileCatchData{}) << same;
        EXPECT_EQ(dir.Read("dir/a.txt"), "source") << same;
    }
    EXPECT_EQ(dir.Read("hard.txt"), "source");
}

TEST_F(FileManagerDirectories, CopyDirectoryCopiesTheTreeAndReplacesFilesInTheTarget) {
    dir.Write("from/a.txt", "a");
    dir.Write("from/sub/b.txt", "b");
    dir.Write("from/sub/deep/c.txt", "c");
    // Holds no file, so it only arrives if directories are created for their own sake.
    dir.MakeDirectory("from/empty");
    dir.Write("to/a.txt", "old");
    // Has no counterpart in the source: the copy merges into the target and does not clear it.
    dir.Write("to/other.txt", "other");

    EXPECT_EQ(FileManager::CopyDirectory(dir / "from", dir / "to"), FileCatchData{});
    EXPECT_EQ(dir.Read("to/a.txt"), "a");
    EXPECT_EQ(dir.Read("to/sub/b.txt"), "b");
    EXPECT_EQ(dir.Read("to/sub/deep/c.txt"), "c");
    EXPECT_TRUE(dir.IsDirectory("to/empty"));
    EXPECT_EQ(dir.Read("to/other.txt"), "other");
    EXPECT_EQ(dir.Read("from/sub/deep/c.txt"), "c");
}

TEST_F(FileManagerDirectories, CopyDirectoryFromAMissingSourceOnlyCreatesTheTarget) {
    EXPECT_EQ(FileManager::CopyDirectory(dir / "missing", dir / "to/inner"), FileCatchData{});
    // The target and its missing parent are created even though there is nothing to put in them.
    EXPECT_EQ(dir.Tree(), (Tree{"to", "to/inner"}));
    // An empty or absent path gives no record at all, which differs from a record that reports a
    // failure.
    EXPECT_FALSE(FileManager::CopyDirectory("", dir / "to").has_value());
    EXPECT_FALSE(FileManager::CopyDirectory(dir / "to", std::nullopt).has_value());
}

TEST_F(FileManagerDirectories, CopyDirectoryReportsAFailureInsideASubdirectory) {
    dir.Write("from/sub/a.txt", "new");
    dir.Write("to/sub/a.txt", "old");
    dir.MakeReadOnly("to/sub/a.txt");  // cannot be deleted, so the copy finds it in the way

    // Copies the inner directory alone to learn the exact message. The file in the way is
    // unchanged afterwards, so the outer copy meets the same obstacle and must pass the same
    // message up.
    const auto nested = FileManager::CopyDirectory(dir / "from/sub", dir / "to/sub");
    ASSERT_FALSE(nested->state);
    ASSERT_FALSE(nested->message.empty());

    const auto outer = FileManager::CopyDirectory(dir / "from", dir / "to");
    EXPECT_EQ(outer, Failed(nested->message));
    EXPECT_EQ(dir.Read("to/sub/a.txt"), "old");
}

// A copy into its own source would keep finding the directories it has just made. The refusal has
// to come before anything is created, which the comparison of the trees checks for each path.
TEST_F(FileManagerDirectories, CopyDirectoryIntoItselfIsRefusedTouchingNothing) {
    dir.Write("d/a.txt", "a");
    dir.Write("d/sub/b.txt", "b");
    fs::create_directory_symlink(dir / "d", dir / "alias");
    const Tree before = dir.Tree();

    // The source itself, with and without a slash, places below it at two depths, a path through a
    // directory x that does not exist, and a link that leads back in. A comparison of raw text
    // would miss the last one.
    for (const std::string& inside : {dir / "d", dir / "d/", dir / "d/copy", dir / "d/sub/copy",
                                      dir / "d/x/../copy", dir / "alias/copy"}) {
        std::optional<FileCatchData> record;
        // The refusal has to arrive as a record, not as an exception from the file system library.
        ASSERT_NO_THROW(record = FileManager::CopyDirectory(dir / "d", inside));
        EXPECT_FALSE(record->state) << inside;
        EXPECT_FALSE(record->message.empty()) << inside;
        EXPECT_EQ(dir.Tree(), before) << inside;
    }

    // A sibling whose name starts with the source's is not inside it.
    EXPECT_EQ(FileManager::CopyDirectory(dir / "d", dir / "d2"), FileCatchData{});
    // The text "d2" begins with "d", so a bare prefix test would refuse this copy. The comparison
    // has to respect whole path components.
    EXPECT_EQ(dir.Read("d2/sub/b.txt"), "b");
}

TEST_F(FileManagerDirectories, CopyDirectoryStopsAtALinkThatLeadsBackAboveTheTarget) {
    dir.Write("from/a.txt", "a");
    // The link points to the folder that holds both source and target. Following it would bring
    // the copy back to its own output, one level deeper each round.
    fs::create_directory_symlink(dir.path(), dir / "from/up");

    std::optional<FileCatchData> record;
    ASSERT_NO_THROW(record = FileManager::CopyDirectory(dir / "from", dir / "to"));
    EXPECT_FALSE(record->state);
    EXPECT_FALSE(record->message.empty());
    // The copy may have begun, but it must not have gone round even once.
    EXPECT_FALSE(dir.Exists("to/up/to"));
}

TEST_F(FileManagerDirectories, DeleteDirectoryRemovesATreeWithReadOnlyFiles) {
    dir.Write("tree/ro.txt", "x");
    dir.Write("tree/sub/ro.txt", "y");
    dir.Write("tree/sub/plain.txt", "z");
    dir.MakeReadOnly("tree/ro.txt");
    dir.MakeReadOnly("tree/sub/ro.txt");
    // A read-only directory does not let its entries be removed on POSIX systems, so the deletion
    // has to lift the mark from directories as well as from files.
    dir.MakeReadOnly("tree/sub");

    EXPECT_EQ(FileManager::DeleteDirectory(dir / "tree"), FileCatchData{});
    EXPECT_FALSE(dir.Exists("tree"));
    EXPECT_EQ(FileManager::DeleteDirectory(dir / "tree"), FileCatchData{}) << "nothing to delete";
}

TEST_F(FileManagerDirectories, DeleteDirectoryDeletesLinksButNotWhatTheyPointTo) {
    dir.Write("outside/keep.txt", "keep");
    dir.Write("outside/ro.txt", "ro");
    // Lifting a read-only mark through a link changes the file it points to. The check at the end
    // that the mark is still there catches a deletion that follows links while it prepares the
    // files.
    dir.MakeReadOnly("outside/ro.txt");
    dir.MakeDirectory("tree");
    fs::create_directory_symlink(dir / "outside", dir / "tree/to-dir");
    fs::create_symlink(dir / "outside/ro.txt", dir / "tree/to-file");
    fs::create_directory_symlink(dir / "outside", dir / "link");

    EXPECT_EQ(FileManager::DeleteDirectory(dir / "tree"), FileCatchData{});
    // Here the path handed in is itself a link, so only the link may go, not the directory behind
    // it.
    EXPECT_EQ(FileManager::DeleteDirectory(dir / "link"), FileCatchData{});
    EXPECT_EQ(dir.Tree(), (Tree{"outside", "outside/keep.txt", "outside/ro.txt"}));
    EXPECT_TRUE(dir.IsReadOnly("outside/ro.txt"));
}

TEST_F(FileManagerDirectories, ClearDirectoryLeavesAnExistingEmptyDirectory) {
    dir.Write("c/a.txt", "a");
    dir.Write("c/sub/b.txt", "b");
    // Clearing gets past read-only files, unlike DeleteFile, which refuses them.
    dir.MakeReadOnly("c/a.txt");
    engine::LogCapture log;

    EXPECT_TRUE(FileManager::ClearDirectory(dir / "c"));
    EXPECT_EQ(dir.Tree(), (Tree{"c"}));
    // A directory that does not exist yet is created, so after a success with a real path the
    // caller has an empty directory either way.
    EXPECT_TRUE(FileManager::ClearDirectory(dir / "new"));
    EXPECT_TRUE(dir.IsDirectory("new"));
    // Without a path there is nothing to clear, which counts as success and writes no line.
    EXPECT_TRUE(FileManager::ClearDirectory(""));
    EXPECT_TRUE(FileManager::ClearDirectory(std::nullopt));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileManagerDirectories, ClearDirectoryOfAFileFailsWithItsErrorLineAndKeepsTheFile) {
    dir.Write("f", "file");
    engine::LogCapture log;
    EXPECT_FALSE(FileManager::ClearDirectory(dir / "f"));
    ASSERT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
    // Only the start is compared, since the rest of the message is left open here.
    EXPECT_TRUE(log.texts()[0].starts_with(
        fmt::format("SafeClearDir failed! path = {} with err = Could not", dir / "f")))
        << log.texts()[0];
    EXPECT_EQ(dir.Read("f"), "file");
}

// Content that cannot be deleted, at the top of the directory or inside a subdirectory: the
// line carries the message of the deletion that failed, and the content stays.
class ClearDirectoryUndeletable : public FileManagerDirectories,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(ClearDirectoryUndeletable, FailsWithTheDeletionsMessage) {
    const fs::path pinned = GetParam();
    dir.Write(("c" / pinned).string(), "pinned");
    // Pinning is not possible everywhere. Without it the deletion would succeed and the test would
    // have nothing to observe, so it is skipped.
    if (!dir.Pin(("c" / pinned).string())) GTEST_SKIP() << "this file system cannot pin a file";
    // The directory directly around the file: c itself for the top case, c/sub/deeper for the
    // nested one.
    const std::string holder = (fs::path(dir / "c") / pinned).parent_path().string();
    // Deleting that directory fails on the pinned file and supplies the real message, so the
    // expected line needs no wording of its own. It runs before the capture starts, which keeps
    // its output out of the lines compared below.
    const std::string expected = FileManager::DeleteDirectory(holder)->message;
    ASSERT_FALSE(expected.empty());

    engine::LogCapture log;
    EXPECT_FALSE(FileManager::ClearDirectory(dir / "c"));
    // Comparing the whole list also proves that a failure deep in the tree is logged once, not
    // once for each level it passes.
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              std::vector<std::string>{fmt::format("SafeClearDir failed! path = {} with err = {}",
                                                   dir / "c", expected)});
    EXPECT_EQ(dir.Read(("c" / pinned).string()), "pinned");
}

INSTANTIATE_TEST_SUITE_P(TopAndNested, ClearDirectoryUndeletable,
                         ::testing::Values("pinned.txt", "sub/deeper/pinned.txt"));

}  // namespace
