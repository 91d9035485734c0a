#pragma once

// The offscreen screen: headless, "the screen" is this colour and depth image.

#include "engine/render/gles/gl.h"

namespace engine::gles {

class ScreenImage {
public:
    ScreenImage() = default;
    ScreenImage(const ScreenImage&) = delete;
    ScreenImage& operator=(const ScreenImage&) = delete;

    // Makes the image for a screen of width x height.
    void make(int width, int height);
    // The device releases it while its context is current.
    void release();
    // Its context is gone: the names are dropped without a GL call.
    void forget() { fbo_ = color_ = depth_ = 0; }
    GLuint framebuffer() const { return fbo_; }

private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine::gles
