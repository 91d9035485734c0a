// Textures: pixels and their bounds, PNG files both ways (checked against libpng's own reading
// and writing, top row first), reading render targets of any size back, and a texture drawn
// the right way up.

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/errors.h"
#include "engine/math/mathf.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/testing/allocation_watch.h"
#include "engine/testing/harness.h"
#include "render_test_support.h"
#include "tests/fuzz/png_files.h"

namespace engine {
namespace {

using render_testing::add_camera;
using render_testing::add_shape;
using render_testing::kBackground;
using render_testing::material;
using render_testing::read_picture;
using render_testing::silhouette;
using testing::Harness;

// Every pixel its own: x, y and a varying alpha in the channels.
Texture numbered(int width, int height) {
    Texture texture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture.set_pixel(
                x, y,
                Color32(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                        static_cast<std::uint8_t>(x + y),
                        static_cast<std::uint8_t>(255 - 3 * (x + y))));
    return texture;
}

// libpng's reading of PNG bytes as RGBA rows, top row first.
std::vector<Color32> png_rows_top_first(const std::vector<std::uint8_t>& bytes, int& width,
                                        int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    image.format = PNG_FORMAT_RGBA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<Color32> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr));
    return rows;
}

TEST(Texture, PixelsOutsideTheImageRaiseIndexError) {
    Texture texture(5, 3);
    EXPECT_EQ(texture.get_pixel(4, 2), Color32(0, 0, 0, 0)) << "starts transparent black";
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {5, 0}, {0, 3}, {5, 3}, {-1, -1}};
    for (auto [x, y] : outside) {
        EXPECT_THROW((void)texture.get_pixel(x, y), IndexError) << x << ", " << y;
        EXPECT_THROW(texture.set_pixel(x, y, Color32()), IndexError) << x << ", " << y;
    }
    std::uint64_t version = texture.version();
    texture.set_pixel(4, 2, Color32(1, 2, 3, 4));
    EXPECT_EQ(texture.get_pixel(4, 2), Color32(1, 2, 3, 4));
    EXPECT_EQ(texture.pixels()[2 * 5 + 4], Color32(1, 2, 3, 4)) << "row 2 is the top row";
    EXPECT_GT(texture.version(), version);

    EXPECT_THROW(Texture(0, 4), ArgumentError);
    EXPECT_THROW(Texture(4, -1), ArgumentError);
    EXPECT_THROW(texture.set_pixels(std::vector<Color32>(14)), ArgumentError);
}

TEST(Texture, APngRoundTripKeepsEveryPixel) {
    for (auto [width, height] : {std::pair{1, 1}, std::pair{5, 3}, std::pair{37, 23}}) {
        Texture original = numbered(width, height);
        auto decoded = Texture::decode_png(original.encode_to_png());
        ASSERT_EQ(decoded->width(), width);
        ASSERT_EQ(decoded->height(), height);
        EXPECT_EQ(decoded->pixels(), original.pixels()) << width << " x " << height;
    }
}

