#pragma once

// Inside engine/physics only: conversions to Bullet's types and the Bullet objects behind a
// PhysicsWorld. Public headers stay free of Bullet.

#include <btBulletCollisionCommon.h>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine::physics_detail {

inline btVector3 to_bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 from_bt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion to_bt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

inline Collider* collider_of(const btCollisionObject* object) {
    return static_cast<Collider*>(object->getUserPointer());
}

// Pairs reach the narrow phase only when one of them is a trigger and they belong to
// different objects: nothing else reports contacts.
struct TriggerPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
};

// One collider a ray hit, as Bullet reported it.
struct RayFound {
    const btCollisionObject* object = nullptr;
    float fraction = 1.0f;  // of the cast segment
    btVector3 normal;       // world space
    int triangle = -1;      // on a triangle mesh
    Vector3 point;          // filled in from the fraction
    float distance = 0.0f;
};

// The collision library's default pools hold thousands of contact manifolds and pair
// algorithms, each touched as the pool is made; a scene here has a handful of colliders.
// Past its pool the library allocates.
inline btDefaultCollisionConstructionInfo small_pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsWorld::Bullet {
    Bullet();

    btDefaultCollisionConfiguration configuration{physics_detail::small_pools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    physics_detail::TriggerPairFilter filter;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

}  // namespace engine
