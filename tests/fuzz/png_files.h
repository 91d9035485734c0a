#pragma once

// PNG files made in memory with libpng: honest ones, and ones whose header claims far more
// pixels than the file holds. Shared by the texture tests and the PNG fuzzer's seeds.

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace png_files {

// The PNG of `pixels`, rows top first, in a simplified-API format (PNG_FORMAT_RGBA...).
inline std::vector<std::uint8_t> encode(std::uint32_t width, std::uint32_t height,
                                        png_uint_32 format, const void* pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr))
        throw std::runtime_error(image.message);
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr))
        throw std::runtime_error(image.message);
    bytes.resize(size);
    return bytes;
}

// Every chunk's checksum made right again after its bytes were changed; a chunk running
// past the end is left as it is.
inline void fix_checksums(std::vector<std::uint8_t>& bytes) {
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        std::uint32_t length = static_cast<std::uint32_t>(bytes[at]) << 24 |
                               static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
                               static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12) return;
        auto crc = static_cast<std::uint32_t>(crc32(0, bytes.data() + at + 4, length + 4));
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

// `png` with its header, checksum and all, claiming width x height.
inline std::vector<std::uint8_t> claiming(std::vector<std::uint8_t> png, std::uint32_t width,
                                          std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    fix_checksums(png);
    return png;
}

// A file of the given chunks: the signature, then each chunk's length, type, data and
// checksum.
inline std::vector<std::uint8_t> file(
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& chunks) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& [type, data] : chunks) {
        auto length = static_cast<std::uint32_t>(data.size());
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(length >> (24 - 8 * i)));
        bytes.insert(bytes.end(), type.begin(), type.end());
        bytes.insert(bytes.end(), data.begin(), data.end());
        bytes.insert(bytes.end(), 4, 0);
    }
    fix_checksums(bytes);
    return bytes;
}

inline std::vector<std::uint8_t> header(std::uint32_t width, std::uint32_t height,
                                        std::uint8_t bit_depth, std::uint8_t colour_type,
                                        std::uint8_t interlace = 0) {
    std::vector<std::uint8_t> data;
    for (std::uint32_t value : {width, height})
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<std::uint8_t>(value >> (24 - 8 * i)));
    data.insert(data.end(), {bit_depth, colour_type, 0, 0, interlace});
    return data;
}

// The zlib stream of `raw` at the strongest compression.
inline std::vector<std::uint8_t> deflate(const std::vector<std::uint8_t>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("deflate failed");
    out.resize(size);
    return out;
}

// An image of zeros (black, transparent where there is alpha, the first palette entry in a
// palette image) at the strongest compression: the most pixels a PNG's bytes can honestly
// stand for. Interlaced when `interlace` is 1.
inline std::vector<std::uint8_t> zeros(std::uint32_t width, std::uint32_t height,
                                       std::uint8_t bit_depth, std::uint8_t colour_type,
                                       std::uint8_t interlace = 0) {
    const std::uint64_t channels = colour_type == PNG_COLOR_TYPE_RGB          ? 3
                                   : colour_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                   : colour_type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                                                                              : 1;
    // Each row of each pass is a filter byte and its packed pixels.
    std::uint64_t raw = 0;
    for (int pass = 0; pass < (interlace ? 7 : 1); ++pass) {
        std::uint64_t rows = interlace ? PNG_PASS_ROWS(height, pass) : height;
        std::uint64_t cols = interlace ? PNG_PASS_COLS(width, pass) : width;
        if (rows > 0 && cols > 0) raw += rows * (1 + (cols * channels * bit_depth + 7) / 8);
    }
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> chunks = {
        {"IHDR", header(width, height, bit_depth, colour_type, interlace)}};
    if (colour_type == PNG_COLOR_TYPE_PALETTE) chunks.push_back({"PLTE", {10, 20, 30}});
    chunks.push_back({"IDAT", deflate(std::vector<std::uint8_t>(raw, 0))});
    chunks.push_back({"IEND", {}});
    return file(chunks);
}

// An 8-bit RGBA image of one colour, rows unfiltered, which deflate shrinks about a
// thousandfold.
inline std::vector<std::uint8_t> single_colour(std::uint32_t width, std::uint32_t height,
                                               std::uint32_t rgba = 0x3366CCFFu) {
    std::vector<std::uint8_t> row(1 + static_cast<std::size_t>(width) * 4);  // filter byte 0
    for (std::size_t i = 1; i < row.size(); ++i)
        row[i] = static_cast<std::uint8_t>(rgba >> (24 - 8 * ((i - 1) % 4)));
    std::vector<std::uint8_t> raw;
    raw.reserve(row.size() * height);
    for (std::uint32_t y = 0; y < height; ++y)
        raw.insert(raw.end(), row.begin(), row.end());
    return file({{"IHDR", header(width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA)},
                 {"IDAT", deflate(raw)},
                 {"IEND", {}}});
}

// One RGBA pixel in 70 bytes, in a file whose header claims width x height.
inline std::vector<std::uint8_t> tiny_claiming(std::uint32_t width, std::uint32_t height) {
    return file({{"IHDR", header(width, height, 8, 6)},
                 {"IDAT", deflate({0, 200, 100, 50, 255})},
                 {"IEND", {}}});
}

}  // namespace png_files
