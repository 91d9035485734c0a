// SAVE on the reward screen, pressed as a player presses it: while the fired pot spins on the
// wheel. Each picture has the whole pot in its middle, whichever way the pot was turned, and
// the screen says where the picture went.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "kept_pot_fixture.h"
#include "game/pot/object_snapshot.h"

namespace {

using namespace gallery_test;

struct SavePicture : KeptPotTest {};

TEST_F(SavePicture, EveryPressKeepsTheWholePotInTheMiddleAndSaysWhere) {
    fire_a_pot();
    auto& snapshot = *object("PotSnapshot").get_component<GameViews::ViewUtils::ObjectSnapshot>();
    for (int press = 0; press < 7; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        h.step(11);  // the pot turns on between presses
        tap("SavePictureBtn");
        std::ifstream file(snapshot.lastPath, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
        const auto picture = engine::Texture::decode_png(bytes);
        ASSERT_EQ(picture->width(), 512);
        // The pot's pixels (not the white background), left of the middle and right of it.
        const Color32 white(255, 255, 255, 255);
        int left = 0, right = 0, at_the_edges = 0;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                if (picture->get_pixel(x, y) == white) continue;
                (x < 256 ? left : right) += 1;
                at_the_edges += x == 0 || x == 511 || y == 0 || y == 511;
            }
        EXPECT_GT(left + right, 512 * 512 / 5) << "a pot, not a blank picture";
        EXPECT_NEAR(static_cast<double>(left) / std::max(right, 1), 1.0, 0.2) << "in the middle";
        EXPECT_EQ(at_the_edges, 0) << "cut off by the picture's edge";
        EXPECT_TRUE(shown("GalleryMessage"));
        const std::string file_name = std::filesystem::path(snapshot.lastPath).filename().string();
        EXPECT_EQ(object("GalleryMessage").get_component<Text>()->text(),
                  "Saved the picture to the Screenshots folder:\n" + file_name);
    }
}

}  // namespace
