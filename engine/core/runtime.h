#pragma once

// Runtime: the running engine. It owns the loaded scenes, the frame loop, the frame clock,
// delayed calls, routines, deferred destructions and the engine's systems. One runtime
// runs at a time; the engine's static facades (Time, Scenes, Application, SceneObject::
// create, destroy, find_active_component) act on it.
//
// The frame, in order:
//   1. input (systems)
//   2. pending on_first_frame hooks
//   3. the fixed steps the accumulated game time allows, 50 a second; each runs the
//      on_physics_step hooks, then the systems' collision detection and contacts
//   4. on_frame hooks
//   5. due delayed calls, then routines whose waits are over
//   6. tweens and animation (systems)
//   7. on_late_frame hooks
//   8. rendering (systems)
//   9. deferred destructions, then a pending scene load
// A hook that raises an error is logged at the error level and the frame goes on.

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/system.h"

namespace engine {

struct RuntimeOptions {
    // The real-time source; null means the system's steady clock.
    Clock* clock = nullptr;
    // Longest frame the runtime accounts for: a longer pause (a breakpoint, a stalled
    // device) counts as this long, so physics does not try to catch up all at once.
    double max_frame_time = 1.0 / 3.0;
    // Longest stretch of time one pass of the game's hooks covers. A slower frame is played
    // as several passes of at most this long, drawn once at the end: what moves a little each
    // frame moves as far in a second at 5 frames a second as at 60, and a slow screen costs
    // game logic, not the game's pace. Beyond max_frame_time the game plays in slow motion.
    double max_update_time = 1.0 / 20.0;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    // Destroys every object (running their hooks), then the systems.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The running runtime; raises InvalidOperationError when there is none.
    static Runtime& current();
    static Runtime* current_or_null() { return current_; }

    // Replaces the loaded scene at once, between frames (start-up, tests).
    void load_scene_now(std::string_view name);
    // Runs one frame, its length read from the clock (in passes of at most max_update_time,
    // each a frame of the game's hooks, the last one drawn).
    void frame();

    // The engine subsystem of type S, made on first use (with this runtime if S takes one).
    template <class S>
    S& system();
    template <class S>
    S* find_system() const;

    Scene& active_scene() { return *active_scene_; }
    Scene& persistent_scene() { return *persistent_scene_; }
    // Where SceneObject::create puts new objects: the scene being built, else the active one.
    Scene& target_scene() { return building_ != nullptr ? *building_ : *active_scene_; }

    // Every live component in creation order (null where one was destroyed this frame).
    const std::vector<Component*>& components() const { return components_; }
    // The first live component for which `match` holds, on an object active in the hierarchy.
    Component* find_active_component(const std::function<bool(Component&)>& match) const;

    // Calls every created, enabled and active component's on_pause.
    void broadcast_pause(bool paused);

    // Hands a trigger contact to every enabled component of `object` (physics calls it after
    // each fixed step). Nothing reaches an object that is being destroyed.
    enum class ContactPhase { Enter, Stay, Leave };
    void dispatch_contact(SceneObject& object, ContactPhase phase, Collider& other);

    // --- time ---
    struct TimeState {
        double now = 0.0;
        double unscaled_now = 0.0;
        double fixed_now = 0.0;
        float delta = 0.0f;
        float unscaled_delta = 0.0f;
        float frame_delta = 0.0f;  // delta outside physics steps
        float scale = 1.0f;
        float fixed_step = 0.02f;
        std::uint64_t frame = 0;
        bool in_physics_step = false;
    };
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    double real_time() const { return clock_->now() - real_start_; }
    double max_frame_time() const { return max_frame_time_; }
    void set_max_frame_time(double seconds) { max_frame_time_ = seconds; }
    double max_update_time() const { return max_update_time_; }
    void set_max_update_time(double seconds) { max_update_time_ = seconds; }

