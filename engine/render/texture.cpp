#include "engine/render/texture.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/errors.h"

namespace engine {

namespace {

// The largest side the graphics devices we run on take.
constexpr png_uint_32 kMaxPngSide = 16384;
// Deflate spends at least two bits on a copy of 258 bytes, its longest, so one byte of it
// inflates to at most 1032.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
// What decoding may cost whatever the file holds: the pixels of a 4096 x 4096 image, as the
// texture keeps them (four bytes each). Past it, the pixels at that depth must be backed by
// image data too: a 1-bit image packs 32 pixels in a byte of the file before deflate's 1032
// and would otherwise cost 32 times what its packed size says.
constexpr std::uint64_t kExpandedBytesAllowedAnyway = std::uint64_t{4096} * 4096 * 4;

std::uint32_t big_endian_32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// The compressed image data (the IDAT chunks) the file really holds, whatever lengths its
// chunks claim past its end.
std::uint64_t image_data_bytes(std::span<const std::uint8_t> bytes) {
    std::uint64_t total = 0;
    std::uint64_t at = 8;  // past the signature
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        std::uint64_t present =
            std::min<std::uint64_t>(big_endian_32(chunk), bytes.size() - at - 8);
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0) total += present;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;
        at += 8 + present + 4;  // length and type, data, checksum
    }
    return total;
}

// The bytes the pixels take at the file's own depth (1-bit grey packs eight to a byte): the
// least the image data must inflate to, interlaced or not. The header, which libpng has
// checked by now, is the first chunk.
std::uint64_t packed_pixel_bytes(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* header = bytes.data() + 16;
    std::uint64_t width = big_endian_32(header);
    std::uint64_t height = big_endian_32(header + 4);
    std::uint64_t bit_depth = header[8];
    std::uint8_t colour_type = header[9];
    std::uint64_t channels = colour_type == PNG_COLOR_TYPE_RGB          ? 3
                             : colour_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                             : colour_type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                                                                        : 1;  // grey, palette
    return (width * height * channels * bit_depth + 7) / 8;
}

}  // namespace

Texture::Texture(int width, int height, bool mipmaps)
    : width_(width), height_(height), mipmaps_(mipmaps) {
    if (width < 1 || height < 1)
        throw ArgumentError("A texture is at least one pixel wide and high.", "width");
    // Both sides are widened before multiplying, so a large size cannot overflow int on the way.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                   Color32(0, 0, 0, 0));
}

void Texture::require_pixels() const {
    if (pixels_released_)
        throw InvalidOperationError("The texture's pixels were let go once the device had them.");
}

void Texture::uploaded() const {
    if (!release_once_uploaded_) return;
    std::vector<Color32>().swap(pixels_);
    pixels_released_ = true;
}

std::size_t Texture::index(int x, int y) const {
    require_pixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw IndexError("The pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                         ") lies outside the texture.");
    }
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
    require_pixels();
    ++version_;
    return pixels_;
}

void Texture::set_pixels(std::vector<Color32> pixels) {
    require_pixels();
    if (pixels.size() != pixels_.size())
        throw ArgumentError("The pixels do not fill the texture.", "pixels");
    pixels_ = std::move(pixels);
    ++version_;
}

void Texture::fill(Color32 color) {
    require_pixels();
    std::fill(pixels_.begin(), pixels_.end(), color);
    ++version_;
}

std::vector<std::uint8_t> Texture::encode_to_png() const {
    static_assert(sizeof(Color32) == 4, "pixels are packed RGBA bytes");
    require_pixels();
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    // A negative row stride writes the bottom row last: the file's top row is our last one.
    const auto* bottom_up = reinterpret_cast<const png_byte*>(pixels_.data());
    png_int_32 stride = -static_cast<png_int_32>(width_ * 4);
    // Compressed once into a buffer as large as the worst case; only where that bound
    // overflows (32-bit targets, huge images) does libpng ask for more, and it is done again.
    std::vector<std::uint8_t> bytes(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = bytes.size();
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bottom_up, stride, nullptr)) {
        if (size <= bytes.size())
            throw InvalidOperationError(std::string("The image could not be encoded: ") + image.message);
        bytes.resize(size);
        if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bottom_up, stride, nullptr))
            throw InvalidOperationError(std::string("The image could not be encoded: ") + image.message);
    }
    bytes.resize(size);
    bytes.shrink_to_fit();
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
        png_image_free(&image);
        throw FormatError("The PNG image is " + std::to_string(image.width) + " x " +
                          std::to_string(image.height) + " pixels, more than a texture holds.");
    }
    // Nor may a header claim more pixels than the file's image data can inflate to.
    std::uint64_t compressed = image_data_bytes(bytes);
    const std::uint64_t expanded = std::uint64_t{image.width} * image.height * 4;
    if (packed_pixel_bytes(bytes) > compressed * kMaxDeflateRatio ||
        (expanded > kExpandedBytesAllowedAnyway && expanded > compressed * kMaxDeflateRatio)) {
        png_image_free(&image);
        throw FormatError("The PNG image claims " + std::to_string(image.width) + " x " +
                          std::to_string(image.height) + " pixels, more than its " +
                          std::to_string(compressed) + " bytes of image data hold.");
    }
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
    if (!png_image_finish_read(&image, nullptr, texture->pixels_.data(), stride, nullptr)) {
        png_image_free(&image);
        throw FormatError(std::string("The PNG image could not be read: ") + image.message);
    }
    return texture;
}

}  // namespace engine
