// Creating, deleting, copying and clearing files and directories.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "records.h"
#include "framework/services/file_manager.h"
#include "temp_folder.h"

namespace {

using services_test::Failed;
using services_test::TempFolder;
using Tree = std::vector<std::string>;
namespace fs = std::filesystem;

// Runs the file and directory operations on real trees in a temporary folder and checks the
// returned record, the tree left behind and, where it matters, the captured log lines. A default
// FileCatchData stands for success. The fixture owns the folder and turns the log's echo off for
// the length of each test. The parameterized suites derive from it and run one test body over
// tables of locked trees, links and files that cannot be deleted.
class FileManagerDirectories : public ::testing::Test {
protected:
    // The error lines these tests provoke are read from a capture, not shown.
    void SetUp() override {
        // The echo setting belongs to the whole process, so it is saved before the change and
        // TearDown can give later tests the value they had.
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
    // A trailing slash names the same directory and must not lead to an error or an extra level.
    EXPECT_EQ(FileManager::CreateDirectory(dir / "a/b/d/"), FileCatchData{});
    EXPECT_TRUE(dir.IsDirectory("a/b/d"));
}

TEST_F(FileManagerDirectories, DeleteFileSucceedsWithoutAFileAndRefusesAReadOnlyOne) {
    dir.Write("a.txt", "a");
    EXPECT_EQ(FileManager::DeleteFile(dir / "a.txt"), FileCatchData{});
    EXPECT_FALSE(dir.Exists("a.txt"));
    // The file is already gone, and deleting it again still counts as success.
    EXPECT_EQ(FileManager::DeleteFile(dir / "a.txt"), FileCatchData{});

    dir.Write("ro.txt", "kept");
    dir.MakeReadOnly("ro.txt");
    // DeleteFile refuses a read-only file, unlike DeleteDirectory, which removes such files along
    // with their tree.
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

    // Neither x nor x/y exists yet, so the copy has to create both levels before it writes.
    EXPECT_EQ(FileManager::CopyFile(dir / "a.txt", dir / "x/y/c.txt"), FileCatchData{});
    EXPECT_EQ(dir.Read("x/y/c.txt"), "new");
    EXPECT_EQ(dir.Read("a.txt"), "new");

    EXPECT_EQ(FileManager::CopyFile(dir / "missing.txt", dir / "d.txt"), Failed());
    // A missing source must be noticed before the target is created, or an empty file would stay
    // behind.
    EXPECT_FALSE(dir.Exists("d.txt"));
}

TEST_F(FileManagerDirectories, CopyFileDoesNotOverwriteAReadOnlyTarget) {
    dir.Write("a.txt", "new");
    dir.Write("ro.txt", "old");
    dir.MakeReadOnly("ro.txt");
    const auto record = FileManager::CopyFile(dir / "a.txt", dir / "ro.txt");
    EXPECT_FALSE(record->state);
    EXPECT_NE(record->message.find("read-only"), std::string::npos) << record->message;
    EXPECT_EQ(dir.Read("ro.txt"), "old");
}

TEST_F(FileManagerDirectories, CopyFileOntoItselfByAnyPathLeavesTheFileAsItIs) {
    dir.Write("dir/a.txt", "source");
    // A hard link is a second name for the same file and no path comparison can reveal that, so
    // the copy has to recognise the file by its identity.
    ASSERT_EQ(::link((dir / "dir/a.txt").c_str(), (dir / "hard.txt").c_str()), 0);
    fs::create_symlink(dir / "dir/a.txt", dir / "soft.txt");

    // Five ways to name one file: its own path, a detour through the parent, a dot segment, the
    // hard link and the symbolic link. A copy that emptied the target before reading would destroy
    // the source in each case.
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
    dir.MakeDirectory("from/empty");
    dir.Write("to/a.txt", "old");
    dir.Write("to/other.txt", "other");

    // The copy merges into the target: a.txt changes from "old" to "a", the empty directory is
    // created too, and other.txt, which has no counterpart in the source, stays.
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
    EXPECT_EQ(dir.Tree(), (Tree{"to", "to/inner"}));
    // An empty or absent path gives no record at all, which callers must tell apart from a record
    // of failure.
    EXPECT_FALSE(FileManager::CopyDirectory("", dir / "to").has_value());
    EXPECT_FALSE(FileManager::CopyDirectory(dir / "to", std::nullopt).has_value());
}

TEST_F(FileManagerDirectories, CopyDirectoryReportsAFailureInsideASubdirectory) {
    dir.Write("from/sub/a.txt", "new");
    dir.Write("to/sub/a.txt", "old");
    dir.MakeReadOnly("to/sub/a.txt");  // cannot be deleted, so the copy finds it in the way

    // Copies the inner directory alone first, to learn the message that the outer copy must pass
    // on unchanged. The failure leaves the old file in place, so the second copy meets the same
    // obstacle.
    const auto nested = FileManager::CopyDirectory(dir / "from/sub", dir / "to/sub");
    ASSERT_FALSE(nested->state);
    ASSERT_FALSE(nested->message.empty());

    const auto outer = FileManager::CopyDirectory(dir / "from", dir / "to");
    EXPECT_EQ(outer, Failed(nested->message));
    EXPECT_EQ(dir.Read("to/sub/a.txt"), "old");
}

TEST_F(FileManagerDirectories, CopyDirectoryIntoItselfIsRefusedTouchingNothing) {
    dir.Write("d/a.txt", "a");
    dir.Write("d/sub/b.txt", "b");
    // Gives the source a second name, so that alias/copy lies inside d although its text does not
    // begin with d.
    fs::create_directory_symlink(dir / "d", dir / "alias");
    const Tree before = dir.Tree();

    // The source itself, with and without a trailing slash, then places below it: direct, nested,
    // through a missing x and back, and through the link. A copy into its own source could keep
    // finding the directories it has just made.
    for (const std::string& inside : {dir / "d", dir / "d/", dir / "d/copy", dir / "d/sub/copy",
                                      dir / "d/x/../copy", dir / "alias/copy"}) {
        std::optional<FileCatchData> record;
        ASSERT_NO_THROW(record = FileManager::CopyDirectory(dir / "d", inside));
        EXPECT_FALSE(record->state) << inside;
        EXPECT_FALSE(record->message.empty()) << inside;
        // The refusal has to come before the target is created; otherwise the tree would hold a
        // new directory.
        EXPECT_EQ(dir.Tree(), before) << inside;
    }

    // A sibling whose name starts with the source's is not inside it.
    EXPECT_EQ(FileManager::CopyDirectory(dir / "d", dir / "d2"), FileCatchData{});
    EXPECT_EQ(dir.Read("d2/sub/b.txt"), "b");
}

TEST_F(FileManagerDirectories, DeleteDirectoryRemovesATreeWithReadOnlyFiles) {
    dir.Write("tree/ro.txt", "x");
    dir.Write("tree/sub/ro.txt", "y");
    dir.Write("tree/sub/plain.txt", "z");
    dir.MakeReadOnly("tree/ro.txt");
    dir.MakeReadOnly("tree/sub/ro.txt");
    // Locked after its files exist, because without write rights on the directory nothing more
    // could be created in it.
    dir.MakeReadOnly("tree/sub");

    EXPECT_EQ(FileManager::DeleteDirectory(dir / "tree"), FileCatchData{});
    EXPECT_FALSE(dir.Exists("tree"));
    EXPECT_EQ(FileManager::DeleteDirectory(dir / "tree"), FileCatchData{}) << "nothing to delete";
}

TEST_F(FileManagerDirectories, DeleteDirectoryDeletesLinksButNotWhatTheyPointTo) {
    dir.Write("outside/keep.txt", "keep");
    dir.Write("outside/ro.txt", "ro");
    dir.MakeReadOnly("outside/ro.txt");
    dir.MakeDirectory("tree");
    fs::create_directory_symlink(dir / "outside", dir / "tree/to-dir");
    fs::create_symlink(dir / "outside/ro.txt", dir / "tree/to-file");
    // This link is itself the argument of a deletion, while the other two are met inside the tree
    // being deleted.
    fs::create_directory_symlink(dir / "outside", dir / "link");

    EXPECT_EQ(FileManager::DeleteDirectory(dir / "tree"), FileCatchData{});
    EXPECT_EQ(FileManager::DeleteDirectory(dir / "link"), FileCatchData{});
    EXPECT_EQ(dir.Tree(), (Tree{"outside", "outside/keep.txt", "outside/ro.txt"}));
    // Changing a mode follows links, so a deletion that gave rights back through tree/to-file
    // would have made this file writable.
    EXPECT_TRUE(dir.IsReadOnly("outside/ro.txt"));
}

TEST_F(FileManagerDirectories, ClearDirectoryLeavesAnExistingEmptyDirectory) {
    dir.Write("c/a.txt", "a");
    dir.Write("c/sub/b.txt", "b");
    dir.MakeReadOnly("c/a.txt");
    engine::LogCapture log;

    EXPECT_TRUE(FileManager::ClearDirectory(dir / "c"));
    EXPECT_EQ(dir.Tree(), (Tree{"c"}));
    // A missing directory is created, so after success with a real path the directory exists and
    // is empty.
    EXPECT_TRUE(FileManager::ClearDirectory(dir / "new"));
    EXPECT_TRUE(dir.IsDirectory("new"));
    // With an empty or absent path there is nothing to clear, which counts as success and logs
    // nothing.
    EXPECT_TRUE(FileManager::ClearDirectory(""));
    EXPECT_TRUE(FileManager::ClearDirectory(std::nullopt));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileManagerDirectories, ClearDirectoryOfAFileFailsWithItsErrorLineAndKeepsTheFile) {
    dir.Write("f", "file");
    engine::LogCapture log;
    EXPECT_FALSE(FileManager::ClearDirectory(dir / "f"));
    // One failure gives one error line, not a further line for each step that failed.
    ASSERT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
    // Only the start of the line is compared; the rest of the reason is left open.
    EXPECT_TRUE(log.texts()[0].starts_with(
        fmt::format("SafeClearDir failed! path = {} with err = Could not", dir / "f")))
        << log.texts()[0];
    EXPECT_EQ(dir.Read("f"), "file");
}

// Trees whose files and directories have lost their rights, which only root could delete
// without giving them back: the deletion gives the owner the rights and deletes all.
struct LockedTreeCase {
    // Becomes the first half of the test's name, so it may hold only letters and digits.
    const char* label;
    std::vector<std::pair<const char*, fs::perms>> modes;  // applied in this order
};

enum class Deletion { DeleteDirectory, ClearDirectory };

// googletest finds this overload by the argument's type and prints the label instead of the raw
// bytes of the struct.
void PrintTo(const LockedTreeCase& c, std::ostream* out) {
    *out << c.label;
}
void PrintTo(Deletion deletion, std::ostream* out) {
    *out << (deletion == Deletion::DeleteDirectory ? "DeleteDirectory" : "ClearDirectory");
}

// The base fixture is a plain test, so the parameter comes in through the separate interface
// class.
class FileManagerLockedTree : public FileManagerDirectories,
                         public ::testing::WithParamInterface<std::tuple<LockedTreeCase, Deletion>> {
};

TEST_P(FileManagerLockedTree, DeletesEverythingInIt) {
    const auto [locked, deletion] = GetParam();
    dir.Write("tree/a.txt", "a");
    dir.Write("tree/sub/b.txt", "b");
    dir.Write("tree/sub/deep/c.txt", "c");
    dir.Write("tree/other/d.txt", "d");
    // The modes are set once the tree is complete, and the tables list contents before the
    // directories that hold them. A directory with no rights cannot be passed through to change
    // what lies below it.
    for (const auto& [path, mode] : locked.modes)
        fs::permissions(dir / path, mode, fs::perm_options::replace);
    engine::LogCapture log;

    if (deletion == Deletion::DeleteDirectory) {
        EXPECT_EQ(FileManager::DeleteDirectory(dir / "tree"), FileCatchData{});
        // DeleteDirectory takes the top directory as well, so the folder ends up empty.
        EXPECT_EQ(dir.Tree(), Tree{});
    } else {
        EXPECT_TRUE(FileManager::ClearDirectory(dir / "tree"));
        // ClearDirectory leaves the top directory itself, with nothing in it.
        EXPECT_EQ(dir.Tree(), Tree{"tree"});
    }
    // Giving rights back on the way is part of a normal deletion, so no line of any level may
    // appear.
    EXPECT_EQ(log.texts(), std::vector<std::string>{});
}

// Mode 0440: the owner and the group may read, and no one may write.
constexpr fs::perms kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read;
// Mode 0550: the directory can be listed and entered, but its entries cannot be removed until the
// owner has write rights again.
constexpr fs::perms kReadOnlyDir = kReadOnlyFile | fs::perms::owner_exec | fs::perms::group_exec;

// Seven trees with two deletions give 14 cases. The sub directory that cannot be listed has mode
// 0300: its entries could be removed by name, but the names cannot be read until the read right is
// back.
INSTANTIATE_TEST_SUITE_P(
    All, FileManagerLockedTree,
    ::testing::Combine(
        ::testing::Values(
            LockedTreeCase{"ReadOnlyFiles",
                           {{"tree/a.txt", kReadOnlyFile},
                            {"tree/sub/b.txt", kReadOnlyFile},
                            {"tree/sub/deep/c.txt", kReadOnlyFile}}},
            LockedTreeCase{"ReadOnlySubdirectories",
                           {{"tree/sub/deep/c.txt", kReadOnlyFile},
                            {"tree/sub/deep", kReadOnlyDir},
                            {"tree/sub", kReadOnlyDir},
                            {"tree/other", kReadOnlyDir}}},
            LockedTreeCase{"AReadOnlyTop", {{"tree", kReadOnlyDir}}},
            LockedTreeCase{"EverythingReadOnly",
                           {{"tree/a.txt", kReadOnlyFile},
                            {"tree/sub/b.txt", kReadOnlyFile},
                            {"tree/sub/deep/c.txt", kReadOnlyFile},
                            {"tree/other/d.txt", kReadOnlyFile},
                            {"tree/sub/deep", kReadOnlyDir},
                            {"tree/sub", kReadOnlyDir},
                            {"tree/other", kReadOnlyDir},
                            {"tree", kReadOnlyDir}}},
            LockedTreeCase{"ASubdirectoryNoOneMayList",
                           {{"tree/sub", fs::perms::owner_write | fs::perms::owner_exec}}},
            LockedTreeCase{"ASubdirectoryWithNoRightsAtAll", {{"tree/sub/deep", fs::perms::none}}},
            LockedTreeCase{"ATopWithNoRightsAtAll", {{"tree", fs::perms::none}}}),
        ::testing::Values(Deletion::DeleteDirectory, Deletion::ClearDirectory)),
    [](const auto& info) {
        // Gives names such as AReadOnlyTop_ClearDirectory.
        return std::string(std::get<0>(info.param).label) +
               (std::get<1>(info.param) == Deletion::DeleteDirectory ? "_DeleteDirectory"
                                                                     : "_ClearDirectory");
    });

// A link on the target side of a copy, where a directory of the source goes: the copy is
// refused there and nothing is written where the link leads.
struct TargetLinkCase {
    const char* label;
    const char* link;       // in the target
    const char* points_to;  // in the test's folder
    // Holds only what the copy adds. The lists rely on a directory's files being copied before its
    // subdirectories: to/a.txt is there although to/sub is refused.
    Tree copied;            // what the copy writes before it comes to the link
};

void PrintTo(const TargetLinkCase& c, std::ostream* out) {
    *out << c.label;
}

class FileManagerCopyTargetLink : public FileManagerDirectories,
                                public ::testing::WithParamInterface<TargetLinkCase> {};

TEST_P(FileManagerCopyTargetLink, IsRefusedTouchingNothingWhereItLeads) {
    const TargetLinkCase& c = GetParam();
    dir.Write("from/a.txt", "new");
    dir.Write("from/sub/b.txt", "new");
    dir.Write("from/sub/deep/c.txt", "new");
    dir.Write("elsewhere/b.txt", "precious");
    dir.Write("elsewhere/deep/c.txt", "precious");
    // Creates the real directories above the link: "to" for the link to/sub, and "to/sub" for the
    // link to/sub/deep.
    dir.MakeDirectory(fs::path(c.link).parent_path().string());
    fs::create_symlink(dir / c.points_to, dir / c.link);
    // Taken after the link is made, so the link and its parents already count. Adding the copied
    // files and sorting gives the full tree expected afterwards, in the order in which Tree lists
    // it.
    Tree expected = dir.Tree();
    expected.insert(expected.end(), c.copied.begin(), c.copied.end());
    std::sort(expected.begin(), expected.end());

    const auto record = FileManager::CopyDirectory(dir / "from", dir / "to");
    ASSERT_TRUE(record.has_value());
    EXPECT_FALSE(record->state);
    // The message must name the link itself, in quotes, and not the place it leads to.
    EXPECT_NE(record->message.find(fmt::format("'{}'", dir / c.link)), std::string::npos)
        << record->message;
    // Comparing the whole folder also catches a new file under elsewhere, which reading the two
    // known files would miss.
    EXPECT_EQ(dir.Tree(), expected);
    EXPECT_EQ(dir.Read("elsewhere/b.txt"), "precious");
    EXPECT_EQ(dir.Read("elsewhere/deep/c.txt"), "precious");
    // symlink_status looks at the link without following it, so this shows that the copy did not
    // replace the link with a directory.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / c.link)));
}

// The dangling link is the subtle case: a check that follows links finds nothing there, so the
// place looks free although the link occupies it.
INSTANTIATE_TEST_SUITE_P(
    All, FileManagerCopyTargetLink,
    ::testing::Values(
        TargetLinkCase{"ALinkToAFolder", "to/sub", "elsewhere", {"to/a.txt"}},
        TargetLinkCase{"ALinkDeeperDown", "to/sub/deep", "elsewhere/deep",
                       {"to/a.txt", "to/sub/b.txt"}},
        TargetLinkCase{"ALinkToAFile", "to/sub", "elsewhere/b.txt", {"to/a.txt"}},
        TargetLinkCase{"ADanglingLink", "to/sub", "elsewhere/missing", {"to/a.txt"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Only links below the target are refused. A link that the caller names as the target is followed,
// and the files land where it leads.
TEST_F(FileManagerDirectories, CopyDirectoryFollowsALinkThatIsTheTargetItself) {
    dir.Write("from/a.txt", "a");
    dir.MakeDirectory("elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", dir / "to");
    EXPECT_EQ(FileManager::CopyDirectory(dir / "from", dir / "to"), FileCatchData{});
    EXPECT_EQ(dir.Read("elsewhere/a.txt"), "a");
}

// Links inside the source: one to a directory is skipped with a warning, never entered, so a
// loop cannot feed the copy; one to a file is copied as the file it names.
struct SourceLinkCase {
    const char* label;
    const char* link;       // in the source
    const char* points_to;  // in the test's folder
    // True for a link to a directory, which leaves a warning and no entry in the copy.
    bool skipped;
};

void PrintTo(const SourceLinkCase& c, std::ostream* out) {
    *out << c.label;
}

class FileManagerCopySourceLink : public FileManagerDirectories,
                                public ::testing::WithParamInterface<SourceLinkCase> {};

TEST_P(FileManagerCopySourceLink, IsSkippedWhenItLeadsToADirectory) {
    const SourceLinkCase& c = GetParam();
    dir.Write("from/a.txt", "a");
    dir.Write("from/sub/b.txt", "b");
    dir.Write("elsewhere/e.txt", "e");
    fs::create_symlink(dir / c.points_to, dir / c.link);
    engine::LogCapture log;

    EXPECT_EQ(FileManager::CopyDirectory(dir / "from", dir / "to"), FileCatchData{});

    Tree copied;
    // The listing covers the whole test folder; the source and elsewhere do not start with "to"
    // and drop out.
    for (const std::string& path : dir.Tree())
        if (path.starts_with("to")) copied.push_back(path);
    Tree expected{"to", "to/a.txt", "to/sub", "to/sub/b.txt"};
    // Swaps the 4 characters of "from" for "to": from/sub/file becomes to/sub/file.
    const std::string copy_of_link = "to" + std::string(c.link).substr(4);
    if (!c.skipped) {
        expected.push_back(copy_of_link);
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(copied, expected);
    if (c.skipped) {
        // The whole list is compared, so a link must be reported exactly once. A copy that had
        // entered the loop would meet the link again and warn again. The copy as a whole still
        // succeeds.
        EXPECT_EQ(log.texts(engine::LogLevel::Warning),
                  std::vector<std::string>{fmt::format(
                      "CopyDirectory skipped the link '{}': links to directories are not followed",
                      dir / c.link)});
    } else {
        EXPECT_EQ(log.texts(), std::vector<std::string>{});
        // The copy holds the content of the file the link names, so it no longer depends on that
        // file.
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dir / copy_of_link)));
        EXPECT_EQ(dir.Read(copy_of_link), "e");
    }
}

// The empty points_to leads to the test's folder itself, which holds both the source and the
// target; following that link would bring the copy to its own output.
INSTANTIATE_TEST_SUITE_P(
    All, FileManagerCopySourceLink,
    ::testing::Values(SourceLinkCase{"ALoopBackToTheSource", "from/loop", "from", true},
                      SourceLinkCase{"ALoopDeeperDown", "from/sub/loop", "from/sub", true},
                      SourceLinkCase{"ALinkAboveTheTarget", "from/up", "", true},
                      SourceLinkCase{"ALinkToAFolderElsewhere", "from/sub/ext", "elsewhere", true},
                      SourceLinkCase{"ALinkToAFile", "from/sub/file", "elsewhere/e.txt", false}),
    [](const auto& info) { return std::string(info.param.label); });

// Content that cannot be deleted, at the top of the directory or inside a subdirectory: the
// line carries the message of the deletion that failed, and the content stays.
class ClearDirectoryUndeletable : public FileManagerDirectories,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(ClearDirectoryUndeletable, FailsWithTheDeletionsMessage) {
    const fs::path pinned = GetParam();
    dir.Write(("c" / pinned).string(), "pinned");
    // Without a pinned file the deletion would succeed and there would be no failure to check, so
    // the test is skipped.
    if (!dir.Pin(("c" / pinned).string())) GTEST_SKIP() << "this file system cannot pin a file";
    // The directory that directly holds the pinned file: c for pinned.txt, and c/sub/deeper for
    // the nested case.
    const std::string holder = (fs::path(dir / "c") / pinned).parent_path().string();
    // Deleting that directory on its own gives the message to expect. It must fail and leave the
    // pinned file, so that ClearDirectory runs into the same obstacle; in the nested case the
    // message then has to come up unchanged through two levels.
    const std::string expected = FileManager::DeleteDirectory(holder)->message;
    ASSERT_FALSE(expected.empty());

    // The capture starts after the trial deletion, so only lines from ClearDirectory are compared.
    engine::LogCapture log;
    EXPECT_FALSE(FileManager::ClearDirectory(dir / "c"));
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              std::vector<std::string>{fmt::format("SafeClearDir failed! path = {} with err = {}",
                                                   dir / "c", expected)});
    EXPECT_EQ(dir.Read(("c" / pinned).string()), "pinned");
}

// The second value puts the failure two directories down, which shows that the message is not
// replaced on its way up.
INSTANTIATE_TEST_SUITE_P(TopAndNested, ClearDirectoryUndeletable,
                         ::testing::Values("pinned.txt", "sub/deeper/pinned.txt"));

}  // namespace
