#pragma once

// SceneObject: a named thing in a scene, with a transform and components. Its scene owns
// it; it owns its components. Game code keeps Ref<SceneObject> handles across frames.

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Runtime;
class Scene;
template <class... Ts>
struct Requires;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    // A new active object at the origin, in the scene being built or else the active scene.
    static SceneObject& create(std::string name = "SceneObject");
    // The first object, in creation order, that is active in the hierarchy and has this name.
    static SceneObject* find(std::string_view name);

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    // Render layer, 0 to 31.
    int layer() const { return layer_; }
    void set_layer(int layer);

    // Its own flag, and whether it and all its parents are active.
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    // A persistent object (with its children) stays when another scene is loaded.
    // Only a root object can be made persistent.
    bool persistent() const;
    void set_persistent(bool persistent);

    bool destroying() const { return destroying_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // The first component of type T (or derived from T), or null.
    template <class T>
    T* get_component() const;
    template <class T>
    std::vector<T*> get_components() const;
    // Searches this object, then its children depth first.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    // Searches this object, then its parents.
    template <class T>
    T* get_component_in_parent() const;

    // Adds a T, after any of its required components that are missing.
    template <class T>
    T& add_component();

    std::size_t component_count() const { return components_.size(); }
    Component& component(std::size_t index) const { return *components_.at(index); }

private:
    friend class Runtime;
    friend class Scene;
    friend class Transform;

    SceneObject(Scene& scene, std::string name);

    template <class... Ts>
    void add_required(Requires<Ts...>*);
    Component& attach(std::unique_ptr<Component> component);

    std::string name_;
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroying_ = false;
    std::size_t scene_index_ = 0;  // place in its scene's list of objects
};

// Destroys the object (with its children and components) at the end of the frame, or
// `delay` seconds of game time from now. Destroying what is already destroyed does nothing.
void destroy(SceneObject& object, float delay = 0.0f);
void destroy(Component& component, float delay = 0.0f);
// Destroys at once: the hooks run now and every handle reads as null on return.
void destroy_immediate(SceneObject& object);
void destroy_immediate(Component& component);

}  // namespace engine

#include "engine/core/component.h"

namespace engine {

template <class T>
T* SceneObject::get_component() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying()) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* own = get_component<T>()) return own;
    for (std::size_t i = 0; i < transform_.child_count(); ++i) {
        if (T* found =
                transform_.child(i).scene_object().get_component_in_children<T>(include_inactive))
            return found;
    }
    return nullptr;
}

template <class T>
T* SceneObject::get_component_in_parent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        if (T* found = t->scene_object().get_component<T>()) return found;
    }
    return nullptr;
}

template <class... Ts>
void SceneObject::add_required(Requires<Ts...>*) {
    ((get_component<Ts>() == nullptr ? (void)add_component<Ts>() : (void)0), ...);
}

template <class T>
T& SceneObject::add_component() {
    static_assert(std::derived_from<T, Component>, "add_component takes a component type");
    if constexpr (requires { typename T::RequiredComponents; }) {
        add_required(static_cast<typename T::RequiredComponents*>(nullptr));
    }
    auto owned = std::make_unique<T>();
    T& added = *owned;
    attach(std::move(owned));
    return added;
}

}  // namespace engine
