/*
 * Builds and frees the framebuffer that serves as the screen: make drops the previous image,
 * allocates colour and depth storage of the new size and attaches both, and release deletes them.
 */
#include "engine/render/gles/screen_image.h"

#include "engine/core/errors.h"

namespace engine::gles {

void ScreenImage::make(int width, int height) {
    release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    // The new framebuffer is still bound when make returns.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw InvalidOperationError("The offscreen screen image is not complete.");
}

void ScreenImage::release() {
    // GL ignores the name 0, so releasing before the first make, or twice, does nothing.
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
}

}  // namespace engine::gles
