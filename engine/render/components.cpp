// The render components' own behaviour: cameras' maths, the mesh filter's private copy,
// the renderer's material instance, and registration with the render system.

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"

namespace engine {

// --- Camera ---

int Camera::pixel_width() const {
    return target_texture ? target_texture->width() : Screen::width();
}

int Camera::pixel_height() const {
    return target_texture ? target_texture->height() : Screen::height();
}

float Camera::aspect() const {
    // A height of 0 counts as 1, so the division stays finite.
    return static_cast<float>(pixel_width()) / static_cast<float>(std::max(pixel_height(), 1));
}

float Camera::vertical_field_of_view() const {
    const float a = aspect();
    if (!(keep_width_below_aspect > 0.0f) || a >= keep_width_below_aspect) return field_of_view;
    // Half the width seen is the tangent of half the field times the aspect, so scaling the
    // tangent by the ratio of the aspects holds that width. With a 60 degree field, a kept aspect
    // of 0.5625 and a picture at 0.45, the tangent goes from 0.577 to 0.722 and the field to about
    // 71.6 degrees.
    const float tan_half = std::tan(field_of_view * mathf::deg2rad * 0.5f) * keep_width_below_aspect / a;
    return 2.0f * std::atan(tan_half) * mathf::rad2deg;
}

// Scale is left out because screen_point_to_ray and screen_to_world_point place points by position
// and rotation alone; with it the two directions would disagree.
Matrix4x4 Camera::world_to_camera_matrix() const {
    // The camera's placement without scale, inverted.
    return Matrix4x4::trs(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projection_matrix() const {
    return Matrix4x4::perspective(vertical_field_of_view(), aspect(), near_clip_plane, far_clip_plane);
}

Ray Camera::screen_point_to_ray(Vector3 screen_point) const {
    // The point on the near plane, in camera space, then into the world.
    float tan_half = std::tan(vertical_field_of_view() * mathf::deg2rad * 0.5f);
    // Pixels 0 to width become -1 to 1: x = 300 in a picture 400 wide gives 0.5.
    float ndc_x = 2.0f * screen_point.x / static_cast<float>(pixel_width()) - 1.0f;
    float ndc_y = 2.0f * screen_point.y / static_cast<float>(pixel_height()) - 1.0f;
    Vector3 direction(ndc_x * tan_half * aspect(), ndc_y * tan_half, 1.0f);
    Vector3 origin_local = direction * near_clip_plane;
    Vector3 origin = transform().position() + transform().rotation() * origin_local;
    return Ray(origin, transform().rotation() * direction);
}

Vector3 Camera::world_to_screen_point(Vector3 world_point) const {
    Vector3 local = world_to_camera_matrix().multiply_point3x4(world_point);
    float tan_half = std::tan(vertical_field_of_view() * mathf::deg2rad * 0.5f);
    // The divide by depth mirrors x and y for a point behind the camera, where local.z is
    // negative, so a caller must check the returned z before using them.
    float ndc_x = local.x / (local.z * tan_half * aspect());
    float ndc_y = local.y / (local.z * tan_half);
    return {(ndc_x + 1.0f) * 0.5f * static_cast<float>(pixel_width()),
            (ndc_y + 1.0f) * 0.5f * static_cast<float>(pixel_height()), local.z};
}

// Undoes world_to_screen_point: where that divides by depth, this multiplies by it. With a 90
// degree field (tangent 1), a y at three quarters of the height gives 0.5, and z = 10 puts the
// point 5 units above the axis.
Vector3 Camera::screen_to_world_point(Vector3 screen_point) const {
    float tan_half = std::tan(vertical_field_of_view() * mathf::deg2rad * 0.5f);
    float ndc_x = 2.0f * screen_point.x / static_cast<float>(pixel_width()) - 1.0f;
    float ndc_y = 2.0f * screen_point.y / static_cast<float>(pixel_height()) - 1.0f;
    Vector3 local(ndc_x * tan_half * aspect() * screen_point.z, ndc_y * tan_half * screen_point.z,
                  screen_point.z);
    return transform().position() + transform().rotation() * local;
}

void Camera::render() { RenderSystem::get().render(*this); }

void Camera::on_enable() { RenderSystem::get().add(*this); }
void Camera::on_disable() { RenderSystem::get().remove(*this); }

// --- Light ---

void Light::on_enable() { RenderSystem::get().add(*this); }
void Light::on_disable() { RenderSystem::get().remove(*this); }

namespace {
Color g_ambient{0.2f, 0.2f, 0.2f, 1.0f};
std::uint32_t g_smooth_edges = 0;
}  // namespace

Color RenderSettings::ambient_light() { return g_ambient; }
void RenderSettings::set_ambient_light(Color color) { g_ambient = color; }
std::uint32_t RenderSettings::smooth_edges() { return g_smooth_edges; }
void RenderSettings::set_smooth_edges(std::uint32_t layers) { g_smooth_edges = layers; }

// --- MeshFilter ---

void MeshFilter::set_shared_mesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Makes the next mesh() copy before anyone edits, so other users of this mesh stay unchanged.
    owned_ = false;
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    // The copy is made once, at the first call after a shared mesh was set; later calls return it.
    // With no mesh set, an empty one is made, ready to be filled.
    if (!owned_) {
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        owned_ = true;
    }
    return mesh_;
}

void MeshFilter::set_mesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Taken as already private: mesh() returns this very object, with no copy.
    owned_ = true;
}

void MeshFilter::set_render_triangles(std::vector<std::vector<std::uint32_t>> sub_meshes) {
    render_triangles_ = std::move(sub_meshes);
    // mesh_to_draw() sets triangles only on a fresh copy, so the old one must go or it would keep
    // drawing the previous lists.
    render_copy_.reset();
    copied_from_.reset();
}

const Mesh* MeshFilter::mesh_to_draw() const {
    if (render_triangles_.empty() || !mesh_) return mesh_.get();
    if (render_copy_ && !copied_from_.expired() && copied_from_.lock() == mesh_ && copied_version_ == mesh_->version())
        return render_copy_.get();
    // The lists may name vertices the mesh lacks, say index 100 in a mesh of 100 vertices; then
    // the mesh is drawn with its own triangles.
    for (const auto& list : render_triangles_)
        for (std::uint32_t index : list)
            if (index >= mesh_->vertex_count()) return mesh_.get();
    // Worked out before the copy is made below, since afterwards a missing copy could not be told
    // from an old one.
    const bool fresh = !render_copy_ || render_copy_->vertex_count() != mesh_->vertex_count();
    if (!render_copy_) render_copy_ = std::make_shared<Mesh>();
    Mesh& copy = *render_copy_;
    copy.set_vertices(mesh_->vertices());
    copy.set_normals(mesh_->normals());
    copy.set_uv(mesh_->uv());
    copy.set_colors(mesh_->colors());
    if (fresh) {
        // Set once: the triangles stay, so the device keeps their index buffer.
        copy.set_sub_mesh_count(static_cast<int>(render_triangles_.size()));
        for (std::size_t s = 0; s < render_triangles_.size(); ++s)
            copy.set_triangles(render_triangles_[s], static_cast<int>(s));
    }
    copied_from_ = mesh_;
    copied_version_ = mesh_->version();
    return render_copy_.get();
}

// --- MeshRenderer ---

void MeshRenderer::set_materials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
}

