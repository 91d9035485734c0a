#pragma once

// Anti-aliased edges by a pass over a finished rectangle of the picture: on the software
// renderer a small fraction of a frame, where 4x multisampling costs it many frames.

#include "engine/render/gles/gl.h"

namespace engine::gles {

class EdgeSmoothing {
public:
    void build();
    void release();
    // Smooths the rectangle (pixels from the bottom left) of `framebuffer`, in place. Leaves
    // blending, depth and culling off, and `framebuffer` bound with the viewport on the
    // rectangle.
    void apply(GLuint framebuffer, int framebuffer_width, int framebuffer_height, int x, int y,
               int width, int height);

private:
    GLuint program_ = 0, vao_ = 0;
    GLint picture_ = -1, texel_ = -1;
    // The picture's copy around the rectangle, which the pass reads while it writes the
    // original.
    GLuint copy_fbo_ = 0, copy_ = 0;
    int copy_width_ = 0, copy_height_ = 0;
};

}  // namespace engine::gles
