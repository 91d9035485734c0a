// Deleting a tree while someone swaps one of its directories for a link to elsewhere: the
// walk goes on in the directories it holds open and deletes nothing the link leads to.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/log.h"
#include "framework/services/file_manager.h"
#include "framework/services/file_manager_tree.h"
#include "temp_folder.h"

namespace {

using services_test::TempFolder;
namespace fs = std::filesystem;

struct SwapCase {
    const char* label;
    const char* swapped;  // the directory renamed away and replaced by a link
    const char* listed;   // the swap happens once the walk has listed this directory
};

enum class Deletion { DeleteDirectory, ClearDirectory };

void PrintTo(const SwapCase& c, std::ostream* out) {
    *out << c.label;
}
void PrintTo(Deletion deletion, std::ostream* out) {
    *out << (deletion == Deletion::DeleteDirectory ? "DeleteDirectory" : "ClearDirectory");
}

class FileManagerTreeRace
    : public ::testing::TestWithParam<std::tuple<SwapCase, Deletion>> {
protected:
    void SetUp() override {
        echo_ = engine::Log::echo();
        engine::Log::set_echo(false);
        // The same names inside and outside, so that a walk that follows the link finds
        // its way about there.
        for (const char* root : {"tree", "outside"}) {
            const std::string base(root);
            dir.Write(base + "/f.txt", root);
            dir.Write(base + "/sub/g.txt", root);
            dir.Write(base + "/sub/deep/h.txt", root);
        }
    }
    void TearDown() override {
        file_manager_tree::SetListedHook(nullptr);
        engine::Log::set_echo(echo_);
    }

    // Every path under outside with what its file holds.
    std::vector<std::string> Outside() const {
        std::vector<std::string> found;
        for (const std::string& path : dir.Tree()) {
            if (!path.starts_with("outside")) continue;
            found.push_back(dir.IsDirectory(path) ? path : path + " = " + dir.Read(path));
        }
        return found;
    }

    TempFolder dir;

private:
    bool echo_ = true;
};

TEST_P(FileManagerTreeRace, DeletesNothingTheSwappedInLinkLeadsTo) {
    const auto [swap, deletion] = GetParam();
    const std::vector<std::string> outside = Outside();
    const std::string swapped = dir / swap.swapped;
    const std::string link_target =
        dir / ("outside" + std::string(swap.swapped).substr(std::string("tree").size()));
    bool swapped_once = false;
    file_manager_tree::SetListedHook([&](const std::string& listed) {
        if (swapped_once || listed != dir / swap.listed) return;
        swapped_once = true;
        fs::rename(swapped, dir / "moved");
        fs::create_directory_symlink(link_target, swapped);
    });

    if (deletion == Deletion::DeleteDirectory) {
        EXPECT_EQ(FileManager::DeleteDirectory(dir / "tree"), FileCatchData{});
        EXPECT_FALSE(dir.Exists("tree"));
    } else {
        EXPECT_TRUE(FileManager::ClearDirectory(dir / "tree"));
        EXPECT_TRUE(dir.IsDirectory("tree"));
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dir / "tree")));
        EXPECT_TRUE(fs::is_empty(dir / "tree"));
    }
    EXPECT_TRUE(swapped_once) << "the walk never listed " << swap.listed;
    EXPECT_EQ(Outside(), outside);
}

INSTANTIATE_TEST_SUITE_P(
    All, FileManagerTreeRace,
    ::testing::Combine(
        ::testing::Values(SwapCase{"TheTreeItselfOnceListed", "tree", "tree"},
                          SwapCase{"ASubdirectoryBeforeItIsEntered", "tree/sub", "tree"},
                          SwapCase{"ASubdirectoryOnceListed", "tree/sub", "tree/sub"},
                          SwapCase{"ADeeperOneOnceListed", "tree/sub/deep", "tree/sub/deep"}),
        ::testing::Values(Deletion::DeleteDirectory, Deletion::ClearDirectory)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).label) +
               (std::get<1>(info.param) == Deletion::DeleteDirectory ? "_DeleteDirectory"
                                                                     : "_ClearDirectory");
    });

}  // namespace
