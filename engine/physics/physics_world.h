#pragma once

// PhysicsWorld: the runtime's collision system on Bullet's collision module. It holds the
// colliders that are enabled on active objects, syncs them to Bullet before each fixed step
// and each query, and after each step reports trigger contacts to the objects' components:
//
//   - a pair contacts while the shapes really overlap (some contact point at a negative
//     distance) and at least one of them is a trigger; two colliders of one object never do;
//   - Enter on the step the overlap begins, Stay on each following step while it lasts,
//     Leave on the step it ends; on a step, all Leaves go first, then Enters, then Stays;
//   - disabling a collider (or deactivating its object) ends its contacts at once with
//     Leave to the other object and to its own;
//   - nothing reaches or names an object that is being destroyed: a destroyed collider's
//     contacts end silently.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/system.h"
#include "engine/physics/physics.h"

namespace engine {

class Collider;
namespace physics_detail {
struct RayFound;
}

class PhysicsWorld final : public System {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void on_physics() override;

    // See Physics.
    bool ray_cast(const Ray& ray, RayHit& hit, float max_distance, std::uint32_t layer_mask);
    std::vector<RayHit> ray_cast_all(const Ray& ray, float max_distance, std::uint32_t layer_mask);

    // The registered colliders, in the order they were enabled.
    const std::vector<Collider*>& colliders() const { return colliders_; }

private:
    friend class Collider;
    struct Bullet;
    using PairKey = std::pair<int, int>;  // instance ids, lower first
    struct Contact {
        Ref<Collider> first;  // the lower instance id
        Ref<Collider> second;
        bool announced = false;  // its Enter has gone out
    };

    void add(Collider& collider);
    // Ends the collider's contacts (with Leave unless `silent`) and takes it out.
    void remove(Collider& collider, bool silent);
    // The collider's shape changed: its old contact points go.
    void reshaped(Collider& collider);
    // Its trigger flag changed: the pairs it belongs in are found again.
    void refilter(Collider& collider);
    void place_in_bullet(Collider& collider);

    void sync();
    std::map<PairKey, std::pair<Collider*, Collider*>> overlapping_pairs();
    void report_contacts();
    // Fills `hits` (cleared first) with the nearest hit, or every collider's nearest.
    void cast(const Ray& ray, float max_distance, std::uint32_t layer_mask, bool all,
              std::vector<physics_detail::RayFound>& hits);
    static RayHit to_hit(const physics_detail::RayFound& found);

    Runtime& runtime_;
    std::unique_ptr<Bullet> bullet_;
    std::vector<Collider*> colliders_;
    std::map<PairKey, Contact> contacts_;
    // Kept between single casts, so that a cast a frame (a sound following a tool) allocates
    // nothing once warm.
    std::vector<physics_detail::RayFound> nearest_;
};

}  // namespace engine
