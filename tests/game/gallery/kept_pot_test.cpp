// A fired pot is kept in the gallery and read back as it was; the stage view's reward entry
// keeps it, and a pot that cannot be kept says why without holding up the play.

#include <gmock/gmock.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "game/gallery/entry_reader.h"
#include "kept_pot_fixture.h"

namespace {

using namespace gallery_test;
namespace fs = std::filesystem;

TEST_F(KeptPotTest, AFiredPotReadsBackVertexForVertexAndPixelForPixel) {
    const auto template_vertices = pot().meshFilter->mesh()->vertices();
    fire_a_pot();
    const PotState fired = pot().ReadState();
    ASSERT_NE(fired.vertices, template_vertices) << "the pot was shaped";
    ASSERT_LT(fired.yScale, 1.0f) << "and made shorter";
    ASSERT_TRUE(fired.fired);
    // What the reader lets through is what the game makes: the paint surface's size, and the
    // keeper's picture.
    EXPECT_EQ(fired.paint->width(), Gallery::kPaintWidth);
    EXPECT_EQ(fired.paint->height(), Gallery::kPaintHeight);
    EXPECT_EQ(static_cast<int>(Gallery::GalleryKeeper::kPictureSize), Gallery::kPictureSide);

    ASSERT_TRUE(keeper().lastEntry.has_value());
    const fs::path entry = fs::path(h.data_path()) / "Gallery" / *keeper().lastEntry;
    EXPECT_TRUE(h.log().contains("Kept the pot in the gallery: " + entry.string()));
    EXPECT_THAT(GalleryFolder::OfTheDataFolder().Names(), ::testing::ElementsAre(*keeper().lastEntry));

    // Read as a game started afresh would: from the files alone.
    const KeptPot back = GalleryFolder(fs::path(h.data_path()) / "Gallery").Read(*keeper().lastEntry);
    EXPECT_TRUE(same_bits(back.state.vertices, fired.vertices));
    EXPECT_TRUE(same_bits(back.state.uv, fired.uv));
    EXPECT_EQ(back.state.triangles, fired.triangles);
    EXPECT_EQ(back.state.yScale, fired.yScale);
    ASSERT_TRUE(back.state.paint);
    EXPECT_EQ(back.state.paint->width(), fired.paint->width());
    EXPECT_TRUE(same_bits(back.state.paint->pixels(), fired.paint->pixels()));
    EXPECT_EQ(back.state.metallic, 1.0f);
    EXPECT_EQ(back.state.glossMapScale, 0.3f);
    EXPECT_EQ(back.state.glossiness, fired.glossiness);
    EXPECT_TRUE(back.state.fired);
    EXPECT_EQ(back.state.glaze, fired.glaze);
    ASSERT_TRUE(back.picture);
    EXPECT_EQ(back.picture->width(), 256);
    EXPECT_THAT(h.errors(), ::testing::IsEmpty());
}

// Shown again on a fresh pot, a kept pot is the pot it was: the same state read back.
TEST_F(KeptPotTest, AKeptPotRestoredOnAFreshPotIsThePotItWas) {
    fire_a_pot();
    const KeptPot kept = GalleryFolder::OfTheDataFolder().Read(*keeper().lastEntry);
    tap("ReloadBtn");
    h.step();
    ASSERT_FALSE(pot().ReadState().fired);
    pot().RestoreState(kept.state);
    const PotState shown_again = pot().ReadState();
    EXPECT_TRUE(same_bits(shown_again.vertices, kept.state.vertices));
    EXPECT_EQ(shown_again.triangles, kept.state.triangles);
    EXPECT_EQ(shown_again.yScale, kept.state.yScale);
    EXPECT_TRUE(same_bits(shown_again.paint->pixels(), kept.state.paint->pixels()));
    EXPECT_TRUE(shown_again.fired);
    EXPECT_EQ(shown_again.metallic, 1.0f);
    EXPECT_EQ(pot().meshRenderer->shared_materials().at(1), pot()._BakeMaterials[0]);
}

// A save cut off by a kill leaves only a hidden folder, which no listing shows and the next
// save clears away.
TEST_F(KeptPotTest, WhatAKilledSaveLeftIsNeverAnEntryAndGoesAtTheNextSave) {
    const fs::path root = fs::path(h.data_path()) / "Gallery";
    const fs::path leftover = root / ".pot-20270102-143005-123.4242.partial";
    fs::create_directories(leftover);
    std::ofstream(leftover / "shape.bin") << "cut";
    EXPECT_THAT(GalleryFolder(root).Names(), ::testing::IsEmpty());
    fire_a_pot();
    EXPECT_THAT(GalleryFolder(root).Names(), ::testing::ElementsAre(*keeper().lastEntry));
    EXPECT_FALSE(fs::exists(leftover));
    std::vector<std::string> in_root;
    for (const auto& e : fs::directory_iterator(root)) in_root.push_back(e.path().filename().string());
    EXPECT_THAT(in_root, ::testing::ElementsAre(*keeper().lastEntry));
}

// Another game's save in progress holds a lock on its hidden folder: a save here leaves it be,
// and clears only what a killed save left. (Two games on one data folder deleted each other's
// pot mid-save.)
TEST_F(KeptPotTest, AHiddenFolderAnotherSaveHoldsIsLeftAlone) {
    const fs::path root = fs::path(h.data_path()) / "Gallery";
    const fs::path held = root / ".pot-20270102-143005-123.1111.partial";
    const fs::path left = root / ".pot-20270102-143005-124.2222.partial";
    fs::create_directories(held);
    fs::create_directories(left);
    std::ofstream(held / "shape.bin") << "being written";
    const int fd = ::open(held.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    fire_a_pot();
    ASSERT_TRUE(keeper().lastEntry);
    EXPECT_TRUE(fs::is_regular_file(held / "shape.bin")) << "the other save's file";
    EXPECT_FALSE(fs::exists(left));
    ::close(fd);
}

// A link planted where the gallery should be is never written through.
TEST_F(KeptPotTest, AGalleryThatIsALinkIsRefused) {
    const fs::path elsewhere = fs::path(h.data_path()) / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_symlink(elsewhere, fs::path(h.data_path()) / "Gallery");
    fire_a_pot();
    EXPECT_FALSE(keeper().lastEntry);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(h.log().contains("The pot was not kept in the gallery: the folder " + h.data_path() +
                                 "/Gallery cannot be opened: it is a link, which the game does not write through"))
        << ::testing::PrintToString(h.log().texts(LogLevel::Error));
}

// A gallery that cannot be written (a file where its folder goes) costs the pot its entry,
// not the reward or the reload: the screen and the log say why.
TEST_F(KeptPotTest, APotThatCannotBeKeptSaysWhyAndThePlayGoesOn) {
    std::ofstream(fs::path(h.data_path()) / "Gallery") << "in the way";
    fire_a_pot();
    EXPECT_EQ(view()._Score->text(), "200");
    EXPECT_FALSE(keeper().lastEntry.has_value());
    const auto errors = h.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::StartsWith("The pot was not kept in the gallery: the folder "));
    // The system's reason: "Not a directory" here, "File exists" in the browser's file system.
    EXPECT_THAT(errors[0], ::testing::AnyOf(::testing::HasSubstr("cannot be made: Not a directory"),
                                            ::testing::HasSubstr("cannot be made: File exists")));
    ASSERT_TRUE(shown("GalleryMessage"));
    EXPECT_THAT(object("GalleryMessage").get_component<Text>()->text(),
                ::testing::StartsWith("Not kept in the gallery:\nthe folder"));
    h.step();
    tap("ReloadBtn");
    h.step();
    EXPECT_EQ(view().localStage, ModelViewStage::LockScreen);
}

}  // namespace
