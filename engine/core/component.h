#pragma once

// Component: a piece of behaviour on a scene object. Game classes derive from it and
// override the hooks they need; the engine calls them at fixed points of the frame
// (see engine/core/README.md for the order and the rules).

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
class Runtime;
class SceneObject;
class Transform;

// A component type lists the components it needs with
//   using RequiredComponents = engine::Requires<MeshFilter, MeshRenderer>;
// Adding it adds the missing ones first.
template <class... Ts>
struct Requires {};

class Component : public Object {
public:
    ~Component() override;

    SceneObject& scene_object() const { return *object_; }
    Transform& transform() const;
    // The name of its scene object.
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    // A disabled component gets no per-frame calls; its delayed calls and routines go on.
    void set_enabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool active_and_enabled() const;
    // Destroyed, or being destroyed right now (its hooks are running).
    bool destroying() const { return destroying_; }

    // Components on the same scene object.
    template <class T>
    T* get_component() const;
    template <class T>
    T& add_component();

    // Delayed calls by name. register_call names a callable of this component; call_later
    // runs it once, delay seconds of game time from now, never in the current frame. The
    // call runs even while the component is disabled or its object inactive, and dies
    // with the component. An unknown name raises InvalidOperationError.
    void register_call(std::string name, std::function<void()> call);
    void call_later(std::string_view name, float delay);
    // Drops this component's pending calls of that name.
    void cancel_calls(std::string_view name);
    bool has_pending_call(std::string_view name) const;

    // Starts a routine owned by this component and runs it up to its first wait.
    // Raises InvalidOperationError when the object is inactive. An error raised by the
    // routine's first part passes to the caller; later ones are logged.
    RoutineId start_routine(Routine routine);
    void stop_routine(RoutineId id);
    void stop_all_routines();

protected:
    Component() = default;

    // Once, when the component is added to an active object or its object first becomes
    // active (after the scene builder, in creation order, while a builder runs).
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    // Once, at the start of the first frame in which the component is enabled and active.
    virtual void on_first_frame() {}
    virtual void on_frame() {}
    virtual void on_physics_step() {}
    virtual void on_late_frame() {}
    // Trigger contacts, after each physics step.
    virtual void on_contact_enter(Collider& /*other*/) {}
    virtual void on_contact_stay(Collider& /*other*/) {}
    virtual void on_contact_leave(Collider& /*other*/) {}
    // The application was paused (true) or resumed (false).
    virtual void on_pause(bool /*paused*/) {}
    // Once, when the component or its object is destroyed, if on_create ran.
    virtual void on_destroy() {}

private:
    friend class Runtime;
    friend class SceneObject;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;

    // Life-cycle state, kept by the runtime.
    bool created_ = false;           // on_create has run
    bool enable_hooked_ = false;     // on_enable ran last (not on_disable): gets frame calls
    bool first_frame_done_ = false;  // on_first_frame has run
    bool first_frame_pending_ = false;
    bool sync_held_ = false;  // waiting for the scene builder to return
    bool destroying_ = false;
    std::size_t runtime_index_ = 0;  // place in the runtime's list of components

    std::vector<std::pair<std::string, std::function<void()>>> calls_;
};

}  // namespace engine

#include "engine/core/scene_object.h"

namespace engine {

template <class T>
T* Component::get_component() const {
    return object_->get_component<T>();
}

template <class T>
T& Component::add_component() {
    return object_->add_component<T>();
}

}  // namespace engine
