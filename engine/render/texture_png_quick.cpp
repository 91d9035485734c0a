// Texture::encode_to_png_quickly: PNG bytes for the files written while a frame waits (a
// painted 1024 x 512 texture is two megabytes of pixels). Each row is filtered by its left
// neighbour and the result only Huffman-coded: a painted surface's fine grain leaves little
// for a longer search to find.

#include <png.h>
#include <zlib.h>

#include <string>

#include "engine/core/errors.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void flush(png_structp) {}
void ignore(png_structp, png_const_charp) {}

bool opaque(const Texture& texture) {
    for (const Color32& c : texture.pixels())
        if (c.a != 255) return false;
    return true;
}

// libpng leaves by longjmp on an error; nothing between here and it has a destructor to run.
bool encode(png_structp png, png_infop info, const Texture& texture, bool rgb, std::vector<std::uint8_t>& out) {
    if (setjmp(png_jmpbuf(png))) return false;
    const auto w = static_cast<png_uint_32>(texture.width()), h = static_cast<png_uint_32>(texture.height());
    png_set_write_fn(png, &out, append, flush);
    png_set_IHDR(png, info, w, h, 8, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_strategy(png, Z_HUFFMAN_ONLY);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    if (rgb) png_set_filler(png, 0, PNG_FILLER_AFTER);  // the rows keep their alpha byte; the file does not
    // Our rows go bottom up; the file's top row is our last.
    const auto* pixels = reinterpret_cast<const png_byte*>(texture.pixels().data());
    for (png_uint_32 row = h; row-- > 0;) png_write_row(png, pixels + std::size_t{row} * w * 4);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<std::uint8_t> Texture::encode_to_png_quickly() const {
    require_pixels();
    const Texture& texture = *this;
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 2);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignore);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // An opaque texture (a painted surface, a picture on white) needs no alpha: a quarter less to code.
    const bool done = info != nullptr && encode(png, info, texture, opaque(texture), out);
    png_destroy_write_struct(&png, &info);
    if (!done) throw InvalidOperationError("The image could not be encoded");
    return out;
}

}  // namespace engine
