/*
 * Keeps a flat dark disc under another object. create() builds the disc as an object of its own;
 * from then on on_late_frame() measures the caster's mesh if it has changed, scales that radius to
 * world units, and sets the disc's place, size and alpha. The measurement is kept between frames
 * because it walks all the vertices.
 */
#include "engine/render/contact_shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

// The widest point of the mesh's lowest tenth, from its local vertical axis.
float base_radius_of(const Mesh& mesh) {
    const auto& vertices = mesh.vertices();
    if (vertices.empty()) return 0.0f;
    float low = vertices[0].y, high = vertices[0].y;
    for (const Vector3& v : vertices) {
        low = std::min(low, v.y);
        high = std::max(high, v.y);
    }
    // For a mesh from y = -1 to 1 the band ends at -0.8; a flat mesh has all its vertices in it.
    const float band = low + 0.1f * (high - low);
    float radius = 0.0f;
    for (const Vector3& v : vertices)
        if (v.y <= band) radius = std::max(radius, v.x * v.x + v.z * v.z);
    return std::sqrt(radius);
}

}  // namespace

ContactShadow& ContactShadow::create(SceneObject& caster, float surface_height) {
    auto& object = SceneObject::create(caster.name() + " Shadow");
    object.add_component<MeshFilter>().set_shared_mesh(primitives::plane(1.0f));
    // Each shadow needs its own material, because on_late_frame() writes the colour and _Inner
    // into it; a shared one would give them all the same fade.
    object.add_component<MeshRenderer>().set_shared_material(
        std::make_shared<Material>("Effects/SoftShadow"));
    auto& shadow = object.add_component<ContactShadow>();
    shadow.caster = caster;
    shadow.surface_height = surface_height;
    return shadow;
}

void ContactShadow::on_late_frame() {
    auto* renderer = get_component<MeshRenderer>();
    if (renderer == nullptr) return;
    const bool shown = caster && caster->active_in_hierarchy();
    renderer->set_enabled(shown);
    if (!shown) return;

    const auto* filter = caster->get_component<MeshFilter>();
    const Mesh* mesh = filter != nullptr ? filter->shared_mesh().get() : nullptr;
    if (mesh != measured_ || (mesh != nullptr && mesh->version() != measured_version_)) {
        local_radius_ = mesh != nullptr ? base_radius_of(*mesh) : 0.0f;
        measured_ = mesh;
        measured_version_ = mesh != nullptr ? mesh->version() : 0;
    }
    const Transform& from = caster->transform();
    const Vector3 scale = from.lossy_scale();
    base_radius_ = local_radius_ * std::max(std::abs(scale.x), std::abs(scale.z));

    const auto* caster_renderer = caster->get_component<MeshRenderer>();
    const float base = caster_renderer != nullptr ? caster_renderer->bounds().min().y
                                                  : from.position().y;
    const float above = std::max(base - surface_height, 0.0f);
    // With a fade_height of 1, a base 0.25 above the surface gives 0.75, and a darkness of 0.5
    // then an alpha of 0.375. The floor of 1e-3 avoids dividing by zero.
    const float strength = std::clamp(1.0f - above / std::max(fade_height, 1e-3f), 0.0f, 1.0f);

    // A base radius of 0.5 and a spread of 1.4 give a size of 1.4 and an _Inner of 0.5, so full
    // darkness reaches 0.35, which is 0.7 of the base radius.
    const float size = 2.0f * base_radius_ * spread;
    transform().set_position({from.position().x, surface_height, from.position().z});
    transform().set_local_scale({size, 1.0f, size});
    renderer->shared_material()->set_color(Color(0.0f, 0.0f, 0.0f, darkness * strength));
    // Dark in under the caster's base, fading out from there.
    renderer->shared_material()->set_float("_Inner", 1.0f / spread * 0.7f);
}

}  // namespace engine
