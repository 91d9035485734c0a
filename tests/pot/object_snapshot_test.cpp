// The object snapshot on the real renderer: size, file name for a fixed clock, the picture
// (Model objects only, on white), and the snapshot camera gone afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/wall_clock.h"
#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/harness.h"
#include "pot/object_snapshot.h"

namespace {

using namespace engine;
using GameViews::ViewUtils::ObjectSnapshot;

// The material is unlit, so a pixel of the box has exactly the given colour and can be compared
// without tolerance. The box is returned so that a caller can scale it.
SceneObject& make_box(const char* name, Vector3 position, Color color, int layer) {
    auto& box = SceneObject::create(name);
    box.set_layer(layer);
    box.transform().set_position(position);
    box.add_component<MeshFilter>().set_shared_mesh(primitives::cube());
    auto material = std::make_shared<Material>("Unlit/Color");
    material->set_color(color);
    box.add_component<MeshRenderer>().set_shared_material(material);
    return box;
}

class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file name contains the time, so the clock is frozen to make it predictable. The
        // source is static and outlives the test, which is why TearDown clears it.
        WallClock::set_source([] { return LocalDateTime{2024, 1, 31, 13, 5, 9}; });
    }
    void TearDown() override { WallClock::set_source(nullptr); }

    // Month, day and time are padded to two digits: January is 01 and nine seconds are 09.
    std::string expected_path(int w, int h) const {
        return h_.data_path() + "/Screenshots/screen_" + std::to_string(w) + "x" + std::to_string(h) +
               "_2024-01-31_13-05-09.png";
    }

    engine::testing::Harness h_;
};

TEST_F(SnapshotTest, WritesTheModelLayerOnWhiteUnderATimeStampedName) {
    auto& holder = SceneObject::create("Holder");
    auto& snapshot = holder.add_component<ObjectSnapshot>();
    // In view of the snapshot camera (2 up, 3 back, looking forward and down 10 degrees).
    make_box("Pot", {0, 1.5f, 0}, Color::red(), Layers::kModel);
    // Much bigger and right behind it, but on another layer: it must not show.
    make_box("Wall", {0, 1.5f, 4}, Color::blue(), Layers::kDefault).transform().set_local_scale({20, 20, 1});

    // The fractions are cut, not rounded: 100.7 by 50.2 gives a picture of 100 by 50.
    std::shared_ptr<Texture> picture = snapshot.TakeSnapshot({100.7f, 50.2f});
    ASSERT_EQ(picture->width(), 100);
    ASSERT_EQ(picture->height(), 50);
    // From 2 up and 3 back, a view 10 degrees down has dropped 3 * tan(10°), about 0.53, on
    // reaching the pot. It meets the pot at height 1.47, almost at its centre of 1.5.
    EXPECT_EQ(picture->get_pixel(50, 25), Color32(255, 0, 0, 255)) << "the Model object in the middle";
    // Near the corners the pot no longer covers the wall, so a camera that drew the Default layer
    // would show blue here.
    EXPECT_EQ(picture->get_pixel(2, 2), Color32(255, 255, 255, 255)) << "white, not the wall";
    EXPECT_EQ(picture->get_pixel(97, 47), Color32(255, 255, 255, 255));

    std::string path = expected_path(100, 50);
    // The whole log is compared, so any extra message, such as a warning from the renderer, fails
    // as well.
    EXPECT_EQ(h_.log().texts(), std::vector<std::string>{"Took screenshot to: " + path});
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    // The parentheses around the first iterator are needed, since without them the line would
    // declare a function.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::shared_ptr<Texture> decoded = Texture::decode_png(bytes);
    EXPECT_EQ(decoded->width(), 100);
    EXPECT_EQ(decoded->height(), 50);
    // PNG is lossless, so the file must give back each pixel of the returned texture, and in the
    // same row order.
    EXPECT_EQ(decoded->pixels(), picture->pixels());

    EXPECT_FALSE(snapshot.localGO) << "the snapshot camera is removed again";
    EXPECT_EQ(SceneObject::find("SnapshotCamera"), nullptr);
    h_.step();  // and nothing of it is left to render or free later
}

// The clock stands still and both sizes are equal, so nothing in the name can differ.
TEST_F(SnapshotTest, TwoSnapshotsInOneSecondShareTheNameAndTheSecondReplacesTheFirst) {
    auto& snapshot = SceneObject::create("Holder").add_component<ObjectSnapshot>();
    make_box("Pot", {0, 1.5f, 0}, Color::green(), Layers::kModel);
    snapshot.TakeSnapshot({64, 64});
    // Three times the size, its front face is nearer the camera than the green box and hides it. A
    // blue centre can therefore only come from the second picture.
    make_box("Other", {0, 1.5f, 0}, Color::blue(), Layers::kModel).transform().set_local_scale({3, 3, 3});
    snapshot.TakeSnapshot({64, 64});
    auto folder = std::filesystem::path(h_.data_path()) / "Screenshots";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
    std::ifstream file(expected_path(64, 64), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Texture::decode_png(bytes)->get_pixel(32, 32), Color32(0, 0, 255, 255)) << "the second picture";
}

TEST_F(SnapshotTest, TheCameraFollowsItsObjectAndLooksAlongTheWorldForward) {
    auto& holder = SceneObject::create("Holder");
    // Moved sideways, so a camera left at the world origin would not have the pot in the middle.
    holder.transform().set_position({5, 0, 0});
    auto& snapshot = holder.add_component<ObjectSnapshot>();
    // The small box spans heights 1.35 to 1.65, so the view axis, at about 1.47 there, has little
    // room for error. A wrong height or tilt would miss it.
    make_box("Pot", {5, 1.5f, 0}, Color::red(), Layers::kModel).transform().set_local_scale({0.3f, 0.3f, 0.3f});
    std::shared_ptr<Texture> picture = snapshot.TakeSnapshot({40, 40});
    EXPECT_EQ(picture->get_pixel(20, 20), Color32(255, 0, 0, 255))
        << "2 up and 3 back from the holder, 10 degrees down, the pot is in the middle";
    // Sixteen pixels from the centre the small pot has ended, which shows that the red above is
    // the box and not a filled picture.
    EXPECT_EQ(picture->get_pixel(20, 36), Color32(255, 255, 255, 255));
}

}  // namespace
