#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_target.h"

namespace engine {

namespace {

constexpr int kDefaultScreenWidth = 720;  // a phone held upright
constexpr int kDefaultScreenHeight = 1280;

template <class T>
void erase_one(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

RenderSystem::RenderSystem(Runtime&) {}
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::get() { return Runtime::current().system<RenderSystem>(); }

GraphicsDevice& RenderSystem::device() {
    if (!device_) {
        device_ = make_headless_device(kDefaultScreenWidth, kDefaultScreenHeight);
        if (!device_) device_ = make_null_device(kDefaultScreenWidth, kDefaultScreenHeight);
    }
    return *device_;
}

void RenderSystem::use_device(std::unique_ptr<GraphicsDevice> device) { device_ = std::move(device); }

void RenderSystem::add(Camera& camera) { cameras_.push_back(&camera); }
void RenderSystem::remove(Camera& camera) { erase_one(cameras_, &camera); }
void RenderSystem::add(Light& light) { lights_.push_back(&light); }
void RenderSystem::remove(Light& light) { erase_one(lights_, &light); }
void RenderSystem::add(MeshRenderer& renderer) { renderers_.push_back(&renderer); }
void RenderSystem::remove(MeshRenderer& renderer) { erase_one(renderers_, &renderer); }
void RenderSystem::add(ScreenOverlay& overlay) { overlays_.push_back(&overlay); }
void RenderSystem::remove(ScreenOverlay& overlay) { erase_one(overlays_, &overlay); }

void RenderSystem::on_render() {
    if (!render_every_frame || (cameras_.empty() && overlays_.empty())) return;
    render_screen();
}

void RenderSystem::render_screen() {
    std::vector<Camera*> order = cameras_;
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    bool screen = false;
    for (Camera* camera : order) {
        render(*camera);
        screen = screen || !camera->target_texture;
    }
    if (!overlays_.empty()) {
        GraphicsDevice& gpu = device();
        gpu.bind_target(nullptr);
        if (!screen) {
            const Color black = Color::black();
            gpu.clear(&black, true);  // no camera drew the screen this frame
        }
        for (ScreenOverlay* overlay : std::vector<ScreenOverlay*>(overlays_)) overlay->draw_overlay(gpu);
        screen = true;
    }
    if (screen) device().present();
    ++frames_rendered_;
}

void RenderSystem::render(Camera& camera) {
    GraphicsDevice& gpu = device();
    gpu.bind_target(camera.target_texture.get());
    switch (camera.clear_flags) {
        case CameraClear::SolidColor:
            gpu.clear(&camera.background_color, true);
            break;
        case CameraClear::DepthOnly:
            gpu.clear(nullptr, true);
            break;
        case CameraClear::Nothing:
            break;
    }

    ViewSetup view;
    view.view = camera.world_to_camera_matrix();
    view.projection = camera.projection_matrix();
    view.camera_position = camera.transform().position();
    view.ambient = RenderSettings::ambient_light();
    const Light* brightest = nullptr;
    for (const Light* light : lights_)
        if (brightest == nullptr || light->intensity > brightest->intensity) brightest = light;
    if (brightest != nullptr) {
        view.to_light = -brightest->transform().forward();
        view.light_color = brightest->color * brightest->intensity;
        view.light_color.a = 1.0f;
    }
    gpu.set_view(view);

    // Opaque materials first from the nearest to the farthest, so that the depth test spares
    // the renderer from shading what nearer things hide; then blended ones from the farthest
    // to the nearest. A renderer's slots keep their order.
    std::vector<Draw>& opaque = opaque_;
    std::vector<Draw>& blended = blended_;
    opaque.clear();
    blended.clear();
    for (const MeshRenderer* renderer : renderers_) {
        const SceneObject& object = renderer->scene_object();
        if ((camera.culling_mask & Layers::bit(object.layer())) == 0) continue;
        const MeshFilter* filter = renderer->get_component<MeshFilter>();
        if (filter == nullptr || !filter->shared_mesh()) continue;
        const Mesh& mesh = *filter->shared_mesh();
        if (mesh.vertex_count() == 0) continue;
        const auto& materials = renderer->shared_materials();
        const float distance = (renderer->bounds().center - view.camera_position).sqr_magnitude();
        for (std::size_t slot = 0; slot < materials.size(); ++slot) {
            const Material* material = materials[slot].get();
            if (material == nullptr) continue;
            int sub_mesh = std::min(static_cast<int>(slot), mesh.sub_mesh_count() - 1);
            (material->shader().transparent ? blended : opaque)
                .push_back({distance, renderer, &mesh, sub_mesh, material});
        }
    }
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Draw& a, const Draw& b) { return a.distance > b.distance; });
    for (const std::vector<Draw>* draws : {&opaque, &blended})
        for (const Draw& d : *draws)
            gpu.draw(*d.mesh, d.sub_mesh, draw_state_for(*d.material),
                     d.renderer->transform().local_to_world());
}

int Screen::width() { return RenderSystem::get().device().screen_width(); }
int Screen::height() { return RenderSystem::get().device().screen_height(); }
void Screen::set_size(int width, int height) {
    RenderSystem::get().device().set_screen_size(width, height);
}

}  // namespace engine
