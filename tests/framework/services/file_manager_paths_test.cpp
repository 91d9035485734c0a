// Listings, sizes, the directory of a file to be, and the conversions of paths and texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/numeric/culture.h"
#include "framework/services/file_manager.h"
#include "framework/services/file_utils.h"
#include "temp_folder.h"

namespace {

using namespace std::string_literals;
using services_test::TempFolder;
using Paths = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;
using Text = std::optional<std::string>;

// Checks the path side of FileManager: recursive listings, file sizes, making the parent directory
// of a file to be, and the conversions of paths, texts and bytes. Tests that need files or the
// engine's data path run on this fixture, and each gets a TempFolder of its own; the pure
// conversions run without it. Much of what is pinned here is the difference between an absent
// result, an empty one and a raised error, so expected values are often optionals.
class FileManagerPaths : public ::testing::Test {
protected:
    // The data path is shared by the whole process. GoogleTest runs this even after a failed
    // assertion, so a path set by one test can't leak into the next.
    void TearDown() override { engine::Application::reset_data_path(); }

    TempFolder dir;
};

TEST_F(FileManagerPaths, FilesAreListedAtAnyDepthByTheirNamesWildcards) {
    // Names picked for the edges: e.TXT shows that matching minds the case, .hidden.txt that a
    // leading dot hides nothing, and the folders sub and txt that "*" lists files only.
    for (const char* file : {"a.txt", "b.png", "sub/c.txt", "sub/deep/d.txt", "sub/deep/e.TXT",
                             "[x].txt", "x.txt", ".hidden.txt", "txt/not-a-text.png"})
        dir.Write(file, "");
    const std::string root = dir.path();
    struct Case {
        const char* pattern;
        // Vectors compare element by element, so the order is checked too: by byte value of the
        // whole path, with '.' before '[' before the letters.
        Paths relative;
    } cases[] = {
        {"*.txt", {".hidden.txt", "[x].txt", "a.txt", "sub/c.txt", "sub/deep/d.txt", "x.txt"}},
        {"?.png", {"b.png"}},
        {"[x].txt", {"[x].txt"}},  // brackets are not wildcards
        {"*",
         {".hidden.txt", "[x].txt", "a.txt", "b.png", "sub/c.txt", "sub/deep/d.txt",
          "sub/deep/e.TXT", "txt/not-a-text.png", "x.txt"}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        Paths expected;
        for (const std::string& relative : c.relative)
            expected.push_back(root + "/" + relative);
        // The result is an optional, so the "nothing" row asks for a list that is there and empty;
        // an absent one would fail.
        EXPECT_EQ(FileManager::GetSpecifyFilesInFolder(root, c.pattern), expected) << c.pattern;
    }
    // A root given with its closing slash must not yield a doubled slash in the results.
    EXPECT_EQ(FileManager::GetSpecifyFilesInFolder(root + "/", "?.png"), Paths{root + "/b.png"});
}

TEST_F(FileManagerPaths, DirectoriesAreListedAtAnyDepth) {
    dir.Write("a/b/c/file.txt", "");
    dir.MakeDirectory("d");
    // The extra parentheses keep the commas within the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(FileManager::GetAllDirsInFolder(dir.path()),
              (Paths{dir / "a", dir / "a/b", dir / "a/b/c", dir / "d"}));
}

TEST_F(FileManagerPaths, ListingsOfAbsentPathsAreAbsentAndOtherBadPathsRaise) {
    EXPECT_FALSE(FileManager::GetSpecifyFilesInFolder(std::nullopt, "*").has_value());
    // An empty folder name is treated as absent here, while the directory listing below raises for
    // it.
    EXPECT_FALSE(FileManager::GetSpecifyFilesInFolder("", "*").has_value());
    EXPECT_FALSE(FileManager::GetAllDirsInFolder(std::nullopt).has_value());

    EXPECT_THROW(FileManager::GetAllDirsInFolder(""), engine::ArgumentError);
    EXPECT_THROW(FileManager::GetAllDirsInFolder(dir / "missing"), engine::IoError);
    EXPECT_THROW(FileManager::GetSpecifyFilesInFolder(dir / "missing", "*"), engine::IoError);
    EXPECT_THROW(FileManager::GetSpecifyFilesInFolder(dir.path(), std::nullopt),
                 engine::ArgumentAbsentError);
    // The s suffix keeps the NUL in the string. Cut there, the path would name the existing folder
    // and the call would have no reason to raise.
    EXPECT_THROW(FileManager::GetAllDirsInFolder(dir.path() + "\0x"s), engine::ArgumentError);
}

TEST_F(FileManagerPaths, GetLengthIsTheSizeInBytesAndRaisesForAMissingFile) {
    dir.Write("five.txt", "12345");
    EXPECT_EQ(FileManager::GetLength(dir / "five.txt"), 5);
    // No path counts as length 0, unlike a path that names no file, which raises.
    EXPECT_EQ(FileManager::GetLength(""), 0);
    EXPECT_EQ(FileManager::GetLength(std::nullopt), 0);
    EXPECT_THROW(FileManager::GetLength(dir / "missing.txt"), engine::IoError);
    EXPECT_THROW(FileManager::GetLength(dir / "five.txt\0x"s), engine::ArgumentError);
}

TEST_F(FileManagerPaths, TheDirectoryOfAFileToBeIsCreatedButNotTheFile) {
    FileManager::CheckFileAndCreateDirWhenNeeded(dir / "a/b/file.txt");
    EXPECT_TRUE(dir.IsDirectory("a/b"));
    EXPECT_FALSE(dir.Exists("a/b/file.txt"));
    EXPECT_NO_THROW(FileManager::CheckFileAndCreateDirWhenNeeded(""));

    // A plain file stands where a directory would be needed, so sub cannot be made beneath it.
    dir.Write("plain", "");
    EXPECT_THROW(FileManager::CheckFileAndCreateDirWhenNeeded(dir / "plain/sub/file.txt"),
                 engine::IoError);
}

TEST(FileManagerConversions, PathsAndExtensions) {
    struct Case {
        // Only velor and replaced turn backslashes round, and they differ on the empty path, which
        // replaced makes absent. The name without extension is cut at the last dot of the whole
        // path, so a/b.c/d gives a/b, while the extension is looked for in the last name alone and
        // gives "".
        Text path, velor, replaced, without_extension, extension;
    } cases[] = {
        {"a\\b\\c.PNG", "a/b/c.PNG", "a/b/c.PNG", "a\\b\\c", ".png"},
        {"A/B.PNG", "A/B.PNG", "A/B.PNG", "A/B", ".png"},
        {"a/b.c/d", "a/b.c/d", "a/b.c/d", "a/b", ""},
        {"a/b", "a/b", "a/b", "a/b", ""},
        {"a.tar.gz", "a.tar.gz", "a.tar.gz", "a.tar", ".gz"},
        {"", "", std::nullopt, "", ""},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.value_or("<absent>"));
        EXPECT_EQ(FileManager::FormatToVelorPath(c.path), c.velor);
        EXPECT_EQ(FileUtils::Replace(c.path), c.replaced);
        EXPECT_EQ(FileManager::RemoveFileExtension(c.path), c.without_extension);
        EXPECT_EQ(FileManager::GetFileExtension(c.path), c.extension);
    }
}

