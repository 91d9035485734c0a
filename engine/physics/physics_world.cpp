#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/bullet_bridge.h"
#include "engine/physics/collider.h"

namespace engine {

using physics_detail::collider_of;
using Phase = Runtime::ContactPhase;

namespace physics_detail {

bool TriggerPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                btBroadphaseProxy* proxy1) const {
    const Collider* a = collider_of(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const Collider* b = collider_of(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    return (a->is_trigger() || b->is_trigger()) && &a->scene_object() != &b->scene_object();
}

}  // namespace physics_detail

namespace {

// A collider that may take part in a contact callback, as the one told or the one named.
bool reportable(const Collider* c) {
    return c != nullptr && !c->destroying() && !c->scene_object().destroying();
}

// Adds the pairs a proxy's box overlaps now, through the pair filter.
struct PairFinder : btBroadphaseAabbCallback {
    PairFinder(btBroadphaseProxy* in_self, btOverlappingPairCache& in_cache)
        : self(in_self), cache(in_cache) {}
    bool process(const btBroadphaseProxy* other) override {
        if (other != self) cache.addOverlappingPair(self, const_cast<btBroadphaseProxy*>(other));
        return true;
    }
    btBroadphaseProxy* self;
    btOverlappingPairCache& cache;
};

}  // namespace

PhysicsWorld::Bullet::Bullet() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime), bullet_(std::make_unique<Bullet>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        if (c->in_bullet_) bullet_->world.removeCollisionObject(c->object_.get());
        c->in_bullet_ = false;
        c->world_ = nullptr;
    }
}

// --- membership ---

void PhysicsWorld::add(Collider& collider) {
    if (collider.world_ == this) return;
    collider.world_ = this;
    colliders_.push_back(&collider);
    collider.sync();
    place_in_bullet(collider);
}

void PhysicsWorld::place_in_bullet(Collider& c) {
    const bool wanted = c.shape_ != nullptr;
    if (wanted && !c.in_bullet_) {
        bullet_->world.addCollisionObject(c.object_.get());
    } else if (!wanted && c.in_bullet_) {
        bullet_->world.removeCollisionObject(c.object_.get());
    }
    c.in_bullet_ = wanted;
}

void PhysicsWorld::reshaped(Collider& c) {
    const bool was_in = c.in_bullet_;
    place_in_bullet(c);
    if (!was_in || !c.in_bullet_) return;  // a new proxy has no old pairs
    // The pairs stay; their contact points, which describe the old shape, go.
    bullet_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
        c.object_->getBroadphaseHandle(), &bullet_->dispatcher);
    bullet_->world.updateSingleAabb(c.object_.get());
}

void PhysicsWorld::refilter(Collider& c) {
    if (!c.in_bullet_) return;
    // The filter only judges pairs as they appear: drop this proxy's and find them again.
    btBroadphaseProxy* handle = c.object_->getBroadphaseHandle();
    btOverlappingPairCache& cache = *bullet_->broadphase.getOverlappingPairCache();
    cache.removeOverlappingPairsContainingProxy(handle, &bullet_->dispatcher);
    PairFinder finder(handle, cache);
    bullet_->broadphase.aabbTest(handle->m_aabbMin, handle->m_aabbMax, finder);
}

void PhysicsWorld::remove(Collider& c, bool silent) {
    auto it = std::find(colliders_.begin(), colliders_.end(), &c);
    if (it == colliders_.end()) return;
    colliders_.erase(it);
    if (c.in_bullet_) bullet_->world.removeCollisionObject(c.object_.get());
    c.in_bullet_ = false;
    c.world_ = nullptr;

    // Matched by id: in a destructor the handles to `c` already read as null.
    const int id = c.instance_id();
    std::vector<Ref<Collider>> others;
    for (auto pair = contacts_.begin(); pair != contacts_.end();) {
        if (pair->first.first != id && pair->first.second != id) {
            ++pair;
            continue;
        }
        if (pair->second.announced)
            others.push_back(pair->first.first == id ? pair->second.second : pair->second.first);
        pair = contacts_.erase(pair);
    }
    if (silent || !reportable(&c)) return;

    // A handler may destroy either end before the next call.
    const Ref<Collider> self(c);
    for (const Ref<Collider>& other : others) {
        if (!reportable(other.get()) || !reportable(self.get())) continue;
        runtime_.dispatch_contact(other->scene_object(), Phase::Leave, c);
        if (!reportable(other.get()) || !reportable(self.get())) continue;
        runtime_.dispatch_contact(c.scene_object(), Phase::Leave, *other);
    }
}

// --- the step ---

void PhysicsWorld::sync() {
    for (Collider* c : colliders_)
        c->sync();
}

void PhysicsWorld::on_physics() {
    sync();
    bullet_->world.performDiscreteCollisionDetection();
    report_contacts();
}

std::map<PhysicsWorld::PairKey, std::pair<Collider*, Collider*>> PhysicsWorld::overlapping_pairs() {
    std::map<PairKey, std::pair<Collider*, Collider*>> out;
    btCollisionDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // A manifold exists as soon as the boxes overlap; only a point inside counts.
        bool inside = false;
        for (int p = 0; p < manifold->getNumContacts() && !inside; ++p)
            inside = manifold->getContactPoint(p).getDistance() < 0.0f;
        // Each step judges by its own points, not by ones kept from earlier steps.
        manifold->clearManifold();
        if (!inside) continue;
        Collider* a = collider_of(manifold->getBody0());
        Collider* b = collider_of(manifold->getBody1());
        if (!a->is_trigger() && !b->is_trigger()) continue;
        if (a->instance_id() > b->instance_id()) std::swap(a, b);
        out.emplace(PairKey{a->instance_id(), b->instance_id()}, std::pair{a, b});
    }
    return out;
}

void PhysicsWorld::report_contacts() {
    struct Event {
        PairKey key;
        Ref<Collider> a;
        Ref<Collider> b;
    };
    const auto now = overlapping_pairs();
    std::vector<Event> leaves, enters, stays;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        Event event{it->first, it->second.first, it->second.second};
        if (now.contains(it->first)) {
            stays.push_back(std::move(event));
            ++it;
        } else {
            if (it->second.announced) leaves.push_back(std::move(event));
            it = contacts_.erase(it);
        }
    }
    for (const auto& [key, pair] : now) {
        if (contacts_.contains(key)) continue;
        contacts_.emplace(key, Contact{pair.first, pair.second});
        enters.push_back({key, pair.first, pair.second});
    }

    // Handlers may disable or destroy colliders as they go: every call checks again that
    // both ends are still there and, but for a Leave, that the contact still is.
    auto deliver = [&](const Event& e, Phase phase) {
        auto live = [&] {
            if (!reportable(e.a.get()) || !reportable(e.b.get())) return false;
            if (phase == Phase::Leave) return true;
            auto it = contacts_.find(e.key);
            return it != contacts_.end() && (phase == Phase::Enter || it->second.announced);
        };
        if (!live()) return;
        if (phase == Phase::Enter) contacts_.at(e.key).announced = true;
        runtime_.dispatch_contact(e.a->scene_object(), phase, *e.b);
        if (!live()) return;
        runtime_.dispatch_contact(e.b->scene_object(), phase, *e.a);
    };
    for (const Event& e : leaves)
        deliver(e, Phase::Leave);
    for (const Event& e : enters)
        deliver(e, Phase::Enter);
    for (const Event& e : stays)
        deliver(e, Phase::Stay);
}

}  // namespace engine
