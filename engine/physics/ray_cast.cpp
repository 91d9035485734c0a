/*
 * Answers ray queries by running one Bullet segment test and turning its raw hits into RayHit
 * values. The static entry points look up the running world and pass the query to it; without a
 * world they report a miss. There, cast() syncs the colliders, bounds the segment and lets the
 * callback gather hits as fractions of that segment. Distances and points are filled in afterwards
 * from the same length, and to_hit() adds triangle details for meshes.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::collider_of;
using physics_detail::from_bt;
using physics_detail::RayFound;
using physics_detail::to_bt;

namespace {

// Hits on colliders whose object's layer is in the mask: the nearest only, or the nearest
// of each collider.
struct LayerRayCallback : btCollisionWorld::RayResultCallback {
    LayerRayCallback(std::uint32_t in_mask, bool in_all, std::vector<RayFound>& out)
        : mask(in_mask), all(in_all), hits(out) {}

    // Filtering here, before the shape is tested, keeps a masked-out collider from shortening the
    // ray and hiding one behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return (Layers::bit(collider_of(object)->scene_object().layer()) & mask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normal_in_world) override {
        RayFound found;
        found.object = result.m_collisionObject;
        found.fraction = result.m_hitFraction;
        found.normal = normal_in_world
                           ? result.m_hitNormalLocal
                           : found.object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Shapes without parts pass no info, so the triangle keeps its initial value; to_hit()
        // takes a negative one as no triangle.
        if (result.m_localShapeInfo != nullptr)
            found.triangle = result.m_localShapeInfo->m_triangleIndex;

        // Lowering the closest fraction makes Bullet drop farther candidates, so a later hit can
        // replace the stored one without a comparison.
        if (!all) {
            m_collisionObject = found.object;
            m_closestHitFraction = found.fraction;
            hits.assign(1, found);
            return found.fraction;  // nothing farther is of interest now
        }
        // A mesh reports each triangle it is crossed at; keep its nearest.
        auto same = std::find_if(hits.begin(), hits.end(),
                                 [&](const RayFound& h) { return h.object == found.object; });
        // Triangles arrive in no useful order: hits on one object at 0.6 and then 0.4 leave a
        // single entry at 0.4.
        if (same == hits.end()) {
            hits.push_back(found);
        } else if (found.fraction < same->fraction) {
            *same = found;
        }
        m_collisionObject = found.object;
        return m_closestHitFraction;  // keep looking along the whole ray
    }

    std::uint32_t mask;
    bool all;
    std::vector<RayFound>& hits;
};

PhysicsWorld* running_world() {
    Runtime* runtime = Runtime::current_or_null();
    return runtime == nullptr ? nullptr : runtime->find_system<PhysicsWorld>();
}

}  // namespace

void PhysicsWorld::cast(const Ray& ray, float max_distance, std::uint32_t layer_mask, bool all,
                        std::vector<RayFound>& hits) {
    hits.clear();
    const Vector3 direction = ray.direction.normalized();
    // Written as a negated comparison so that a NaN distance is turned away too.
    if (!(max_distance > 0.0f) || direction == Vector3::zero()) return;
    // The transforms must be current before the boxes are updated, since both the reach below and
    // the ray test rely on those boxes.
    sync();
    btCollisionWorld& world = bullet_->world;
    if (world.getNumCollisionObjects() == 0) return;
    world.updateAabbs();

    // Bullet casts segments: end this one past the box around every collider, so that an
    // endless ray stays a short, precise segment.
    btVector3 lo, hi;
    bullet_->broadphase.getBroadphaseAabb(lo, hi);
    // Distance to the box's centre plus its half diagonal reaches past every corner. For a box
    // from -1 to 1 on each axis, seen from 10 away, that is 10 + 1.73 = 11.73, and the margin
    // makes it about 11.86. An infinite max_distance thus becomes finite.
    const float reach = Vector3::distance(from_bt((lo + hi) * 0.5f), ray.origin) +
                        from_bt((hi - lo) * 0.5f).magnitude();
    const float length = std::min(max_distance, reach * 1.01f + 0.01f);

    const btVector3 from = to_bt(ray.origin);
    const btVector3 to = to_bt(ray.origin + direction * length);
    LayerRayCallback callback(layer_mask, all, hits);
    world.rayTest(from, to, callback);

    for (RayFound& found : hits) {
        // The direction is unit length, so fraction times length is in metres.
        found.distance = found.fraction * length;
        found.point = ray.origin + direction * found.distance;
    }
    std::sort(hits.begin(), hits.end(), [](const RayFound& a, const RayFound& b) { return a.fraction < b.fraction; });
}

RayHit PhysicsWorld::to_hit(const RayFound& found) {
    Collider* collider = collider_of(found.object);
    RayHit hit;
    hit.point = found.point;
    hit.normal = from_bt(found.normal).normalized();
    hit.distance = found.distance;
    hit.collider = Ref<Collider>(collider);
    auto* mesh = dynamic_cast<MeshCollider*>(collider);
    if (mesh != nullptr && found.triangle >= 0) {
        // Undoes rotation and translation but not scale, as describe_hit() expects: with the
        // collider unrotated at x = 5, a hit at x = 6 becomes 1 whatever the scale.
        const btVector3 local = found.object->getWorldTransform().invXform(to_bt(found.point));
        mesh->describe_hit(found.triangle, from_bt(local), hit);
    }
    return hit;
}

bool PhysicsWorld::ray_cast(const Ray& ray, RayHit& hit, float max_distance,
                            std::uint32_t layer_mask) {
    cast(ray, max_distance, layer_mask, false, nearest_);
    // On a miss the caller's hit is left untouched.
    if (nearest_.empty()) return false;
    hit = to_hit(nearest_.front());
    return true;
}

std::vector<RayHit> PhysicsWorld::ray_cast_all(const Ray& ray, float max_distance,
                                               std::uint32_t layer_mask) {
    std::vector<RayFound> hits;
    cast(ray, max_distance, layer_mask, true, hits);
    std::vector<RayHit> out;
    for (const RayFound& found : hits) out.push_back(to_hit(found));
    return out;
}

bool Physics::ray_cast(const Ray& ray, RayHit& hit, float max_distance, std::uint32_t layer_mask) {
    PhysicsWorld* world = running_world();
    return world != nullptr && world->ray_cast(ray, hit, max_distance, layer_mask);
}

std::vector<RayHit> Physics::ray_cast_all(const Ray& ray, float max_distance,
                                          std::uint32_t layer_mask) {
    PhysicsWorld* world = running_world();
    return world == nullptr ? std::vector<RayHit>{}
                            : world->ray_cast_all(ray, max_distance, layer_mask);
}

}  // namespace engine
