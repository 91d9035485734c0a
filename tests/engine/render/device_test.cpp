// The graphics devices: the headless one the tests draw with, the null one that draws
// nothing, a GL ES device in an offscreen SDL window, and meshes that outlive a device.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/errors.h"
#include "engine/platform/window.h"
#include "engine/render/gles/gles_device.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"
#include "render_test_support.h"

namespace engine {
namespace {

using render_testing::add_camera;
using render_testing::add_shape;
using render_testing::kBackground;
using render_testing::material;
using render_testing::read_picture;
using render_testing::silhouette;
using testing::Harness;
using ::testing::HasSubstr;

TEST(HeadlessDevice, IsGlEsOnTheSoftwareRendererWithAPhoneSizedScreen) {
    Harness h;
    GraphicsDevice& device = RenderSystem::get().device();
    EXPECT_TRUE(device.draws());
    EXPECT_THAT(device.description(), HasSubstr("OpenGL ES 3"));
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_THROW(Screen::set_size(0, 10), ArgumentError);
}

// A camera without a target draws into the screen at the screen's size, also after a resize.
TEST(HeadlessDevice, TheScreenIsDrawnAtItsSizeAfterAResize) {
    Harness h;
    add_shape("Cube", primitives::cube(), material("Unlit/Color", Color::white()), {0, 0, 6});
    Camera& camera = add_camera({0, 0, 0}, 1, 1);
    camera.target_texture = nullptr;
    for (auto [width, height] : {std::pair{720, 1280}, std::pair{101, 61}, std::pair{1280, 720}}) {
        Screen::set_size(width, height);
        h.step();
        auto picture = read_picture(nullptr);
        ASSERT_EQ(picture.width, width);
        auto shape = silhouette(picture, kBackground);
        EXPECT_NEAR(shape.centre_x, width * 0.5, 1.0) << width << " x " << height;
        EXPECT_NEAR(shape.centre_y, height * 0.5, 1.0) << width << " x " << height;
        EXPECT_EQ(picture.at(0, 0), kBackground);
    }
}

// The renderer may be handed a device while it has one; the new one draws, whether it
// replaces a headless device or another headless device is made and dropped meanwhile.
TEST(HeadlessDevice, ANewDeviceDrawsAfterTheOldOneIsGone) {
    Harness h;
    add_shape("Cube", primitives::cube(), material("Unlit/Color", Color::white()), {0, 0, 4});
    Camera& camera = add_camera({0, 0, 0}, 32, 32);
    auto centre = [&] {
        camera.render();
        return read_picture(camera.target_texture.get()).at(16, 16);
    };
    EXPECT_EQ(centre(), Color32(255, 255, 255));
    RenderSystem::get().use_device(make_headless_device(64, 64));
    EXPECT_EQ(Screen::width(), 64);
    EXPECT_EQ(centre(), Color32(255, 255, 255)) << "after a replacement";
    make_headless_device(8, 8).reset();
    EXPECT_EQ(centre(), Color32(255, 255, 255)) << "after another device came and went";
}

TEST(NullDevice, DrawsNothingAndReadsTransparentBlack) {
    Harness h;
    RenderSystem& renderer = RenderSystem::get();
    renderer.use_device(make_null_device(64, 32));
    EXPECT_FALSE(renderer.device().draws());
    EXPECT_EQ(Screen::width(), 64);
    EXPECT_EQ(Screen::height(), 32);

    add_shape("Cube", primitives::cube(), material("Standard", Color::white()), {0, 0, 4});
    Camera& to_target = add_camera({0, 0, 0}, 16, 8);
    Camera& to_screen = add_camera({0, 0, 0}, 1, 1);
    to_screen.target_texture = nullptr;
    h.step(3);
    to_target.render();
    EXPECT_TRUE(h.errors().empty());
    EXPECT_EQ(renderer.frames_rendered(), 3u);

    for (RenderTarget* source :
         {to_target.target_texture.get(), static_cast<RenderTarget*>(nullptr)}) {
        auto picture = read_picture(source);
        int coloured = 0;
        for (Color32 p : picture.pixels)
            coloured += p != Color32(0, 0, 0, 0);
        EXPECT_EQ(coloured, 0);
    }
    Screen::set_size(8, 4);
    EXPECT_EQ(Screen::width(), 8);
}

// A mesh asset outlives the runtime that first drew it; the next runtime's device draws it
// anew, and dropping it once no device is left is harmless.
TEST(HeadlessDevice, AMeshDrawnByAnEarlierDeviceIsDrawnAgainByTheNext) {
    auto asset = primitives::cube();
    auto texture = std::make_shared<Texture>(2, 2);
    texture->fill(Color32(0, 200, 100));
    auto textured = std::make_shared<Material>("Unlit/Texture");
    textured->set_main_texture(texture);
    for (int run = 0; run < 3; ++run) {
        Harness h;
        add_shape("Cube", asset, textured, {0, 0, 4});
        Camera& camera = add_camera({0, 0, 0}, 32, 32);
        camera.render();
        EXPECT_EQ(read_picture(camera.target_texture.get()).at(16, 16), Color32(0, 200, 100))
            << "run " << run;
    }
    asset.reset();
    texture.reset();
}

TEST(Window, AnOffscreenWindowGivesAGlEsDeviceThatClearsAndDraws) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<Window> window;
    try {
        window = Window::open(
            {.title = "test", .width = 64, .height = 48, .resizable = false, .vsync = false});
    } catch (const InvalidOperationError& e) {
        GTEST_SKIP() << "The offscreen video driver gives no GL ES window here: " << e.what();
    }
    EXPECT_EQ(window->width(), 64);
    EXPECT_EQ(window->height(), 48);
    EXPECT_THAT(window->description(), HasSubstr("offscreen"));

    Harness h;
    EXPECT_EQ(Screen::width(), 720) << "a headless device first, then the window's";
    RenderSystem::get().use_device(make_gles_device(std::move(window), 64, 48));
    GraphicsDevice& device = RenderSystem::get().device();
    EXPECT_THAT(device.description(), HasSubstr("OpenGL ES 3"));
    EXPECT_EQ(Screen::width(), 64);

    // A solid clear of the window reads back exactly.
    const Color32 fill(17, 130, 201, 255);
    Color clear = fill.to_color();
    device.bind_target(nullptr);
    device.clear(&clear, true);
    auto picture = read_picture(nullptr);
    int wrong = 0;
    for (Color32 p : picture.pixels)
        wrong += p != fill;
    EXPECT_EQ(wrong, 0);

    // A cube drawn into the window lands in its middle; then a frame shows it.
    add_shape("Cube", primitives::cube(), material("Unlit/Color", Color::white()), {0, 0, 4});
    Camera& camera = add_camera({0, 0, 0}, 1, 1);
    camera.target_texture = nullptr;
    camera.render();
    auto shape = silhouette(read_picture(nullptr), kBackground);
    EXPECT_NEAR(shape.centre_x, 32, 1.0);
    EXPECT_NEAR(shape.centre_y, 24, 1.0);
    h.step();
    EXPECT_TRUE(h.errors().empty());
}

}  // namespace
}  // namespace engine
