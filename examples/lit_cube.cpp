// Renders a lit, textured cube headless and writes it to a PNG: the renderer end to end, with
// no window and no GPU.
//
//   build/default/examples/lit_cube [out.png]

#include <cstdio>
#include <fstream>

#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

// A checkerboard in two clay colours, to show the texture coordinates.
std::shared_ptr<Texture> checkerboard() {
    auto texture = std::make_shared<Texture>(64, 64);
    // Integer division by 8 groups the pixels into squares of 8 by 8, and the parity of the two
    // square indices picks the colour. Pixel (0, 0) gives 0 and the light clay; pixel (8, 0) gives
    // 1 and the dark one.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            texture->set_pixel(x, y, ((x / 8 + y / 8) % 2) ? Color32(196, 120, 72, 255)
                                                           : Color32(240, 214, 170, 255));
    // Point filtering keeps the edges between the squares hard; blending neighbours would blur
    // them.
    texture->filter = FilterMode::Point;
    return texture;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "lit_cube.png";
    ManualClock clock;
    // The runtime is given the clock's address, so the clock is declared first and is destroyed
    // after it.
    Runtime runtime({&clock});

    auto& cube = SceneObject::create("Cube");
    cube.add_component<MeshFilter>().set_shared_mesh(primitives::cube());
    auto material = std::make_shared<Material>("Standard");
    material->set_main_texture(checkerboard());
    cube.add_component<MeshRenderer>().set_shared_material(material);
    cube.transform().set_rotation(Quaternion::euler(25, 35, 0));

    auto& sun = SceneObject::create("Sun");
    sun.add_component<Light>().intensity = 1.1f;
    sun.transform().set_rotation(Quaternion::euler(50, -30, 0));

    auto& eye = SceneObject::create("Camera");
    auto& camera = eye.add_component<Camera>();
    eye.transform().set_position({0, 0, -3});
    // The target has the same 640 by 480 size as the picture it is read into below.
    camera.target_texture = std::make_shared<RenderTarget>(640, 480);
    // No frame loop runs here, so the camera is told to render once the whole scene is in place.
    camera.render();

    Texture picture(640, 480);
    // read_pixels takes no source argument, so the camera's target is made the active one for the
    // read and unset afterwards.
    RenderTarget::set_active(camera.target_texture.get());
    picture.read_pixels(0, 0, 640, 480, 0, 0);
    RenderTarget::set_active(nullptr);
    std::vector<std::uint8_t> png = picture.encode_to_png();
    // Binary mode keeps the PNG bytes from newline translation. The temporary stream closes at the
    // end of this statement, before the path is printed.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                 static_cast<std::streamsize>(png.size()));
    std::printf("%s: %s\n", RenderSystem::get().device().description().c_str(), path);
    return 0;
}
