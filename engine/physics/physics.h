#pragma once

// Physics: ray casts against the colliders of the running runtime's PhysicsWorld.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/render/layers.h"

namespace engine {

struct RayHit {
    Vector3 point;
    // Unit length, facing the side the ray came from.
    Vector3 normal;
    // Along the ray from its origin, in metres.
    float distance = 0.0f;
    Ref<Collider> collider;
    // On a triangle-mesh collider (not convex): the triangle hit, counted over all sub-meshes
    // in order, the hit point's barycentric coordinate in it (x for its first vertex) and the
    // mesh's uv there. Elsewhere -1 and zeros.
    int triangle_index = -1;
    Vector3 barycentric_coordinate;
    Vector2 texture_coord;
};

class Physics {
public:
    // Every layer but "NoRaycast".
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << Layers::kNoRaycast);

    // The nearest collider on a layer of the mask within max_distance, triggers included.
    // A ray that starts inside a convex shape does not hit it. False when nothing is hit
    // (also with no PhysicsWorld).
    static bool ray_cast(const Ray& ray, RayHit& hit,
                         float max_distance = std::numeric_limits<float>::infinity(),
                         std::uint32_t layer_mask = kDefaultRaycastLayers);
    // Every collider the ray hits, each once at its nearest hit, nearest first.
    static std::vector<RayHit> ray_cast_all(
        const Ray& ray, float max_distance = std::numeric_limits<float>::infinity(),
        std::uint32_t layer_mask = kDefaultRaycastLayers);
};

}  // namespace engine