TEST(Texture, ThePngsTopRowIsTheTexturesLastRow) {
    Texture original = numbered(4, 3);
    int width = 0, height = 0;
    std::vector<Color32> rows = png_rows_top_first(original.encode_to_png(), width, height);
    ASSERT_EQ(width, 4);
    ASSERT_EQ(height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(rows[static_cast<std::size_t>(y * 4 + x)], original.get_pixel(x, 2 - y))
                << x << ", " << y;

    // And reading: a grey PNG whose top row is white and bottom row black.
    std::vector<std::uint8_t> grey = {255, 255, 128, 128, 0, 0};
    auto decoded = Texture::decode_png(png_files::encode(2, 3, PNG_FORMAT_GRAY, grey.data()));
    EXPECT_EQ(decoded->get_pixel(1, 2), Color32(255, 255, 255, 255));
    EXPECT_EQ(decoded->get_pixel(0, 1), Color32(128, 128, 128, 255));
    EXPECT_EQ(decoded->get_pixel(0, 0), Color32(0, 0, 0, 255));
}

// A 2 x 2 PNG whose header, checksum and all, claims width x height.
std::vector<std::uint8_t> png_claiming(std::uint32_t width, std::uint32_t height) {
    return png_files::claiming(numbered(2, 2).encode_to_png(), width, height);
}

TEST(Texture, DecodingBytesThatAreNoPngRaisesFormatError) {
    std::vector<std::uint8_t> good = numbered(8, 8).encode_to_png();
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<std::uint8_t> bad_data = good;
    for (std::size_t i = 60; i < bad_data.size() - 12; ++i)
        bad_data[i] ^= 0x5A;
    const std::string junk = "certainly not an image";
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        std::vector<std::uint8_t>(junk.begin(), junk.end()),
        std::vector<std::uint8_t>(good.begin(), good.begin() + 8),  // the signature alone
        truncated,
        bad_data,
        png_claiming(3, 2),  // too little image data
        // More than any texture holds is refused before a pixel is made.
        png_claiming(100000, 100000),
        png_claiming(40000, 1),
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_THROW(Texture::decode_png(cases[i]), FormatError) << "case " << i;
    EXPECT_EQ(Texture::decode_png(png_claiming(2, 2))->width(), 2) << "a true header decodes";
}

// The pixels a PNG's image data can inflate to are bounded by its size, deflate packing at
// most 1032 bytes into one; a header claiming more is refused before a pixel is made.
TEST(Texture, AHeaderClaimingMorePixelsThanTheDataHoldsIsRefusedAtOnce) {
    std::vector<std::uint8_t> honest = png_files::single_colour(1024, 1024);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string claim;
    };
    const Case cases[] = {
        {"one pixel's 70 bytes", png_files::tiny_claiming(16384, 16384), "16384 x 16384"},
        {"one pixel's 70 bytes, a smaller claim", png_files::tiny_claiming(300, 200), "300 x 200"},
        {"a 1-bit image of 4096 x 4096 claiming four times the side",
         png_files::claiming(png_files::zeros(4096, 4096, 1, PNG_COLOR_TYPE_GRAY), 16384, 16384),
         "16384 x 16384"},
        // Its data holds every packed pixel (33 KB of deflate for 32 MB), but the texture would
        // take 1 GiB.
        {"a true 1-bit image of 16384 x 16384", png_files::zeros(16384, 16384, 1, PNG_COLOR_TYPE_GRAY),
         "16384 x 16384"},
        {"a tenth of a 1024 x 1024 image",
         {honest.begin(), honest.begin() + honest.size() / 10},
         "1024 x 1024"},
    };
    for (const Case& c : cases) {
        std::string message;
        std::size_t largest = engine::testing::largest_allocation_during([&] {
            try {
                Texture::decode_png(c.bytes);
            } catch (const FormatError& e) {
                message = e.what();
            }
        });
        EXPECT_EQ(message.substr(0, message.find(", more")),
                  "The PNG image claims " + c.claim + " pixels")
            << c.what << ": " << message;
        EXPECT_LT(largest, std::size_t{1} << 16)
            << c.what << ": memory for pixels that are not there";
    }
}

// Images of zeros compress about as far as deflate goes, so they test the bound's edge:
// every one decodes, interlaced or not, at every depth.
TEST(Texture, HighlyCompressedPngsDecode) {
    const Color32 black(0, 0, 0, 255), clear(0, 0, 0, 0), first_entry(10, 20, 30, 255);
    struct Case {
        std::vector<std::uint8_t> bytes;
        int width, height;
        Color32 colour;
    };
    const Case cases[] = {
        {png_files::single_colour(4096, 4096, 0x3366CCFFu), 4096, 4096,
         Color32(0x33, 0x66, 0xCC, 0xFF)},
        {png_files::zeros(4096, 4096, 1, PNG_COLOR_TYPE_GRAY), 4096, 4096, black},
        {png_files::zeros(4096, 4096, 1, PNG_COLOR_TYPE_GRAY, 1), 4096, 4096, black},
        {png_files::zeros(2048, 2048, 16, PNG_COLOR_TYPE_RGB_ALPHA, 1), 2048, 2048, clear},
        {png_files::zeros(16384, 16, 2, PNG_COLOR_TYPE_PALETTE), 16384, 16, first_entry},
        {png_files::zeros(1, 16384, 8, PNG_COLOR_TYPE_GRAY_ALPHA, 1), 1, 16384, clear},
        {png_files::zeros(3, 5, 16, PNG_COLOR_TYPE_RGB, 1), 3, 5, black},
    };
    for (const Case& c : cases) {
        std::shared_ptr<Texture> texture = Texture::decode_png(c.bytes);
        ASSERT_EQ(texture->width(), c.width);
        ASSERT_EQ(texture->height(), c.height);
        EXPECT_EQ(texture->get_pixel(0, 0), c.colour) << c.width << " x " << c.height;
        EXPECT_EQ(texture->get_pixel(c.width - 1, c.height - 1), c.colour)
            << c.width << " x " << c.height;
    }
}

