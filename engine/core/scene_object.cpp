/*
 * Keeps an object's own flags and component list, and hands whatever reaches beyond the object to
 * the current Runtime: the scene it lives in, its active state in the hierarchy, component
 * registration and destruction.
 */
#include "engine/core/scene_object.h"

#include "engine/core/runtime.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : name_(std::move(name)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::create(std::string name) {
    return Runtime::current().target_scene().create_object(std::move(name));
}

SceneObject* SceneObject::find(std::string_view name) {
    Runtime& runtime = Runtime::current();
    // The active scene comes first, so its object wins a shared name even over an older persistent
    // one.
    for (Scene* scene : {&runtime.active_scene(), &runtime.persistent_scene()}) {
        for (const auto& object : scene->objects_) {
            if (object && !object->destroying_ && object->active_in_hierarchy_ &&
                object->name_ == name)
                return object.get();
        }
    }
    return nullptr;
}

void SceneObject::set_layer(int layer) {
    if (layer < 0 || layer > 31) throw ArgumentError("A layer is a number from 0 to 31.", "layer");
    layer_ = layer;
}

void SceneObject::set_active(bool active) {
    if (active_self_ == active) return;
    // Stored before the update, because the runtime is given only the object and not the new
    // value.
    active_self_ = active;
    Runtime::current().update_active_in_hierarchy(*this);
}

bool SceneObject::persistent() const {
    return scene_ == &Runtime::current().persistent_scene();
}

void SceneObject::set_persistent(bool persistent) {
    // A child lives in its parent's scene, so moving it alone would split one tree over two
    // scenes.
    if (transform_.parent() != nullptr)
        throw InvalidOperationError("Only a root object can be made persistent.");
    Runtime& runtime = Runtime::current();
    runtime.move_to_scene(*this, persistent ? runtime.persistent_scene() : runtime.active_scene());
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    // Checked before anything is stored; on a throw the unique_ptr still owns the component and
    // deletes it.
    if (destroying_) {
        throw InvalidOperationError("A component cannot be added to \"" + name_ +
                                    "\": the object is being destroyed.");
    }
    Runtime& runtime = Runtime::current();
    Component& added = *component;
    // Owner and list entry are set before the runtime is told, so whatever it does with the
    // component can already reach it through its object. The reference stays valid when the vector
    // grows, since only the pointers move.
    added.object_ = this;
    components_.push_back(std::move(component));
    runtime.register_component(added);
    runtime.sync(added);
    return added;
}

void destroy(SceneObject& object, float delay) {
    if (!object.destroying()) Runtime::current().schedule_destroy(object, delay);
}

void destroy(Component& component, float delay) {
    if (!component.destroying()) Runtime::current().schedule_destroy(component, delay);
}

void destroy_immediate(SceneObject& object) {
    Runtime::current().destroy_now(object);
}

void destroy_immediate(Component& component) {
    Runtime::current().destroy_now(component);
}

}  // namespace engine
