#pragma once

// Shared by the physics tests: a component that writes the contacts its object hears as
// "<object> <enter|stay|leave> <other object>", and quick ways to make colliders.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace engine::physics_test {

inline std::vector<std::string> g_contacts;

class ContactLog : public Component {
protected:
    void on_contact_enter(Collider& other) override { note("enter", other); }
    void on_contact_stay(Collider& other) override { note("stay", other); }
    void on_contact_leave(Collider& other) override { note("leave", other); }

private:
    void note(const char* phase, Collider& other) {
        g_contacts.push_back(name() + " " + phase + " " + other.name());
    }
};

inline long count(const std::string& entry) {
    return std::count(g_contacts.begin(), g_contacts.end(), entry);
}

// A new object at `position` with a collider of type C and a ContactLog.
template <class C>
C& make(const std::string& name, Vector3 position, bool trigger = false) {
    SceneObject& object = SceneObject::create(name);
    object.transform().set_position(position);
    object.add_component<ContactLog>();
    C& collider = object.add_component<C>();
    collider.set_trigger(trigger);
    return collider;
}

}  // namespace engine::physics_test
