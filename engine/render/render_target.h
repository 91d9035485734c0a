#pragma once

// RenderTarget: an image a camera renders into instead of the screen, with a depth buffer.
// Pixel reads (Texture::read_pixels) come from the active one.

#include <cstdint>

#include "engine/render/gpu_cache.h"

namespace engine {

class RenderTarget {
public:
    // ArgumentError for a size below 1 or depth bits other than 0, 16 or 24.
    RenderTarget(int width, int height, int depth_bits = 24);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth_bits() const { return depth_bits_; }

    // The target pixel reads come from; null means the screen.
    static RenderTarget* active();
    static void set_active(RenderTarget* target);

    GpuCache& gpu_cache() const { return gpu_; }

private:
    int width_;
    int height_;
    int depth_bits_;
    mutable GpuCache gpu_;
};

}  // namespace engine
