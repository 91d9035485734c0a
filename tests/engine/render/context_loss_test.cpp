// A GL context taken away and given back empty, as a browser does a page's WebGL context: the
// device makes every GL object again and draws as before. Headless, the loss is played by
// deleting every GL object behind the device's back, then telling it the context came back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/headless_surface.h"
#include "engine/render/gles/gl.h"
#include "engine/render/gles/gles_device.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"
#include "render_test_support.h"

namespace engine {
namespace {

using render_testing::add_camera;
using render_testing::add_shape;
using render_testing::material;
using render_testing::read_picture;
using testing::Harness;

// The headless surface, as a surface whose context can be lost; the test counts its returns.
class LosableSurface final : public GlSurface {
public:
    LosableSurface(std::unique_ptr<GlSurface> inner, std::shared_ptr<unsigned> restorations)
        : inner_(std::move(inner)), restorations_(std::move(restorations)) {}
    void make_current() override { inner_->make_current(); }
    void swap() override { inner_->swap(); }
    bool offscreen() const override { return inner_->offscreen(); }
    int width() const override { return inner_->width(); }
    int height() const override { return inner_->height(); }
    std::string description() const override { return "losable " + inner_->description(); }
    bool context_can_be_lost() const override { return true; }
    unsigned context_restorations() const override { return *restorations_; }

private:
    std::unique_ptr<GlSurface> inner_;
    std::shared_ptr<unsigned> restorations_;
};

// What a lost context leaves: no buffer, texture, framebuffer, vertex array, shader or program.
void delete_every_gl_object() {
    for (GLuint name = 1; name < 4096; ++name) {
        if (glIsBuffer(name)) glDeleteBuffers(1, &name);
        if (glIsTexture(name)) glDeleteTextures(1, &name);
        if (glIsFramebuffer(name)) glDeleteFramebuffers(1, &name);
        if (glIsRenderbuffer(name)) glDeleteRenderbuffers(1, &name);
        if (glIsVertexArray(name)) glDeleteVertexArrays(1, &name);
        if (glIsProgram(name)) glDeleteProgram(name);
        if (glIsShader(name)) glDeleteShader(name);
    }
    while (glGetError() != GL_NO_ERROR) {
    }
}

TEST(ContextLoss, EverythingIsMadeAgainWhenTheContextComesBack) {
    Harness h;
    std::string error;
    std::unique_ptr<GlSurface> headless = make_headless_surface(error);
    ASSERT_TRUE(headless) << error;
    auto restorations = std::make_shared<unsigned>(0);
    RenderSystem::get().use_device(
        make_gles_device(std::make_unique<LosableSurface>(std::move(headless), restorations), 64, 64));

    // A lit mesh, an image only the device would keep, a render target and the screen.
    auto texture = std::make_shared<Texture>(2, 2);
    texture->fill(Color32(200, 30, 90));
    texture->release_pixels_once_uploaded();
    auto textured = material("Unlit/Texture", Color::white());
    textured->set_main_texture(texture);
    add_shape("Textured", primitives::cube(2), textured, {-1.2f, 0, 4});
    add_shape("Lit", primitives::sphere(), material("Standard", Color(0.2f, 0.6f, 0.9f)), {1.2f, 0, 4});
    Camera& to_target = add_camera({0, 0, 0}, 64, 64);
    Camera& to_screen = add_camera({0, 0, 0}, 1, 1);
    to_screen.target_texture = nullptr;

    auto pictures = [&] {
        h.step();
        to_target.render();
        return std::pair{read_picture(to_target.target_texture.get()), read_picture(nullptr)};
    };
    const auto [target_before, screen_before] = pictures();
    EXPECT_EQ(target_before.at(16, 32), Color32(200, 30, 90)) << "the texture is drawn";
    EXPECT_FALSE(texture->pixels_released()) << "a context that may be lost needs the pixels again";

    for (int loss = 1; loss <= 2; ++loss) {
        delete_every_gl_object();
        *restorations = static_cast<unsigned>(loss);
        const auto [target_after, screen_after] = pictures();
        EXPECT_EQ(target_after.pixels, target_before.pixels) << "the target's picture after loss " << loss;
        EXPECT_EQ(screen_after.pixels, screen_before.pixels) << "the screen's picture after loss " << loss;
    }
    EXPECT_TRUE(h.errors().empty());
}

}  // namespace
}  // namespace engine
