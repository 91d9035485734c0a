/*
 * Draws the scene for each camera and owns the graphics device, made on first use. Cameras,
 * lights, renderers and overlays register by address and must be removed before they die.
 * render_screen() runs the cameras by depth, then the overlays, then presents. For one camera,
 * render() sorts the visible slots into backdrop_, opaque_ and blended_; start_picture() clears
 * and lays down the backdrop, the other two lists follow, and smooth_edges() reads all three
 * again. Those lists are shared by all cameras and hold only the current one's draws.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/detail/backdrop.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

constexpr int kDefaultScreenWidth = 720;  // a phone held upright
constexpr int kDefaultScreenHeight = 1280;

template <class T>
void erase_one(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

HeadlessDeviceMaker headless_device_maker = nullptr;

}  // namespace

void set_headless_device_maker(HeadlessDeviceMaker maker) { headless_device_maker = maker; }

// Renders a full frame of its own, present included, before reading, so the picture shows the
// scene as it is now and the frame count goes up by one.
std::shared_ptr<Texture> capture_screen() {
    RenderSystem::get().render_screen();
    const int w = Screen::width(), h = Screen::height();
    auto picture = std::make_shared<Texture>(w, h);
    RenderTarget::set_active(nullptr);
    picture->read_pixels(0, 0, w, h, 0, 0);
    return picture;
}

RenderSystem::RenderSystem(Runtime&) {}
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::get() { return Runtime::current().system<RenderSystem>(); }

// Falls back in two steps: the registered maker is tried first, and the null device serves when
// there is no maker or it returns null. Callers therefore get a device in either case.
GraphicsDevice& RenderSystem::device() {
    if (!device_) {
        if (headless_device_maker) device_ = headless_device_maker(kDefaultScreenWidth, kDefaultScreenHeight);
        if (!device_) device_ = make_null_device(kDefaultScreenWidth, kDefaultScreenHeight);
    }
    return *device_;
}

void RenderSystem::use_device(std::unique_ptr<GraphicsDevice> device) {
    device_ = std::move(device);
    backdrops_.clear();  // what one device could not keep, another may
}

void RenderSystem::add(Camera& camera) { cameras_.push_back(&camera); }
void RenderSystem::remove(Camera& camera) {
    erase_one(cameras_, &camera);
    // The map is keyed by address; an entry left behind could be taken for that of a new camera at
    // the same place.
    backdrops_.erase(&camera);
}
void RenderSystem::add(Light& light) { lights_.push_back(&light); }
void RenderSystem::remove(Light& light) { erase_one(lights_, &light); }
void RenderSystem::add(MeshRenderer& renderer) { renderers_.push_back(&renderer); }
void RenderSystem::remove(MeshRenderer& renderer) { erase_one(renderers_, &renderer); }
void RenderSystem::add(ScreenOverlay& overlay) { overlays_.push_back(&overlay); }
void RenderSystem::remove(ScreenOverlay& overlay) { erase_one(overlays_, &overlay); }

// With render_every_frame off, frames come only from direct calls to render_screen().
void RenderSystem::on_render() {
    if (!render_every_frame || (cameras_.empty() && overlays_.empty())) return;
    render_screen();
}

void RenderSystem::render_screen() {
    // Sorts a copy, so cameras_ stays in the order of registration, which the stable sort then
    // uses to settle equal depths.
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
        // Walks a copy, since an overlay that adds or removes overlays while drawing would upset a
        // loop over overlays_ itself.
        for (ScreenOverlay* overlay : std::vector<ScreenOverlay*>(overlays_)) overlay->draw_overlay(gpu);
        screen = true;
    }
    // Cameras that draw only into textures leave the screen alone, so without an overlay there is
    // nothing to present.
    if (screen) device().present();
    ++frames_rendered_;
}

void RenderSystem::render(Camera& camera) {
    GraphicsDevice& gpu = device();
    gpu.bind_target(camera.target_texture.get());

    ViewSetup view;
    view.view = camera.world_to_camera_matrix();
    view.projection = camera.projection_matrix();
    view.camera_position = camera.transform().position();
    view.ambient = RenderSettings::ambient_light();
    // One light reaches the view: the most intense, or the first registered among equals. With no
    // lights the ViewSetup keeps its own defaults.
    const Light* brightest = nullptr;
    for (const Light* light : lights_)
        if (brightest == nullptr || light->intensity > brightest->intensity) brightest = light;
    if (brightest != nullptr) {
        view.to_light = -brightest->transform().forward();
        view.light_color = brightest->color * brightest->intensity;
        // Intensity should scale the colour only, so the alpha it multiplied is put back to 1.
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
    backdrop_.clear();
    for (const MeshRenderer* renderer : renderers_) {
        const SceneObject& object = renderer->scene_object();
        if ((camera.culling_mask & Layers::bit(object.layer())) == 0) continue;
        const MeshFilter* filter = renderer->get_component<MeshFilter>();
        const Mesh* drawn = filter != nullptr ? filter->mesh_to_draw() : nullptr;
        if (drawn == nullptr || drawn->vertex_count() == 0) continue;
        const Mesh& mesh = *drawn;
        const auto& materials = renderer->shared_materials();
        // Squared distance sorts the same as distance and spares the square root. All slots of a
        // renderer share this value, which is what lets the stable sorts keep their order.
        const float distance = (renderer->bounds().center - view.camera_position).sqr_magnitude();
        std::vector<Draw>& solid = renderer->backdrop ? backdrop_ : opaque;
        // Marks where this renderer's draws begin, so that the removal below cannot touch those of
        // other renderers in the same list.
        const std::size_t first_solid = solid.size();
        for (std::size_t slot = 0; slot < materials.size(); ++slot) {
            const Material* material = materials[slot].get();
            if (material == nullptr) continue;
            // With two sub-meshes, slots 0, 1, 2 and 3 draw sub-meshes 0, 1, 1 and 1.
            int sub_mesh = std::min(static_cast<int>(slot), mesh.sub_mesh_count() - 1);
            const bool transparent = material->shader().transparent;
            // An opaque slot drawn again over the last sub-mesh hides the opaque slots
            // before it there entirely (depth "less or equal"): they are not drawn.
            if (!transparent && static_cast<int>(slot) >= mesh.sub_mesh_count()) {
                // With two sub-meshes, an opaque slot 2 drops this renderer's opaque draw from
                // slot 1 and leaves slot 0's. Blended draws are in another list and stay.
                auto hidden = std::remove_if(
                    solid.begin() + static_cast<std::ptrdiff_t>(first_solid), solid.end(),
                    [&](const Draw& d) { return d.sub_mesh == sub_mesh; });
                solid.erase(hidden, solid.end());
            }
            (transparent ? blended : solid).push_back({distance, renderer, &mesh, sub_mesh, material});
        }
    }
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
    std::stable_sort(backdrop_.begin(), backdrop_.end(),
                     [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
    // Must come before the loop below: it clears the target or restores a whole picture, either of
    // which would wipe out anything already drawn.
    start_picture(camera, view);
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Draw& a, const Draw& b) { return a.distance > b.distance; });
    for (const std::vector<Draw>* draws : {&opaque, &blended})
        for (const Draw& d : *draws)
            gpu.draw(*d.mesh, d.sub_mesh, draw_state_for(*d.material),
                     d.renderer->transform().local_to_world());
    smooth_edges(camera);
}

// Finds one screen rectangle around all draws on the chosen layers and has the device smooth just
// that. It relies on the draw lists render() has just filled, so it has to run before another
// camera refills them. A restored backdrop counts as well, since its draws are still listed.
void RenderSystem::smooth_edges(Camera& camera) {
    const std::uint32_t layers = RenderSettings::smooth_edges();
    if (layers == 0) return;
    const float width = static_cast<float>(camera.pixel_width());
    const float height = static_cast<float>(camera.pixel_height());
    // Starts inside out, so the first corner sets all four sides; if no draw matches, x1 stays
    // below x0 and the check after the loops returns.
    float x0 = width, y0 = height, x1 = 0.0f, y1 = 0.0f;
    for (const std::vector<Draw>* draws : {&backdrop_, &opaque_, &blended_})
        for (const Draw& d : *draws) {
            if ((layers & Layers::bit(d.renderer->scene_object().layer())) == 0) continue;
            const Bounds bounds = d.renderer->bounds();
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 extent = bounds.extents;
                const Vector3 p = bounds.center + Vector3((corner & 1) ? extent.x : -extent.x,
                                                          (corner & 2) ? extent.y : -extent.y,
                                                          (corner & 4) ? extent.z : -extent.z);
                const Vector3 on_screen = camera.world_to_screen_point(p);
                // A point nearer than the near plane has no usable screen position. The break
                // leaves only the corner loop, but later draws can merely widen the box, so it
                // stays the full picture.
                if (on_screen.z < camera.near_clip_plane) {  // reaches behind: the whole picture
                    x0 = y0 = 0.0f;
                    x1 = width;
                    y1 = height;
                    break;
                }
                x0 = std::min(x0, on_screen.x);
                y0 = std::min(y0, on_screen.y);
                x1 = std::max(x1, on_screen.x);
                y1 = std::max(y1, on_screen.y);
            }
        }
    if (x1 <= x0 || y1 <= y0) return;
    // A few pixels more: the pass looks a pixel or two past an edge, and bounds round down.
    constexpr int kMargin = 4;
    // An x range of 10.6 to 20.2 becomes 6 to 25, a width of 19; one starting at 2.5 would reach
    // -2 and is held at 0.
    const int left = std::max(static_cast<int>(std::floor(x0)) - kMargin, 0);
    const int bottom = std::max(static_cast<int>(std::floor(y0)) - kMargin, 0);
    const int right = std::min(static_cast<int>(std::ceil(x1)) + kMargin, static_cast<int>(width));
    const int top = std::min(static_cast<int>(std::ceil(y1)) + kMargin, static_cast<int>(height));
    if (right > left && top > bottom) device().smooth_edges({left, bottom, right - left, top - bottom});
}

// Clears the target as the camera asks and puts the backdrop on it, by drawing or from a kept
// image. Only a solid-colour clear can use a kept image, because the other modes build on what the
// target already holds. For an unchanged backdrop, the first frame draws, the second draws and
// keeps, and the third restores.
void RenderSystem::start_picture(Camera& camera, const ViewSetup& view) {
    GraphicsDevice& gpu = device();
    auto draw_all = [&](const std::vector<Draw>& draws) {
        for (const Draw& d : draws)
            gpu.draw(*d.mesh, d.sub_mesh, draw_state_for(*d.material), d.renderer->transform().local_to_world());
    };
    switch (camera.clear_flags) {
        case CameraClear::SolidColor:
            break;
        case CameraClear::DepthOnly:
            gpu.clear(nullptr, true);
            return draw_all(backdrop_);  // drawn over another camera's picture: nothing to keep
        case CameraClear::Nothing:
            return draw_all(backdrop_);
    }
    if (!keep_backdrops || backdrop_.empty()) {
        gpu.clear(&camera.background_color, true);
        return draw_all(backdrop_);
    }
    // A device that lost its context draws its first frames again before anything is kept:
    // the frame in which the context came back may not be drawn whole yet.
    if (gpu.losses() != device_losses_) {
        device_losses_ = gpu.losses();
        backdrops_.clear();
    }
    auto& kept = backdrops_[&camera];
    if (!kept) kept = std::make_unique<detail::Backdrop>();
    // Set once the device has refused to keep an image; it skips building the key each frame until
    // the camera's entry is dropped.
    if (kept->unsupported) {
        gpu.clear(&camera.background_color, true);
        return draw_all(backdrop_);
    }
    // Gathers what the backdrop's picture depends on, so that equal keys mean an equal picture.
    // Anything new that changes how a backdrop looks has to be added here, or a stale image would
    // be restored.
    detail::BackdropKey key;
    key.target = camera.target_texture.get();
    key.width = camera.pixel_width();
    key.height = camera.pixel_height();
    key.background = camera.background_color;
    key.view = view;
    key.draws.reserve(backdrop_.size());
    for (const Draw& d : backdrop_) {
        DrawState state = draw_state_for(*d.material);
        const Texture* texture = state.texture;
        // Mesh and texture are named by address, which stays the same when they are edited in
        // place; their versions reveal the edit. Filter and wrap are packed in beside them to
        // catch a change of sampling.
        key.draws.push_back({d.renderer, d.mesh, d.mesh->version(), d.sub_mesh, d.renderer->transform().local_to_world(),
                             state, texture != nullptr ? texture->version() : 0,
                             texture != nullptr ? static_cast<int>(texture->filter) * 2 + static_cast<int>(texture->wrap) : 0});
    }
    const bool as_before = kept->drawn && detail::same(kept->key, key);
    // An image that cannot be restored is no error: control falls through, draws the backdrop
    // again and tries to keep it anew.
    if (as_before && kept->kept && gpu.restore_image(kept->image)) {
        ++backdrops_restored_;
        return;
    }
    gpu.clear(&camera.background_color, true);
    // Draws from the key's own states and matrices, so the picture matches exactly what the next
    // frame is compared with.
    for (const detail::BackdropDraw& d : key.draws) gpu.draw(*d.mesh, d.sub_mesh, d.state, d.model);
    // Kept only once it has been drawn the same twice in a row: a picture taken now and then
    // (headless play, a snapshot) would otherwise pay for an image it never starts from.
    kept->kept = as_before && gpu.keep_image(kept->image);
    // Only a refused attempt counts. A frame that differs from the last makes no attempt, so a
    // moving backdrop is not written off.
    kept->unsupported = as_before && !kept->kept;
    kept->drawn = true;
    kept->key = std::move(key);
}

int Screen::width() { return RenderSystem::get().device().screen_width(); }
int Screen::height() { return RenderSystem::get().device().screen_height(); }
void Screen::set_size(int width, int height) {
    RenderSystem::get().device().set_screen_size(width, height);
}

// Insets are stored as left, top, right, bottom, while the result is measured from the bottom
// left. On a 720 by 1280 screen, insets of 0, 80, 0, 40 give x 0, y 40, width 720 and height 1160.
// Negative insets count as 0.
Rect Screen::safe_area() {
    const float* inset = RenderSystem::get().safe_insets_;
    const float w = static_cast<float>(width()), h = static_cast<float>(height());
    // Insets that leave nothing are a platform's mistake: the whole screen then.
    const float left = std::clamp(inset[0], 0.0f, w), right = std::clamp(inset[2], 0.0f, w);
    const float top = std::clamp(inset[1], 0.0f, h), bottom = std::clamp(inset[3], 0.0f, h);
    if (left + right >= w || top + bottom >= h) return {0, 0, w, h};
    return {left, bottom, w - left - right, h - top - bottom};
}

// Stores the values as given; safe_area() clamps them on each read, so they follow a later change
// of screen size.
void Screen::set_safe_insets(float left, float top, float right, float bottom) {
    float* inset = RenderSystem::get().safe_insets_;
    inset[0] = left;
    inset[1] = top;
    inset[2] = right;
    inset[3] = bottom;
}

}  // namespace engine