std::shared_ptr<Material> MeshRenderer::shared_material() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void MeshRenderer::set_shared_material(std::shared_ptr<Material> material) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = std::move(material);
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    // The instance is recognised by its address, so a setter that puts another material in the
    // first slot makes the next call copy that one.
    if (materials_[0] != instance_) {
        instance_ = std::make_shared<Material>(*materials_[0]);
        materials_[0] = instance_;
    }
    return materials_[0];
}

void MeshRenderer::set_material(std::shared_ptr<Material> material) {
    // Passed on as a copy first, as the move below empties the argument. Recording it as the
    // instance stops material() from copying it.
    set_shared_material(material);
    instance_ = std::move(material);
}

Bounds MeshRenderer::bounds() const {
    // Without a mesh the result is a box of no size at the object's position. The mesh is read
    // through shared_mesh() because mesh() would make a private copy.
    const MeshFilter* filter = get_component<MeshFilter>();
    if (filter == nullptr || !filter->shared_mesh()) return Bounds(transform().position(), Vector3());
    return transform_bounds(transform().local_to_world(), filter->shared_mesh()->bounds());
}

void MeshRenderer::on_enable() { RenderSystem::get().add(*this); }
void MeshRenderer::on_disable() { RenderSystem::get().remove(*this); }

}  // namespace engine
