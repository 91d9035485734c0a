/*
 * Forwards a component's requests to its scene object and to the current Runtime, which does the
 * scheduling of delayed calls and routines. The component itself keeps only its flags and the
 * table of named callables. A name must go through register_call() before call_later() accepts it.
 */
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/runtime.h"
#include "engine/core/type_name.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}

const std::string& Component::name() const {
    return object_->name();
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A component not yet attached to an object only stores the flag; there is nothing to sync.
    if (object_ != nullptr) Runtime::current().sync(*this);
}

bool Component::active_and_enabled() const {
    return enabled_ && !destroying_ && object_ != nullptr && object_->active_in_hierarchy();
}

void Component::register_call(std::string name, std::function<void()> call) {
    if (!call) throw ArgumentAbsentError("A delayed call needs a callable.", "call");
    // Registering a name again replaces its callable in place, so each name has one entry in the
    // table.
    for (auto& entry : calls_) {
        if (entry.first == name) {
            entry.second = std::move(call);
            return;
        }
    }
    calls_.emplace_back(std::move(name), std::move(call));
}

void Component::call_later(std::string_view name, float delay) {
    bool known = std::any_of(calls_.begin(), calls_.end(),
                             [&](const auto& entry) { return entry.first == name; });
    // The name is checked before destroying_, so an unknown name raises the error even on a
    // component that is being destroyed.
    if (!known) {
        throw InvalidOperationError("No call named \"" + std::string(name) +
                                    "\" is registered on " + type_name_of(*this) + ".");
    }
    if (destroying_) return;  // it would die with the component anyway
    // Only the name is handed over, copied into a string of its own because the caller's view may
    // not outlast the delay.
    Runtime::current().schedule_call(*this, std::string(name), delay);
}

void Component::cancel_calls(std::string_view name) {
    Runtime::current().cancel_calls(*this, name);
}

bool Component::has_pending_call(std::string_view name) const {
    return Runtime::current().has_pending_call(*this, name);
}

RoutineId Component::start_routine(Routine routine) {
    return Runtime::current().start_routine(*this, std::move(routine));
}

void Component::stop_routine(RoutineId id) {
    Runtime::current().stop_routine(*this, id);
}

void Component::stop_all_routines() {
    Runtime::current().stop_routines(*this);
}

}  // namespace engine
