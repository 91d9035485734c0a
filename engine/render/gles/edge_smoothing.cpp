#include "engine/render/gles/edge_smoothing.h"

#include "engine/render/gles/programs.h"
#include "engine/render/gles/shader_sources.h"

namespace engine::gles {

void EdgeSmoothing::build() {
    program_ = link_program(kPictureVertex, kSmoothEdgesFragment, "");
    picture_ = glGetUniformLocation(program_, "u_picture");
    texel_ = glGetUniformLocation(program_, "u_texel");
    origin_ = glGetUniformLocation(program_, "u_origin");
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

void EdgeSmoothing::apply(GLuint framebuffer, int x, int y, int width, int height) {
    if (width < 1 || height < 1) return;
    glBindTexture(GL_TEXTURE_2D, copy_);
    if (width != copy_width_ || height != copy_height_) {
        // Exactly the rectangle's size: clamped at its border, the pass sees no edge there.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, copy_fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy_, 0);
        copy_width_ = width;
        copy_height_ = height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy_fbo_);
    glBlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);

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
    glUniform2f(texel_, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glUniform2f(origin_, static_cast<float>(x), static_cast<float>(y));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::gles