TEST(FileManagerConversions, TheExtensionIsLoweredByTheCurrentCulture) {
    {
        engine::CultureScope turkish("tr-TR");
        // Split in two because a hex escape takes every hex digit that follows, and f is one.
        EXPECT_EQ(FileManager::GetFileExtension("A/B.GIF"),
                  ".g\xC4\xB1"
                  "f");  // dotless ı
    }
    engine::CultureScope english("en-US");
    EXPECT_EQ(FileManager::GetFileExtension("A/B.GIF"), ".gif");
}

TEST(FileManagerConversions, TextsAndBytesAreUtf8) {
    EXPECT_EQ(FileManager::GetBytesByString("é"), (Bytes{0xC3, 0xA9}));
    // An empty text gives no bytes at all, whereas empty bytes, further down, give an empty text.
    EXPECT_EQ(FileManager::GetBytesByString(""), std::nullopt);
    EXPECT_EQ(FileManager::GetBytesByString(std::nullopt), std::nullopt);
    EXPECT_EQ(FileManager::GetBytesByString("a\xFF"), (Bytes{'a', 0xEF, 0xBF, 0xBD}))
        << "what is not UTF-8 becomes the replacement character";

    EXPECT_EQ(FileManager::GetStringByBytes(Bytes{0xC3, 0xA9}), "é");
    EXPECT_EQ(FileManager::GetStringByBytes(Bytes{}), "");
    EXPECT_EQ(FileManager::GetStringByBytes(std::nullopt), std::nullopt);
    EXPECT_EQ(FileManager::GetStringByBytes(Bytes{0xEF, 0xBB, 0xBF, 'a'}),
              "\xEF\xBB\xBF"
              "a")
        << "a byte-order mark is a character here";
}

TEST_F(FileManagerPaths, AFullPathUnderTheDataFolderBecomesAnAssetPath) {
    const std::string data = dir / "proj/Assets";
    engine::Application::set_data_path(data);
    std::string backslashed = data + "/Tex/a.png";
    // The same path with each slash turned round must still be recognised, though the data path
    // was set with forward slashes.
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    struct Case {
        // The data path is cut out wherever it occurs and "Assets" is put in front: with D as the
        // data path, D/sub followed by D/a.png leaves /sub/a.png and so Assets/sub/a.png. A path
        // without it gives nothing.
        Text full, asset;
    } cases[] = {
        {data + "/Tex/a.png", "Assets/Tex/a.png"},
        {backslashed, "Assets/Tex/a.png"},
        {data, "Assets"},
        {data + "/sub" + data + "/a.png", "Assets/sub/a.png"},  // every occurrence goes
        {dir / "elsewhere/a.png", std::nullopt},
        {"Tex/a.png", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileManager::FullPathToAssetPath(c.full), c.asset) << c.full.value_or("<absent>");
    EXPECT_EQ(FileManager::AssetsFolderName, "Assets");
}

}  // namespace