    // --- used by the facades ---
    void request_load(std::string_view name);
    void schedule_destroy(Object& target, float delay);
    void destroy_now(SceneObject& object);
    void destroy_now(Component& component);
    void schedule_call(Component& owner, std::string name, float delay);
    void cancel_calls(const Component& owner, std::string_view name);
    bool has_pending_call(const Component& owner, std::string_view name) const;
    RoutineId start_routine(Component& owner, Routine routine);
    void stop_routine(const Component& owner, RoutineId id);
    void stop_routines(const Component& owner);

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;

    struct DelayedCall {
        Ref<Component> owner;
        std::string name;
        double due;
        std::uint64_t frame;  // the frame that scheduled it
    };
    struct RoutineEntry {
        Ref<Component> owner;
        Component* owner_key;  // to find the entries of a component while it is destroyed
        std::unique_ptr<RoutineRunner> runner;  // null once the routine has ended
        RoutineId id;
    };
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };

    template <class F>
    void guarded(Component& component, const char* hook, F&& call);
    void run_first_frames();
    void run_pass(double elapsed, bool drawn);
    void run_physics_steps(double game_elapsed);
    void run_due_calls();
    void run_routines();
    void end_of_frame();
    void run_pending_destroys(bool all_due_now);
    void replace_scene(const std::string& name);
    // Destroys every object of the scene, running their hooks.
    void clear_scene(Scene& scene);
    void destroy_tree(SceneObject& root, bool run_hooks);

    // Brings a component's hooks in line with its flags (create, enable, disable).
    void sync(Component& component);
    void sync_tree(SceneObject& object);
    void register_component(Component& component);
    void update_active_in_hierarchy(SceneObject& object);
    void move_to_scene(SceneObject& object, Scene& scene);
    void stop_routine_entry(RoutineEntry& entry);
    void free_graveyard();

    static Runtime* current_;

    std::unique_ptr<SystemClock> own_clock_;
    Clock* clock_;
    double real_start_;
    double last_real_;
    double max_frame_time_;
    double max_update_time_;
    TimeState time_;
    double accumulator_ = 0.0;
    bool in_frame_ = false;

    std::unique_ptr<Scene> active_scene_;
    std::unique_ptr<Scene> persistent_scene_;
    Scene* building_ = nullptr;
    std::vector<Ref<Component>> held_syncs_;
    std::optional<std::string> pending_load_;

    std::vector<Component*> components_;
    bool components_have_holes_ = false;
    std::vector<Ref<Component>> first_frame_queue_;
    std::vector<DelayedCall> calls_;
    std::vector<RoutineEntry> routines_;
    RoutineId next_routine_id_ = 1;
    RoutineId running_routine_ = 0;
    bool running_routine_stopped_ = false;
    std::vector<PendingDestroy> pending_destroys_;

    std::vector<std::unique_ptr<SceneObject>> object_graveyard_;
    std::vector<std::unique_ptr<Component>> component_graveyard_;

    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systems_by_type_;
};

template <class S>
S& Runtime::system() {
    if (S* found = find_system<S>()) return *found;
    std::unique_ptr<S> made;
    if constexpr (std::is_constructible_v<S, Runtime&>) {
        made = std::make_unique<S>(*this);
    } else {
        made = std::make_unique<S>();
    }
    S& ref = *made;
    systems_by_type_[std::type_index(typeid(S))] = made.get();
    systems_.push_back(std::move(made));
    return ref;
}

template <class S>
S* Runtime::find_system() const {
    auto it = systems_by_type_.find(std::type_index(typeid(S)));
    return it == systems_by_type_.end() ? nullptr : static_cast<S*>(it->second);
}

// The first component of type T (or derived from it) on an object active in the
// hierarchy of the loaded scenes, in creation order; null when there is none or no
// runtime is running.
template <class T>
T* find_active_component() {
    Runtime* runtime = Runtime::current_or_null();
    if (runtime == nullptr) return nullptr;
    Component* found = runtime->find_active_component(
        [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
    return dynamic_cast<T*>(found);
}

}  // namespace engine
