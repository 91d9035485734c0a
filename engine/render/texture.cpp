/*
 * Keeps an image's pixels in CPU memory, bottom row first, and moves them between callers, the
 * device's render target and PNG bytes. Pixel coordinates go through index(), which checks them
 * and turns them into a place in pixels_. The methods that change an existing texture raise
 * version_, while decode_png fills a new one whose version stays at 1. PNG stores its top row
 * first, so encoding and decoding both flip the rows with a negative stride.
 */
#include "engine/render/texture.h"

#include <png.h>

#include <cstring>
#include <string>

#include "engine/core/errors.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"

namespace engine {

namespace {
// The largest side the graphics devices we run on take.
constexpr png_uint_32 kMaxPngSide = 16384;
}  // namespace

Texture::Texture(int width, int height, bool mipmaps)
    : width_(width), height_(height), mipmaps_(mipmaps) {
    if (width < 1 || height < 1)
        throw ArgumentError("A texture is at least one pixel wide and high.", "width");
    // Both sides are widened before multiplying, so a large size cannot overflow int on the way.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                   Color32(0, 0, 0, 0));
}

std::size_t Texture::index(int x, int y) const {
    // Each axis is checked on its own: in a texture 4 wide, (4, 0) would otherwise land silently
    // on pixel (0, 1).
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw IndexError("The pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                         ") lies outside the texture.");
    }
    // Rows lie one after another from the bottom: with a width of 4, (1, 2) is 2 * 4 + 1 = 9.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
}

Color32 Texture::get_pixel(int x, int y) const { return pixels_[index(x, y)]; }

void Texture::set_pixel(int x, int y, Color32 color) {
    // index() throws before anything is written, so a bad coordinate leaves pixels and version as
    // they were.
    pixels_[index(x, y)] = color;
    ++version_;
}

std::vector<Color32>& Texture::edit_pixels() {
    // The version rises when the reference is handed out, not when it is written through, so call
    // this again for each later batch of edits. The vector must keep its size, since index()
    // trusts width_ and height_.
    ++version_;
    return pixels_;
}

void Texture::set_pixels(std::vector<Color32> pixels) {
    // Only the count is compared: 16 pixels fit a 4 x 4 texture however the caller arranged them,
    // so the rows must already be width_ long.
    if (pixels.size() != pixels_.size())
        throw ArgumentError("The pixels do not fill the texture.", "pixels");
    pixels_ = std::move(pixels);
    ++version_;
}

void Texture::fill(Color32 color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
    ++version_;
}

void Texture::read_pixels(int x, int y, int w, int h, int dest_x, int dest_y) {
    if (w < 1 || h < 1 || dest_x < 0 || dest_y < 0 || dest_x + w > width_ || dest_y + h > height_)
        throw IndexError("The rectangle to read does not fit the texture.");
    // Null stands for the screen, both for the bounds below and in the call to the device.
    RenderTarget* source = RenderTarget::active();
    GraphicsDevice& device = RenderSystem::get().device();
    int source_width = source != nullptr ? source->width() : device.screen_width();
    int source_height = source != nullptr ? source->height() : device.screen_height();
    if (x < 0 || y < 0 || x + w > source_width || y + h > source_height)
        throw IndexError("The rectangle to read lies outside the render target.");
    // The device fills a tightly packed block of w * h pixels, which is then copied row by row
    // because the texture's rows may be longer. With w = 2 and a texture 8 wide, row 1 starts at
    // block[2] but lands 8 pixels after row 0.
    std::vector<Color32> block(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    device.read_pixels(source, x, y, w, h, block.data());
    for (int row = 0; row < h; ++row) {
        std::memcpy(&pixels_[index(dest_x, dest_y + row)], &block[static_cast<std::size_t>(row) * static_cast<std::size_t>(w)],
                    static_cast<std::size_t>(w) * sizeof(Color32));
    }
    ++version_;
}

std::vector<std::uint8_t> Texture::encode_to_png() const {
    static_assert(sizeof(Color32) == 4, "pixels are packed RGBA bytes");
    png_image image;
    // libpng's simplified API wants the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    // A negative row stride writes the bottom row last: the file's top row is our last one.
    const auto* bottom_up = reinterpret_cast<const png_byte*>(pixels_.data());
    // The stride counts byte-sized channels, four to a pixel: a width of 3 gives -12. The pointer
    // still names the start of the buffer; libpng finds the last row itself.
    png_int_32 stride = -static_cast<png_int_32>(width_ * 4);
    png_alloc_size_t size = 0;
    // With no memory given, this call only works out the size; the second one does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bottom_up, stride, nullptr))
        throw InvalidOperationError(std::string("The image could not be encoded: ") + image.message);
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bottom_up, stride, nullptr))
        throw InvalidOperationError(std::string("The image could not be encoded: ") + image.message);
    // The second call leaves the number of bytes really written in size.
    bytes.resize(size);
    return bytes;
}

std::shared_ptr<Texture> Texture::decode_png(std::span<const std::uint8_t> bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw FormatError(std::string("The bytes are not a PNG image: ") + image.message);
    // The header alone says how big the image is; a damaged one must not make us allocate
    // gigabytes before the data turns out to be missing.
    if (image.width > kMaxPngSide || image.height > kMaxPngSide) {
        // Once the header has been read, the image owns libpng's read state, so leaving before the
        // read is finished must release it.
        png_image_free(&image);
        throw FormatError("The PNG image is " + std::to_string(image.width) + " x " +
                          std::to_string(image.height) + " pixels, more than a texture holds.");
    }
    // Set after the header is read, which stores the file's own format here; this asks libpng to
    // convert to RGBA bytes.
    image.format = PNG_FORMAT_RGBA;
    std::shared_ptr<Texture> texture;
    try {
        texture = std::make_shared<Texture>(static_cast<int>(image.width),
                                            static_cast<int>(image.height));
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    png_int_32 stride = -static_cast<png_int_32>(image.width * 4);
    // No background colour is needed as alpha is kept, and no colour map as the output is not
    // indexed.
    if (!png_image_finish_read(&image, nullptr, texture->pixels_.data(), stride, nullptr)) {
        png_image_free(&image);
        throw FormatError(std::string("The PNG image could not be read: ") + image.message);
    }
    return texture;
}

}  // namespace engine
