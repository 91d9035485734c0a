/*
 * Drives the engine's frame loop and decides when components get their hooks and when objects are
 * freed. Each pass of frame() advances the times, runs input, first frames, physics, frame hooks,
 * delayed calls, routines, animation, late hooks and, on the last pass, rendering, then closes
 * with end_of_frame(). Destruction has two stages: hooks run and handles go null at once, while
 * the memory sits in a graveyard until no hook of that pass can still be using it. Hooks may add,
 * disable or destroy things in the middle of a loop, so lists are walked by index or as copies,
 * and removed entries are nulled or marked first and erased later. Scene loads asked for during a
 * frame wait for the end of the pass.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/free_memory.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/core/type_name.h"

namespace engine {

// Set as the constructor's last step and cleared as the destructor's last, so a constructor that
// throws leaves no half-made runtime to be found.
Runtime* Runtime::current_ = nullptr;

namespace {

// Hooks of the old objects may make new objects while they are destroyed; a few rounds
// catch those, and a hook that keeps making objects for ever cannot hang the engine.
constexpr int kMaxDestroyRounds = 8;

// Lists a parent before its children, the order in which destroy_tree() then runs the hooks.
void collect_tree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (std::size_t i = 0; i < root.transform().child_count(); ++i)
        collect_tree(root.transform().child(i).scene_object(), out);
}

// Returns a copy, because the hooks called while walking it may add components to the object or
// remove them.
std::vector<Component*> components_of(const SceneObject& object) {
    std::vector<Component*> out;
    out.reserve(object.component_count());
    for (std::size_t i = 0; i < object.component_count(); ++i)
        out.push_back(&object.component(i));
    return out;
}

}  // namespace

// Refuses a second runtime before anything is built. A clock passed in the options stays the
// caller's and must outlive the runtime; without one the runtime owns a SystemClock.
Runtime::Runtime(RuntimeOptions options) {
    check_main_thread("The engine runtime");
    if (current_ != nullptr) throw InvalidOperationError("An engine runtime is already running.");
    if (options.clock == nullptr) {
        own_clock_ = std::make_unique<SystemClock>();
        clock_ = own_clock_.get();
    } else {
        clock_ = options.clock;
    }
    // Starting last_real_ at the present makes the first frame measure its time from construction.
    real_start_ = last_real_ = clock_->now();
    max_frame_time_ = options.max_frame_time;
    max_update_time_ = options.max_update_time;
    active_scene_ = std::make_unique<Scene>("");
    persistent_scene_ = std::make_unique<Scene>("Persistent");
    current_ = this;
}

// The scenes are cleared while current_ and the systems still stand, so the last on_disable and
// on_destroy hooks can use both. Routines go before the graveyard, so their coroutine frames are
// destroyed while the memory of their owners is still held.
Runtime::~Runtime() {
    clear_scene(*active_scene_);
    clear_scene(*persistent_scene_);
    routines_.clear();
    free_graveyard();
    active_scene_.reset();
    persistent_scene_.reset();
    // Last made, first gone; each leaves the lookup before it goes, so that a system still
    // to go (the UI unregistering from the renderer) finds it gone instead of freed.
    while (!systems_.empty()) {
        std::unique_ptr<System> last = std::move(systems_.back());
        systems_.pop_back();
        // Removes every type entry that leads to this system, as one system may be listed under
        // several types.
        std::erase_if(systems_by_type_,
                      [&](const auto& entry) { return entry.second == last.get(); });
        last.reset();
    }
    current_ = nullptr;
}

Runtime& Runtime::current() {
    if (current_ == nullptr) throw InvalidOperationError("No engine runtime is running.");
    return *current_;
}

// --- hooks ---

template <class F>
void Runtime::guarded(Component& component, const char* hook, F&& call) {
    // An error ends only the hook that raised it: it is logged and the loop that called goes on
    // with the next component. Code that must react to a failure has to notice that its own result
    // was never set, as run_routines() does.
    try {
        call();
    } catch (const std::exception& e) {
        Log::error("{} in {}.{} on \"{}\": {}", type_name_of(e), type_name_of(component), hook,
                   component.name(), e.what());
    } catch (...) {
        Log::error("Unknown error in {}.{} on \"{}\"", type_name_of(component), hook,
                   component.name());
    }
}

void Runtime::register_component(Component& component) {
    // The index lets destruction null the component's entry without a search. It must equal the
    // position in components_, so end_of_frame() renumbers after it closes the holes.
    component.runtime_index_ = components_.size();
    components_.push_back(&component);
}

// Brings a component's hooks into line with its flags, and may be called again from inside the
// hooks it runs. Each flag is therefore changed before its hook is called, so a nested call sees
// the new state and does not run the same hook twice.
void Runtime::sync(Component& c) {
    if (c.destroying_) return;
    // While a scene is being built, the component is only noted, once, and replace_scene() syncs
    // it after the builder ends. Its hooks then find the whole scene in place.
    if (building_ != nullptr) {
        if (!c.sync_held_) {
            c.sync_held_ = true;
            held_syncs_.emplace_back(c);
        }
        return;
    }
    const SceneObject& object = *c.object_;
    if (!object.active_in_hierarchy_) {
        if (c.enable_hooked_) {
            c.enable_hooked_ = false;
            guarded(c, "on_disable", [&] { c.on_disable(); });
        }
        // Stopped even when on_disable did not run just now: a disabled component on an active
        // object keeps its routines, and they must end when the object is deactivated.
        if (c.created_) stop_routines(c);
        return;
    }
    // Depends on the object being active and not on enabled_, so a component that starts disabled
    // still gets on_create.
    if (!c.created_) {
        c.created_ = true;
        guarded(c, "on_create", [&] { c.on_create(); });
        if (c.destroying_) return;
    }
    // Read again: on_create may have changed the flags (and synced the component itself).
    bool should_be_enabled = c.enabled_ && object.active_in_hierarchy_;
    if (should_be_enabled && !c.enable_hooked_) {
        c.enable_hooked_ = true;
        // The pending flag keeps a component that is switched off and on again before its first
        // frame from being queued twice.
        if (!c.first_frame_done_ && !c.first_frame_pending_) {
            c.first_frame_pending_ = true;
            first_frame_queue_.emplace_back(c);
        }
        guarded(c, "on_enable", [&] { c.on_enable(); });
    } else if (!should_be_enabled && c.enable_hooked_) {
        c.enable_hooked_ = false;
        guarded(c, "on_disable", [&] { c.on_disable(); });
    }
}

// Syncs the object's own components only; update_active_in_hierarchy() does the descent to the
// children.
void Runtime::sync_tree(SceneObject& object) {
    for (Component* c : components_of(object))
        sync(*c);
}

// An object is active when its own flag and its parent's result both are: under an inactive
// parent, a child with active_self_ true still comes out inactive. The parent's flag must be
// settled before the children are visited, since they read it.
void Runtime::update_active_in_hierarchy(SceneObject& object) {
    const Transform* parent = object.transform_.parent();
    bool active =
        object.active_self_ && (parent == nullptr || parent->scene_object().active_in_hierarchy_);
    if (active == object.active_in_hierarchy_) return;  // then its children are unchanged too
    object.active_in_hierarchy_ = active;
    sync_tree(object);
    // The child count is read again on each turn, because the hooks run by the sync may have
    // changed the hierarchy.
    for (std::size_t i = 0; i < object.transform_.child_count(); ++i)
        update_active_in_hierarchy(object.transform_.child(i).scene_object());
}

// The tree is collected before anything moves, then each object is handed over singly, since a
// scene releases and adopts one object at a time.
void Runtime::move_to_scene(SceneObject& root, Scene& scene) {
    if (root.scene_ == &scene) return;
    std::vector<SceneObject*> tree;
    collect_tree(root, tree);
    for (SceneObject* object : tree)
        scene.adopt(object->scene_->release(*object));
}

// Returns the first match in registration order. Only the object has to be active, so a disabled
// component can be found too.
Component* Runtime::find_active_component(const std::function<bool(Component&)>& match) const {
    for (Component* c : components_) {
        if (c != nullptr && !c->destroying_ && c->object_->active_in_hierarchy_ && match(*c))
            return c;
    }
    return nullptr;
}

void Runtime::broadcast_pause(bool paused) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // Asks for created_ and not enable_hooked_, so disabled components on active objects hear
        // of the pause as well.
        if (c != nullptr && c->created_ && !c->destroying_ && c->object_->active_in_hierarchy_)
            guarded(*c, "on_pause", [&] { c->on_pause(paused); });
    }
}

void Runtime::dispatch_contact(SceneObject& object, ContactPhase phase, Collider& other) {
    if (object.destroying_) return;
    for (Component* c : components_of(object)) {
        // Checked afresh for each component, since the hook of an earlier one may have disabled or
        // destroyed this one.
        if (!c->enable_hooked_ || c->destroying_) continue;
        switch (phase) {
            case ContactPhase::Enter:
                guarded(*c, "on_contact_enter", [&] { c->on_contact_enter(other); });
                break;
            case ContactPhase::Stay:
                guarded(*c, "on_contact_stay", [&] { c->on_contact_stay(other); });
                break;
            case ContactPhase::Leave:
                guarded(*c, "on_contact_leave", [&] { c->on_contact_leave(other); });
                break;
        }
    }
}

// --- the frame ---

void Runtime::frame() {
    if (in_frame_) throw InvalidOperationError("A frame is already running.");
    in_frame_ = true;
    // Clears the flag even when an error leaves the frame. Component hooks are guarded, but the
    // systems' calls are not, and a flag left set would refuse every later frame.
    struct FrameEnd {
        bool& flag;
        ~FrameEnd() { flag = false; }
    } frame_end{in_frame_};

    double real = clock_->now();
    // A clock that steps back counts as no time, and a long stall counts as max_frame_time_ at
    // most.
    double elapsed = std::clamp(real - last_real_, 0.0, max_frame_time_);
    last_real_ = real;
    // A slow frame's time is played in equal passes none longer than max_update_time; only
    // the last is drawn.
    int passes = 1;
    // With 0.05 s elapsed and a limit of 0.02 s the ratio is 2.5, which gives three passes of
    // about 0.0167 s. The tolerance keeps a ratio that rounding pushed just above a whole number
    // from adding a pass. A limit of zero or infinity means a single pass.
    if (max_update_time_ > 0.0 && std::isfinite(max_update_time_) && elapsed > max_update_time_ + kTimeTolerance)
        passes = static_cast<int>(std::ceil(elapsed / max_update_time_ - kTimeTolerance));
    // Each pass is a full frame to the game: it has its own frame number, and destructions and
    // scene loads take effect before the next pass begins.
    for (int pass = 1; pass <= passes; ++pass) {
        run_pass(elapsed / passes, pass == passes);
        end_of_frame();
    }
}

void Runtime::run_pass(double elapsed, bool drawn) {
    // With 0.02 s elapsed and a scale of 0.5, unscaled_delta is 0.02 while frame_delta and delta
    // are 0.01. The running totals add the double values, so the rounding of the float deltas does
    // not build up in them.
    time_.frame += 1;
    time_.unscaled_delta = static_cast<float>(elapsed);
    time_.frame_delta = static_cast<float>(elapsed * time_.scale);
    time_.delta = time_.frame_delta;
    time_.unscaled_now += elapsed;
    time_.now += elapsed * time_.scale;

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->on_input();
    run_first_frames();
    run_physics_steps(elapsed * time_.scale);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // A component enabled after run_first_frames() in this pass is passed over here, so
        // on_first_frame comes before any other per-frame hook.
        if (c != nullptr && c->enable_hooked_ && c->first_frame_done_)
            guarded(*c, "on_frame", [&] { c->on_frame(); });
    }
    run_due_calls();
    run_routines();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->on_animate();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c != nullptr && c->enable_hooked_ && c->first_frame_done_)
            guarded(*c, "on_late_frame", [&] { c->on_late_frame(); });
    }
    if (drawn)
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->on_render();
}

void Runtime::run_first_frames() {
    if (first_frame_queue_.empty()) return;
    // Components that appear during these hooks wait for the next frame.
    std::vector<Ref<Component>> batch = std::move(first_frame_queue_);
    first_frame_queue_.clear();
    for (const Ref<Component>& ref : batch) {
        Component* c = ref.get();
        if (c == nullptr) continue;
        // Cleared before the test below, so that a component skipped for being disabled can be
        // queued again by sync().
        c->first_frame_pending_ = false;
        // A component disabled meanwhile is queued again when it is next enabled.
        if (c->first_frame_done_ || !c->enable_hooked_) continue;
        c->first_frame_done_ = true;
        guarded(*c, "on_first_frame", [&] { c->on_first_frame(); });
    }
}

// Game time is saved up and spent in whole steps. With a step of 0.02 and 0.05 coming in, two
// steps run and 0.01 stays for the next pass; a short pass may run none.
void Runtime::run_physics_steps(double game_elapsed) {
    accumulator_ += game_elapsed;
    const double step = time_.fixed_step;
    while (accumulator_ + kTimeTolerance >= step) {
        accumulator_ -= step;
        time_.fixed_now += step;
        time_.in_physics_step = true;
        // Inside a step delta reads as the fixed step, and it goes back to the frame's value
        // afterwards for the hooks that follow.
        time_.delta = time_.fixed_step;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (c != nullptr && c->enable_hooked_ && c->first_frame_done_)
                guarded(*c, "on_physics_step", [&] { c->on_physics_step(); });
        }
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->on_physics();
        time_.in_physics_step = false;
        time_.delta = time_.frame_delta;
    }
}

// --- delayed calls ---

void Runtime::schedule_call(Component& owner, std::string name, float delay) {
    // The frame number is stored so that a call with no delay still waits for a later pass.
    calls_.push_back({Ref<Component>(owner), std::move(name), time_.now + delay, time_.frame});
}

void Runtime::cancel_calls(const Component& owner, std::string_view name) {
    // Only marked here: the list may be running right now.
    for (DelayedCall& call : calls_)
        if (call.owner.get() == &owner && call.name == name) call.owner.reset();
}

bool Runtime::has_pending_call(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& call) {
        return call.owner.get() == &owner && call.name == name;
    });
}

// Calls scheduled by a running call carry the present frame number, so this loop reaches them but
// skips them, and a call that reschedules itself cannot keep the loop going.
void Runtime::run_due_calls() {
    if (calls_.empty()) return;
    // In the order they were scheduled; the list may grow while calls run.
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].frame >= time_.frame || time_.now + kTimeTolerance < calls_[i].due) continue;
        Component* owner = calls_[i].owner.get();
        // Name and owner are taken out of the entry before the call, which may grow calls_ and
        // move its entries. Emptying the owner also means that the running call no longer counts
        // as pending, and can schedule itself anew.
        std::string name = std::move(calls_[i].name);
        calls_[i].owner.reset();  // done
        if (owner == nullptr) continue;
        auto it = std::find_if(owner->calls_.begin(), owner->calls_.end(),
                               [&](const auto& entry) { return entry.first == name; });
        if (it == owner->calls_.end()) continue;
        std::function<void()> call = it->second;  // the call may register others
        guarded(*owner, name.c_str(), call);
    }
    // Drops finished and cancelled calls along with those whose owner has been destroyed.
    std::erase_if(calls_, [](const DelayedCall& call) { return !call.owner; });
}

// --- routines ---

namespace {

// One entry for each routine now inside advance(). A coroutine may be destroyed only while
// suspended, so a stop that reaches a running one sets `stopped`, and whoever resumed it drops it
// afterwards.
struct RunningRoutine {
    RoutineId id;
    const Component* owner;
    bool stopped;
};
std::vector<RunningRoutine> g_running;  // innermost last: a routine may start another

}  // namespace

// Runs the routine up to its first wait before returning. An error in that stretch passes to the
// caller, while errors after later waits are logged by run_routines(). The id is returned even
// when the routine has already ended.
RoutineId Runtime::start_routine(Component& owner, Routine routine) {
    if (!routine) throw ArgumentAbsentError("The routine is empty.", "routine");
    if (owner.destroying_ || !owner.object_->active_in_hierarchy_) {
        throw InvalidOperationError("A routine cannot start on \"" + owner.name() +
                                    "\": the object is inactive.");
    }
    auto runner = std::make_unique<RoutineRunner>();
    runner->start(std::move(routine));
    RoutineId id = next_routine_id_++;
    g_running.push_back({id, &owner, false});
    bool waiting = false;
    try {
        waiting = runner->advance();
    } catch (...) {
        // The entry must go before the error passes on, or the stack would keep naming a routine
        // that no longer runs.
        g_running.pop_back();
        throw;
    }
    bool stopped = g_running.back().stopped;
    g_running.pop_back();
    // A routine that ended or was stopped is never stored; its runner is freed on return. The
    // plain owner address is kept beside the Ref so that the stop functions can match entries by
    // address.
    if (waiting && !stopped) routines_.push_back({Ref<Component>(owner), &owner, std::move(runner), id});
    return id;
}

void Runtime::stop_routine_entry(RoutineEntry& entry) {
    if (!entry.runner) return;
    for (RunningRoutine& running : g_running) {
        if (running.id == entry.id) {
            running.stopped = true;  // ended once it gives control back
            return;
        }
    }
    // Leaves an entry without a runner in place, since run_routines() may be walking the list by
    // index; that function erases such entries.
    entry.runner.reset();
}

void Runtime::stop_routine(const Component& owner, RoutineId id) {
    // A routine in its first stretch is not in routines_ yet, so the running ones are searched
    // too. An id that belongs to another component is ignored.
    for (RunningRoutine& running : g_running)
        if (running.id == id && running.owner == &owner) running.stopped = true;
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].id == id && routines_[i].owner_key == &owner)
            stop_routine_entry(routines_[i]);
}

void Runtime::stop_routines(const Component& owner) {
    for (RunningRoutine& running : g_running)
        if (running.owner == &owner) running.stopped = true;
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].owner_key == &owner) stop_routine_entry(routines_[i]);
}

void Runtime::run_routines() {
    if (routines_.empty()) return;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].runner) continue;
        Component* owner = routines_[i].owner.get();
        RoutineId id = routines_[i].id;
        if (owner == nullptr) {
            routines_[i].runner.reset();
            continue;
        }
        // Held here: a routine may start others, which appends to routines_.
        RoutineRunner* runner = routines_[i].runner.get();
        detail::WaitState& wait = runner->wait();
        // Holds back waits begun in this pass, including those of routines started while this loop
        // runs.
        if (wait.frame >= time_.frame) continue;
        bool ready = false;
        switch (wait.kind) {
            case detail::WaitKind::None:
            case detail::WaitKind::NextFrame:
                ready = true;
                break;
            case detail::WaitKind::GameSeconds:
                ready = time_.now + kTimeTolerance >= wait.until;
                break;
            case detail::WaitKind::RealSeconds:
                ready = real_time() + kTimeTolerance >= wait.until;
                break;
            case detail::WaitKind::Until:
                // A predicate that throws is logged and leaves `ready` false, so it is asked again
                // next frame. An empty predicate counts as true.
                guarded(*owner, "routine wait",
                        [&] { ready = !wait.predicate || wait.predicate(); });
                break;
        }
        if (!ready) continue;

        // Until the next awaiter says otherwise, a routine waits for the next frame.
        wait = {detail::WaitKind::NextFrame, 0.0, time_.frame, {}};
        g_running.push_back({id, owner, false});
        bool waiting = false;
        // When the routine ends with an error, `waiting` keeps its false value, so the entry is
        // dropped below like that of a routine that finished.
        guarded(*owner, "routine", [&] { waiting = runner->advance(); });
        bool stopped = g_running.back().stopped;
        g_running.pop_back();
        if (!waiting || stopped) routines_[i].runner.reset();  // index still valid: entries are only appended meanwhile
    }
    std::erase_if(routines_, [](const RoutineEntry& entry) { return !entry.runner; });
}

// --- destruction ---

void Runtime::schedule_destroy(Object& target, float delay) {
    // The delay is in game time and a negative one counts as zero. Even then the target lives
    // until the next run_pending_destroys().
    pending_destroys_.push_back({Ref<Object>(target), time_.now + std::max(delay, 0.0f)});
}

void Runtime::run_pending_destroys(bool all_due_now) {
    if (pending_destroys_.empty()) return;
    // The list is taken out whole, so destructions that hooks schedule meanwhile gather in the
    // emptied list for a later call. Entries not yet due are put back there.
    std::vector<PendingDestroy> batch = std::move(pending_destroys_);
    pending_destroys_.clear();
    for (PendingDestroy& entry : batch) {
        Object* target = entry.target.get();
        // The target may already be gone, for example with its parent or through a second request
        // for the same object.
        if (target == nullptr) continue;
        if (!all_due_now && time_.now + kTimeTolerance < entry.due) {
            pending_destroys_.push_back(std::move(entry));
            continue;
        }
        if (auto* object = dynamic_cast<SceneObject*>(target)) {
            destroy_now(*object);
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            destroy_now(*component);
        }
    }
}

void Runtime::destroy_now(SceneObject& root) {
    destroy_tree(root, true);
}

// Works in stages over the whole tree: mark everything, run every on_disable, then stop routines
// and run every on_destroy, and only then void the handles. So a hook can still reach the other
// objects of the tree through their Refs. With run_hooks false the same steps happen without the
// hooks.
void Runtime::destroy_tree(SceneObject& root, bool run_hooks) {
    if (root.destroying_) return;
    std::vector<SceneObject*> tree;
    collect_tree(root, tree);
    std::vector<std::vector<Component*>> components;
    for (SceneObject* object : tree) {
        // Marking comes first so that a hook that destroys part of this tree again returns at
        // once, and sync() leaves its components alone.
        object->destroying_ = true;
        components.push_back(components_of(*object));
        for (Component* c : components.back())
            c->destroying_ = true;
    }
    for (auto& list : components) {
        for (Component* c : list) {
            if (c->enable_hooked_) {
                c->enable_hooked_ = false;
                if (run_hooks) guarded(*c, "on_disable", [&] { c->on_disable(); });
            }
        }
    }
    for (auto& list : components) {
        for (Component* c : list) {
            stop_routines(*c);
            if (c->created_ && run_hooks) guarded(*c, "on_destroy", [&] { c->on_destroy(); });
        }
    }
    root.transform_.detach_from_parent();
    for (SceneObject* object : tree) {
        for (Component* c : components_of(*object)) {
            c->destroying_ = true;  // also those added by the hooks above
            c->invalidate_handles();
            // Nulled rather than erased, because a loop over components_ by index may be on the
            // stack.
            components_[c->runtime_index_] = nullptr;
        }
        components_have_holes_ = true;
        object->invalidate_handles();
        // The scene gives up ownership here, but the object is kept until free_graveyard(), as one
        // of its own hooks may be what led to this call.
        object_graveyard_.push_back(object->scene_->release(*object));
    }
}

void Runtime::destroy_now(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    if (c.enable_hooked_) {
        c.enable_hooked_ = false;
        guarded(c, "on_disable", [&] { c.on_disable(); });
    }
    stop_routines(c);
    // on_destroy pairs with on_create: a component whose object was never active gets neither.
    if (c.created_) guarded(c, "on_destroy", [&] { c.on_destroy(); });
    c.invalidate_handles();
    components_[c.runtime_index_] = nullptr;
    components_have_holes_ = true;
    auto& owned = c.object_->components_;
    auto it =
        std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != owned.end()) {
        // Moved out before the erase, which would otherwise free a component that may still be
        // running a hook.
        component_graveyard_.push_back(std::move(*it));
        owned.erase(it);
    }
}

void Runtime::clear_scene(Scene& scene) {
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        // The list is taken afresh each round to pick up roots made by the last round's hooks. A
        // root destroyed meanwhile by another's hook is passed over by the destroying_ check.
        auto roots = scene.root_objects();
        if (roots.empty()) return;
        for (SceneObject* root : roots)
            destroy_now(*root);
    }
    auto left = scene.root_objects();
    if (left.empty()) return;
    Log::error("Objects kept appearing while the scene \"{}\" was cleared; {} left without hooks",
               scene.name(), left.size());
    // Hooks are left out here, as they could go on adding objects.
    for (SceneObject* root : left)
        destroy_tree(*root, false);
}

void Runtime::free_graveyard() {
    // Objects first: their destructors free their own components.
    object_graveyard_.clear();
    component_graveyard_.clear();
}

// --- scenes ---

void Runtime::request_load(std::string_view name) {
    if (!Scenes::is_registered(name)) {
        throw ArgumentError("No scene is registered under the name \"" + std::string(name) + "\".",
                            "name");
    }
    pending_load_ = std::string(name);
}

void Runtime::load_scene_now(std::string_view name) {
    if (in_frame_) throw InvalidOperationError("A scene cannot be replaced inside a frame.");
    request_load(name);
    // The request is taken out before the scene is replaced, so that one made by the old scene's
    // hooks or by the builder stays pending for the end of the next frame.
    std::string target = std::move(*pending_load_);
    pending_load_.reset();
    replace_scene(target);
    run_pending_destroys(false);
    free_graveyard();
}

// Expects a registered name, which request_load() has checked. The old objects are destroyed,
// hooks included, before the new scene is made, so the two never run side by side.
void Runtime::replace_scene(const std::string& name) {
    const Scenes::Builder* builder = Scenes::builder(name);
    clear_scene(*active_scene_);
    active_scene_ = std::make_unique<Scene>(name);
    building_ = active_scene_.get();
    struct FlushHeld {
        Runtime& runtime;
        // Runs when the builder returns and also when it throws. building_ is cleared first, or
        // sync() would hold the components again; those destroyed during the build are skipped
        // through their null Refs.
        ~FlushHeld() {
            runtime.building_ = nullptr;
            std::vector<Ref<Component>> held = std::move(runtime.held_syncs_);
            runtime.held_syncs_.clear();
            for (const Ref<Component>& ref : held) {
                if (Component* c = ref.get()) {
                    c->sync_held_ = false;
                    runtime.sync(*c);
                }
            }
        }
    } flush{*this};
    (*builder)(*active_scene_);
}

void Runtime::end_of_frame() {
    run_pending_destroys(false);
    if (pending_load_) {
        std::string name = std::move(*pending_load_);
        pending_load_.reset();
        replace_scene(name);
        // Catches what the new scene's first hooks scheduled for destruction without delay, so it
        // is gone before the next pass.
        run_pending_destroys(false);
        free_graveyard();
        // A whole scene's worth was freed while the next was built in its holes: without
        // this the resident size creeps up reload after reload.
        release_free_memory();
    }
    free_graveyard();
    if (components_have_holes_) {
        // The holes are closed only here, after the pass's loops over components_ have finished. A
        // list of A, null, B becomes A, B, and B's index goes from 2 to 1.
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i)
            components_[i]->runtime_index_ = i;
        components_have_holes_ = false;
        active_scene_->compact();
        persistent_scene_->compact();
    }
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->on_frame_end();
}

}  // namespace engine