// Cleared to a colour with no byte in common with its neighbours, every pixel of the target
// reads back exactly that colour, whatever the width and height.
TEST(RenderTarget, TargetsOfAnySizeReadBackPixelExact) {
    Harness h;
    Camera& camera = add_camera({0, 0, 0}, 1, 1);
    const Color32 fill(17, 130, 201, 77);
    camera.background_color = fill.to_color();
    camera.culling_mask = 0;
    for (auto [width, height] : {std::pair{100, 50}, std::pair{37, 23}, std::pair{1, 1},
                                 std::pair{3, 1}, std::pair{1, 7}, std::pair{257, 129}}) {
        camera.target_texture = std::make_shared<RenderTarget>(width, height);
        camera.render();
        auto picture = read_picture(camera.target_texture.get());
        int wrong = 0;
        for (Color32 p : picture.pixels)
            wrong += p != fill;
        EXPECT_EQ(wrong, 0) << width << " x " << height;
    }
}

// A cube in the middle of the view lands in the middle of every target, rendered one after
// the other: each draw covers its own target's whole size.
TEST(RenderTarget, EachTargetIsDrawnOverItsWholeSize) {
    Harness h;
    add_shape("Cube", primitives::cube(), material("Unlit/Color", Color::white()), {0, 0, 6});
    Camera& camera = add_camera({0, 0, 0}, 1, 1);
    for (auto [width, height] :
         {std::pair{300, 200}, std::pair{37, 23}, std::pair{300, 200}, std::pair{23, 37}}) {
        camera.target_texture = std::make_shared<RenderTarget>(width, height);
        camera.render();
        auto shape = silhouette(read_picture(camera.target_texture.get()), kBackground);
        EXPECT_NEAR(shape.centre_x, width * 0.5, 1.0) << width << " x " << height;
        EXPECT_NEAR(shape.centre_y, height * 0.5, 1.0) << width << " x " << height;
        // The face at 5.5 m, 1 m high, fills height / (2 * 5.5 * tan 30) pixels.
        EXPECT_NEAR(shape.height(), height / (11 * std::tan(mathf::pi / 6)), 1.5);
    }
}

TEST(RenderTarget, ReadPixelsCopiesARectangleAndRefusesOnesThatDoNotFit) {
    Harness h;
    Camera& camera = add_camera({0, 0, 0}, 37, 23);
    camera.background_color = Color::red();
    camera.render();
    RenderTarget::set_active(camera.target_texture.get());
    Texture texture(10, 10);
    texture.read_pixels(30, 20, 7, 3, 2, 6);
    EXPECT_EQ(texture.get_pixel(2, 6), Color32(255, 0, 0));
    EXPECT_EQ(texture.get_pixel(8, 8), Color32(255, 0, 0));
    EXPECT_EQ(texture.get_pixel(9, 8), Color32(0, 0, 0, 0));
    EXPECT_EQ(texture.get_pixel(8, 9), Color32(0, 0, 0, 0));
    EXPECT_EQ(texture.get_pixel(1, 6), Color32(0, 0, 0, 0));

    EXPECT_THROW(texture.read_pixels(31, 0, 7, 3, 0, 0), IndexError) << "past the target";
    EXPECT_THROW(texture.read_pixels(-1, 0, 2, 2, 0, 0), IndexError);
    EXPECT_THROW(texture.read_pixels(0, 0, 4, 4, 7, 0), IndexError) << "past the texture";
    EXPECT_THROW(texture.read_pixels(0, 0, 0, 4, 0, 0), IndexError);
    RenderTarget::set_active(nullptr);

    EXPECT_THROW(RenderTarget(0, 5), ArgumentError);
    EXPECT_THROW(RenderTarget(5, 5, 8), ArgumentError);
}

