#pragma once

// Texture: an RGBA image with 8 bits per channel, kept on the CPU and copied to the device
// when drawn. Row 0 is the bottom row, as screen points count from the bottom left.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/gpu_cache.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
public:
    // Transparent black. ArgumentError for a size below 1.
    Texture(int width, int height, bool mipmaps = false);

    int width() const { return width_; }
    int height() const { return height_; }
    bool has_mipmaps() const { return mipmaps_; }
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Repeat;

    // x to the right, y up from the bottom row; IndexError outside the image.
    Color32 get_pixel(int x, int y) const;
    void set_pixel(int x, int y, Color32 color);
    // Bottom row first; empty once the pixels have gone to the device (see below).
    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& edit_pixels();
    void set_pixels(std::vector<Color32> pixels);
    void fill(Color32 color);

    // Copies the rectangle (x, y, w, h) of the active render target (the screen when none
    // is active) to (dest_x, dest_y) of this texture. IndexError when either rectangle
    // does not fit.
    void read_pixels(int x, int y, int w, int h, int dest_x, int dest_y);

    // PNG bytes, top row first as the format wants.
    std::vector<std::uint8_t> encode_to_png() const;
    // The same image as PNG bytes about ten times sooner and a quarter larger: rows filtered
    // by their left neighbour, Huffman-coding only, RGB where every pixel is opaque (it reads
    // back the same either way); InvalidOperationError if libpng fails.
    std::vector<std::uint8_t> encode_to_png_quickly() const;
    // A texture from PNG bytes (any PNG colour type, converted to RGBA 8 bits);
    // FormatError for bytes that are not a PNG image, one over 16384 pixels a side, or one
    // whose header claims more pixels than its image data can inflate to, or, past 4096 x 4096,
    // whose pixels as the texture keeps them (RGBA, 8 bits) outgrow what its data can inflate
    // to (refused before a pixel is made).
    static std::shared_ptr<Texture> decode_png(std::span<const std::uint8_t> bytes);

    // For an image only a graphics device needs, drawn as made and never read or changed
    // again: the device that takes its pixels keeps the only copy. Reading or changing them
    // afterwards, or handing the image to another device, is an InvalidOperationError.
    void release_pixels_once_uploaded() { release_once_uploaded_ = true; }
    bool pixels_released() const { return pixels_released_; }
    // Called by a device once it holds the pixels.
    void uploaded() const;

    std::uint64_t version() const { return version_; }
    GpuCache& gpu_cache() const { return gpu_; }

private:
    std::size_t index(int x, int y) const;
    void require_pixels() const;

    int width_;
    int height_;
    bool mipmaps_;
    // Mutable so that a device handed a const image may let its pixels go.
    mutable std::vector<Color32> pixels_;
    bool release_once_uploaded_ = false;
    mutable bool pixels_released_ = false;
    std::uint64_t version_ = 1;
    mutable GpuCache gpu_;
};

}  // namespace engine
