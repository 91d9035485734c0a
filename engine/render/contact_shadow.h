#pragma once

// ContactShadow: the soft shadow an object casts on the surface it stands on or hovers over,
// as a blurred disc ("Effects/SoftShadow") under it. Every frame, before drawing, it follows
// its caster: under the caster's position at the surface's height, as wide as the caster's
// base (its widest point in the lowest tenth of its mesh, measured again whenever the mesh
// changes, so the shadow of a mesh shaped in play follows it), and fainter the higher the caster's base
// is above the surface. It hides while the caster is inactive or gone.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

class Mesh;

class ContactShadow : public Component {
public:
    Ref<SceneObject> caster;
    float surface_height = 0.0f;  // world y of the surface the shadow falls on
    float darkness = 0.5f;         // the shadow's alpha where the caster touches the surface
    float spread = 1.4f;           // the disc's radius as a multiple of the caster's base radius
    float fade_height = 1.0f;      // a caster's base this high above the surface casts none
    // The caster's base radius as last measured, in world units.
    float base_radius() const { return base_radius_; }

    // A shadow object for `caster` on the surface at `surface_height`: a flat disc with
    // its own material, and this component.
    static ContactShadow& create(SceneObject& caster, float surface_height);

protected:
    void on_late_frame() override;

private:
    const Mesh* measured_ = nullptr;
    std::uint64_t measured_version_ = 0;
    float local_radius_ = 0.0f;
    float base_radius_ = 0.0f;
};

}  // namespace engine