// A texture of four coloured quarters on the cube's face to the camera: the quarter in the
// texture's first rows and columns shows at the bottom left, as row 0 is the bottom.
TEST(Texture, ADrawnTextureIsTheRightWayUp) {
    Harness h;
    auto texture = std::make_shared<Texture>(4, 4);
    texture->filter = FilterMode::Point;
    const Color32 bottom_left(255, 0, 0), bottom_right(0, 255, 0), top_left(0, 0, 255),
        top_right(255, 255, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texture->set_pixel(
                x, y,
                y < 2 ? (x < 2 ? bottom_left : bottom_right) : (x < 2 ? top_left : top_right));
    auto unlit = material("Unlit/Texture", Color::white());
    unlit->set_main_texture(texture);
    add_shape("Cube", primitives::cube(2), unlit, {0, 0, 4});
    Camera& camera = add_camera({0, 0, 0}, 64, 64);
    camera.render();

    auto picture = read_picture(camera.target_texture.get());
    auto at = [&](float x, float y) {  // a point on the face, in metres from its centre
        Vector3 s = camera.world_to_screen_point({x, y, 3});
        return picture.at(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_EQ(at(-0.5f, -0.5f), bottom_left);
    EXPECT_EQ(at(0.5f, -0.5f), bottom_right);
    EXPECT_EQ(at(-0.5f, 0.5f), top_left);
    EXPECT_EQ(at(0.5f, 0.5f), top_right);

    // A change to the texture shows in the next picture.
    texture->fill(Color32(255, 255, 255));
    camera.render();
    EXPECT_EQ(read_picture(camera.target_texture.get()).at(32, 32), Color32(255, 255, 255));
}

// Two texels, red and blue, across a face: bilinear filtering blends them in the middle,
// point filtering does not. A filter or wrap changed after the first draw applies to the next.
TEST(Texture, AChangedFilterAppliesToTheNextDraw) {
    Harness h;
    auto texture = std::make_shared<Texture>(2, 1);
    texture->set_pixel(0, 0, Color32(255, 0, 0));
    texture->set_pixel(1, 0, Color32(0, 0, 255));
    texture->wrap = WrapMode::Clamp;
    auto unlit = material("Unlit/Texture", Color::white());
    unlit->set_main_texture(texture);
    add_shape("Cube", primitives::cube(2), unlit, {0, 0, 4});
    Camera& camera = add_camera({0, 0, 0}, 64, 64);
    auto blended_pixels = [&] {
        camera.render();
        int blended = 0;
        for (Color32 p : read_picture(camera.target_texture.get()).pixels)
            blended += p != kBackground && p != Color32(255, 0, 0) && p != Color32(0, 0, 255);
        return blended;
    };
    for (FilterMode filter : {FilterMode::Bilinear, FilterMode::Point, FilterMode::Bilinear}) {
        texture->filter = filter;
        EXPECT_EQ(blended_pixels() > 0, filter == FilterMode::Bilinear)
            << (filter == FilterMode::Point ? "point" : "bilinear");
    }
}

// An image only the device needs draws as any other, and once drawn the device holds its
// only copy: the pixels are gone, and reading or changing them is refused, not undefined.
TEST(Texture, ADeviceOnlyTextureDrawsAndThenHoldsNoPixels) {
    Harness h;
    auto texture = std::make_shared<Texture>(2, 2);
    texture->fill(Color32(200, 30, 90));
    texture->release_pixels_once_uploaded();
    EXPECT_FALSE(texture->pixels_released());
    EXPECT_EQ(texture->get_pixel(1, 1), Color32(200, 30, 90));  // kept until a device has it
    auto unlit = material("Unlit/Texture", Color::white());
    unlit->set_main_texture(texture);
    add_shape("Cube", primitives::cube(2), unlit, {0, 0, 4});
    Camera& camera = add_camera({0, 0, 0}, 64, 64);
    for (int frame = 0; frame < 2; ++frame) {
        camera.render();
        EXPECT_EQ(read_picture(camera.target_texture.get()).at(32, 32), Color32(200, 30, 90)) << frame;
    }
    EXPECT_TRUE(texture->pixels_released());
    EXPECT_TRUE(texture->pixels().empty());
    EXPECT_THROW(texture->get_pixel(0, 0), InvalidOperationError);
    EXPECT_THROW(texture->set_pixel(0, 0, Color32(0, 0, 0)), InvalidOperationError);
    EXPECT_THROW(texture->fill(Color32(0, 0, 0)), InvalidOperationError);
    EXPECT_THROW(texture->encode_to_png(), InvalidOperationError);
}

}  // namespace
}  // namespace engine
