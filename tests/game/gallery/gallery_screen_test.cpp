// The gallery screen played by touch: GALLERY on the lock screen, a page of tiles newest
// first with a damaged entry marked, the next page, a pot shown spinning on the wheel as it
// was fired, exported, deleted after asking, and BACK to the lock screen and the fresh clay.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/atomic_file.h"
#include "engine/render/render_system.h"
#include "game/gallery/gallery_screen.h"
#include "kept_pot_fixture.h"

namespace {

using namespace gallery_test;
namespace fs = std::filesystem;

struct GalleryScreenTest : KeptPotTest {
    std::vector<std::string> entries;  // oldest first
    KeptPot kept;

    // Fourteen pots, more than a page: the one fired here and thirteen later copies of it.
    void SetUp() override {
        KeptPotTest::SetUp();
        fire_a_pot();
        GalleryFolder folder = GalleryFolder::OfTheDataFolder();
        entries.push_back(*keeper().lastEntry);
        kept = folder.Read(entries[0]);
        for (int i = 1; i < 14; ++i) {
            kept.madeUnixMs += 86'400'000;  // a day later each
            entries.push_back(folder.Keep(kept));
        }
        tap("ReloadBtn");
        h.step();
        follow_the_view();
    }
    static bool text_is(const char* name, const std::string& text) {
        return object(name).get_component<Text>()->text() == text;
    }
    static std::string tile_text(int i) {
        return object("Tile" + std::to_string(i)).transform().child(1).scene_object().get_component<Text>()->text();
    }
    static bool marked(int i) {
        return object("Tile" + std::to_string(i)).transform().child(2).scene_object().active_self();
    }
    void look(const char* name) {
        engine::replace_file_atomically(std::string(POTTERY_PICTURES_DIR) + "/" + name,
                                        engine::capture_screen()->encode_to_png());
    }
};

TEST_F(GalleryScreenTest, APlayerBrowsesShowsExportsAndDeletesKeptPots) {
    GalleryFolder folder = GalleryFolder::OfTheDataFolder();
    const PotState fresh = pot().ReadState();
    // The second newest loses the end of its picture.
    const fs::path damaged = folder.Root() / entries[12] / "picture.png";
    fs::resize_file(damaged, fs::file_size(damaged) / 2);
    h.log().clear();
    look("lock_screen.png");

    tap("GalleryBtn");
    ASSERT_TRUE(shown("GalleryGrid"));
    EXPECT_FALSE(shown("MaskBG"));
    EXPECT_TRUE(text_is("PageText", "14 pots  -  page 1 of 2"));
    EXPECT_EQ(tile_text(0), Gallery::MadeDayText(kept.madeUnixMs)) << "the newest first";
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(tile_text(1), "cannot be read");
    EXPECT_FALSE(marked(0) || marked(2));
    EXPECT_THAT(h.log().texts(LogLevel::Warning),
                ::testing::ElementsAre("Gallery entry " + entries[12] + " skipped: its picture.png is cut short or not a PNG"));
    EXPECT_TRUE(shown("Tile11") && shown("GalleryNextBtn"));
    EXPECT_FALSE(shown("GalleryPrevBtn"));
    look("gallery_grid.png");

    // The second page: the two oldest, read only now.
    tap("GalleryNextBtn");
    EXPECT_TRUE(text_is("PageText", "14 pots  -  page 2 of 2"));
    EXPECT_TRUE(shown("Tile0") && shown("Tile1"));
    EXPECT_FALSE(shown("Tile2") || shown("GalleryNextBtn"));
    tap("GalleryPrevBtn");
    EXPECT_TRUE(text_is("PageText", "14 pots  -  page 1 of 2"));

    // A damaged tile says why, with nothing to export; a good one shows its pot on the wheel.
    tap("Tile1");
    ASSERT_TRUE(shown("GalleryViewer"));
    EXPECT_FALSE(shown("GalleryExportBtn"));
    EXPECT_TRUE(shown("GalleryDeleteBtn"));
    EXPECT_TRUE(text_is("ViewerText", "This pot cannot be read: its picture.png is\ncut short or not a PNG"))
        << object("ViewerText").get_component<Text>()->text();
    look("gallery_unreadable.png");
    tap("GalleryViewerBackBtn");
    ASSERT_TRUE(shown("GalleryGrid"));
    tap("Tile0");
    EXPECT_TRUE(shown("GalleryExportBtn"));
    ASSERT_TRUE(shown("GalleryViewer"));
    EXPECT_FALSE(shown("GalleryGrid"));
    const PotState on_the_wheel = pot().ReadState();
    EXPECT_TRUE(same_bits(on_the_wheel.vertices, kept.state.vertices));
    EXPECT_TRUE(same_bits(on_the_wheel.paint->pixels(), kept.state.paint->pixels()));
    EXPECT_TRUE(on_the_wheel.fired);
    EXPECT_EQ(on_the_wheel.yScale, kept.state.yScale);
    const Quaternion turned = pot().transform().rotation();
    h.step(30);
    EXPECT_TRUE(pot().transform().rotation() != turned) << "it spins on the wheel";
    look("gallery_viewer.png");

    tap("GalleryExportBtn");
    const fs::path exports = fs::path(h.data_path()) / "Exports";
    EXPECT_TRUE(fs::is_regular_file(exports / (entries[13] + ".glb")));
    EXPECT_TRUE(fs::is_regular_file(exports / (entries[13] + ".stl")));
    EXPECT_TRUE(text_is("ViewerText", "Exported as .glb and .stl\nto the Exports folder"));

    // DELETE asks first; KEEP keeps it.
    tap("GalleryDeleteBtn");
    ASSERT_TRUE(shown("GalleryConfirm"));
    look("gallery_confirm.png");
    tap("GalleryViewerBackBtn");
    EXPECT_TRUE(shown("GalleryConfirm") && shown("GalleryViewer")) << "the question holds the screen";
    tap("GalleryNoBtn");
    EXPECT_FALSE(shown("GalleryConfirm"));
    EXPECT_TRUE(fs::is_directory(folder.Root() / entries[13]));
    tap("GalleryDeleteBtn");
    tap("GalleryYesBtn");
    EXPECT_FALSE(fs::exists(folder.Root() / entries[13]));
    EXPECT_TRUE(h.log().contains("Deleted the pot " + entries[13] + " from the gallery"));
    ASSERT_TRUE(shown("GalleryGrid"));
    EXPECT_TRUE(text_is("PageText", "13 pots  -  page 1 of 2"));
    EXPECT_TRUE(marked(0)) << "the damaged one is now the newest";
    EXPECT_EQ(tile_text(1), Gallery::MadeDayText(kept.madeUnixMs - 86'400'000 * 2));

    // BACK: the lock screen and the clay as it was, ready for a pot.
    tap("GalleryBackBtn");
    EXPECT_FALSE(shown("GalleryCanvas"));
    EXPECT_TRUE(shown("StartBtn") && shown("GalleryBtn"));
    const PotState again = pot().ReadState();
    EXPECT_TRUE(same_bits(again.vertices, fresh.vertices));
    EXPECT_TRUE(same_bits(again.paint->pixels(), fresh.paint->pixels()));
    EXPECT_FALSE(again.fired);
    EXPECT_EQ(pot().meshRenderer->shared_material()->get_float("_Metallic"), fresh.metallic);
    tap("StartBtn");
    EXPECT_EQ(stage(), ModelViewStage::Shaping);
    EXPECT_THAT(h.errors(), ::testing::IsEmpty());
}

// An entry that cannot be read at all (here a folder where its picture should be) is
// deleted as any other, after the same question.
TEST_F(GalleryScreenTest, AnUnreadableEntryCanBeDeletedAfterTheSameQuestion) {
    GalleryFolder folder = GalleryFolder::OfTheDataFolder();
    const fs::path picture = folder.Root() / entries[13] / "picture.png";
    fs::remove(picture);
    fs::create_directories(picture / "inside");
    tap("GalleryBtn");
    h.step();
    ASSERT_TRUE(marked(0));
    tap("Tile0");
    ASSERT_TRUE(shown("GalleryViewer"));
    tap("GalleryDeleteBtn");
    ASSERT_TRUE(shown("GalleryConfirm"));
    tap("GalleryNoBtn");
    EXPECT_TRUE(fs::is_directory(folder.Root() / entries[13]));
    tap("GalleryDeleteBtn");
    tap("GalleryYesBtn");
    EXPECT_FALSE(fs::exists(folder.Root() / entries[13]));
    EXPECT_TRUE(h.log().contains("Deleted the pot " + entries[13] + " from the gallery"));
    ASSERT_TRUE(shown("GalleryGrid"));
    EXPECT_TRUE(text_is("PageText", "13 pots  -  page 1 of 2"));
    EXPECT_FALSE(marked(0));
    EXPECT_THAT(h.errors(), ::testing::IsEmpty());
}

TEST_F(GalleryScreenTest, AnEmptyGallerySaysSo) {
    for (const std::string& entry : entries) fs::remove_all(GalleryFolder::OfTheDataFolder().Root() / entry);
    tap("GalleryBtn");
    h.step();  // the screen laid out, as a player sees it before tapping on it
    EXPECT_TRUE(text_is("PageText", "No pots yet: fire one!"));
    EXPECT_FALSE(shown("Tile0") || shown("GalleryNextBtn") || shown("GalleryPrevBtn"));
    tap("GalleryBackBtn");
    EXPECT_FALSE(shown("GalleryCanvas"));
    EXPECT_TRUE(shown("StartBtn"));
}

}  // namespace
