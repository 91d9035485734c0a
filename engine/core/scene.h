#pragma once

// Scene: a set of scene objects built by a builder function. Scene data is C++ code that
// builds a scene and registers it under its name; loading the name (also reloading it)
// runs the builder again.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Runtime;
class SceneObject;

class Scene {
public:
    // Out of line, as the destructor: both need the whole SceneObject, which this header
    // only names.
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    // A new active root object in this scene.
    SceneObject& create_object(std::string name = "SceneObject");

    // Objects without a parent, in creation order.
    std::vector<SceneObject*> root_objects() const;
    // Live objects of the scene (roots and children).
    std::size_t object_count() const;

private:
    friend class Runtime;
    friend class SceneObject;
    friend class Transform;

    void adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> release(SceneObject& object);
    void compact();

    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order; null where released
};

class Scenes {
public:
    using Builder = std::function<void(Scene&)>;

    // Raises DuplicateKeyError when the name is taken.
    static void register_scene(std::string name, Builder builder);
    static bool is_registered(std::string_view name);

    // Replaces the loaded scene with a fresh build of the named one at the end of this
    // frame: every destruction hook of the old scene's objects runs first, persistent
    // objects stay. Raises ArgumentError for an unknown name.
    static void load(std::string_view name);
    static Scene& active();
    static const std::string& active_name();

private:
    friend class Runtime;
    static const Builder* builder(std::string_view name);
};

// Registers a scene while the program starts: `static SceneRegistration reg{"Name", Build};`
struct SceneRegistration {
    SceneRegistration(std::string name, Scenes::Builder builder) {
        Scenes::register_scene(std::move(name), std::move(builder));
    }
};

}  // namespace engine
