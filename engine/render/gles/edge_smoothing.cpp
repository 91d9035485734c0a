#include "engine/render/gles/edge_smoothing.h"

#include <algorithm>

#include "engine/render/gles/programs.h"
#include "engine/render/gles/shader_sources.h"

namespace engine::gles {

void EdgeSmoothing::build() {
    program_ = link_program(kPictureVertex, kSmoothEdgesFragment, "");
    picture_ = glGetUniformLocation(program_, "u_picture");
    texel_ = glGetUniformLocation(program_, "u_texel");
    glGenVertexArrays(1, &vao_);  // GL ES draws from a vertex array even with no attributes
    glGenFramebuffers(1, &copy_fbo_);
    glGenTextures(1, &copy_);
}

void EdgeSmoothing::release() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteFramebuffers(1, &copy_fbo_);
    glDeleteTextures(1, &copy_);
    program_ = vao_ = copy_fbo_ = copy_ = 0;
}

void EdgeSmoothing::apply(GLuint framebuffer, int framebuffer_width, int framebuffer_height, int x,
                          int y, int width, int height) {
    if (width < 1 || height < 1) return;
    glBindTexture(GL_TEXTURE_2D, copy_);
    if (framebuffer_width != copy_width_ || framebuffer_height != copy_height_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, framebuffer_width, framebuffer_height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, copy_fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy_, 0);
        copy_width_ = framebuffer_width;
        copy_height_ = framebuffer_height;
    }
    // The copy takes in what the pass reads around the rectangle too (a step's walk along
    // and its neighbour across), at the same place: a blit from a multisampled window
    // may not move what it copies.
    constexpr int kAround = 6;
    const int x0 = std::max(x - kAround, 0), y0 = std::max(y - kAround, 0);
    const int x1 = std::min(x + width + kAround, framebuffer_width);
    const int y1 = std::min(y + height + kAround, framebuffer_height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy_fbo_);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, width, height);
    // The triangle reaches past the viewport; renderers with a guard band would shade it all.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, copy_);
    glUniform1i(picture_, 0);
    glUniform2f(texel_, 1.0f / static_cast<float>(framebuffer_width),
                1.0f / static_cast<float>(framebuffer_height));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::gles
