/*
 * Decides whether a camera's kept backdrop still matches what would be drawn now. The comparison
 * of two keys takes target, size, background and view first, then the draws pair by pair, and
 * stops at the first difference.
 */
#include "engine/render/detail/backdrop.h"

namespace engine::detail {

namespace {

// Bit for bit: the engine's own == on vectors and colours is tolerant.
bool exact(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool exact(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool exact(const Matrix4x4& a, const Matrix4x4& b) { return a.m == b.m; }

// The state's own == is built from its members' ==, which is tolerant for the colour, so the
// colour is compared again exactly.
bool same(const BackdropDraw& a, const BackdropDraw& b) {
    return a.renderer == b.renderer && a.mesh == b.mesh && a.mesh_version == b.mesh_version &&
           a.sub_mesh == b.sub_mesh && exact(a.model, b.model) && a.state == b.state &&
           exact(a.state.color, b.state.color) && a.texture_version == b.texture_version &&
           a.texture_sampling == b.texture_sampling;
}

}  // namespace

bool same(const BackdropKey& a, const BackdropKey& b) {
    if (a.target != b.target || a.width != b.width || a.height != b.height || !exact(a.background, b.background))
        return false;
    const ViewSetup &u = a.view, &v = b.view;
    if (!exact(u.view, v.view) || !exact(u.projection, v.projection) || !exact(u.camera_position, v.camera_position) ||
        !exact(u.to_light, v.to_light) || !exact(u.light_color, v.light_color) || !exact(u.ambient, v.ambient))
        return false;
    // Equal lengths must be settled first, as the loop indexes both lists by the first one's size.
    if (a.draws.size() != b.draws.size()) return false;
    for (std::size_t i = 0; i < a.draws.size(); ++i)
        if (!same(a.draws[i], b.draws[i])) return false;
    return true;
}

}  // namespace engine::detail
