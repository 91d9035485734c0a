// SAVE on the reward screen after a pot played by touch: the picture it keeps shows the pot
// as it was painted, whatever the fingers left behind them.

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "engine/render/texture.h"
#include "game/pot/object_snapshot.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;

struct SavePictureTest : ScreenTest {
    // The brush held against the clay for a turn of the wheel and more: a band all round.
    void paint_band(float height) {
        const Vector2 at = screen_of({0.0f, height, rig()._Brush->transform().position().z});
        press(at, 480);
        lift(at);
    }
    std::shared_ptr<Texture> saved() {
        const std::string path = object("PotSnapshot").get_component<GameViews::ViewUtils::ObjectSnapshot>()->lastPath;
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        return Texture::decode_png(bytes);
    }
};

// The wheel turns the pot all the while: whatever way it faces when SAVE is tapped, the
// picture shows it in the middle, with its paint.
TEST_F(SavePictureTest, ThePictureOfAPotPlayedByTouchShowsItInTheMiddleWithItsPaint) {
    shape_the_pot();
    tap("NextBtn");
    tap("RedBtn");
    paint_band(1.0f);
    paint_band(1.2f);
    tap("NextBtn");
    h.step_seconds(10.2);
    ASSERT_EQ(stage(), ModelViewStage::Reward);
    for (float facing : {0.0f, 90.0f, 200.0f}) {
        view()._Model->transform().set_local_rotation(Quaternion::euler(0, facing, 0));
        tap("SavePictureBtn");
        const auto picture = saved();
        const int w = picture->width(), h = picture->height();
        int middle = 0, red = 0;
        const auto& pixels = picture->pixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color32 p = pixels[static_cast<std::size_t>(y * w + x)];
                const bool white = p.r > 245 && p.g > 245 && p.b > 245;
                if (!white && x > w / 3 && x < 2 * w / 3) ++middle;
                if (p.r > 120 && p.r > 2 * p.g && p.r > 2 * p.b) ++red;
            }
        EXPECT_GT(middle, w * h / 9 / 2) << "the pot fills the middle of the picture, facing " << facing;
        EXPECT_GT(red, w * h / 200) << "its red band shows, facing " << facing;
    }
}

}  // namespace
