/*
 * Keeps a scene's objects in a list of owning slots, and the scene builders in one map by name.
 * Each object stores its slot number, so release finds it without a search and leaves null behind;
 * compact later closes the gaps and renumbers.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <map>

#include "engine/core/errors.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

// The map is built on the first call, so a static SceneRegistration in another source file can
// register whatever the initialization order. std::less<> allows lookups by string_view without
// building a string.
std::map<std::string, Scenes::Builder, std::less<>>& registry() {
    static std::map<std::string, Scenes::Builder, std::less<>> builders;
    return builders;
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() = default;

SceneObject& Scene::create_object(std::string name) {
    // make_unique cannot reach the private constructor; Scene can, as a friend.
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name)));
    SceneObject& ref = *object;
    adopt(std::move(object));
    return ref;
}

std::vector<SceneObject*> Scene::root_objects() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_) {
        if (object && !object->destroying() && object->transform().parent() == nullptr)
            roots.push_back(object.get());
    }
    return roots;
}

std::size_t Scene::object_count() const {
    return static_cast<std::size_t>(std::count_if(
        objects_.begin(), objects_.end(), [](const auto& o) { return o && !o->destroying(); }));
}

void Scene::adopt(std::unique_ptr<SceneObject> object) {
    object->scene_ = this;
    object->scene_index_ = objects_.size();
    objects_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::release(SceneObject& object) {
    // The slot stays as null so that other stored indices hold: after releasing slot 1 of 3, slot
    // 2 remains valid until compact makes it slot 1.
    return std::move(objects_.at(object.scene_index_));
}

void Scene::compact() {
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i)
        objects_[i]->scene_index_ = i;
}

void Scenes::register_scene(std::string name, Builder builder) {
    if (!builder) throw ArgumentAbsentError("A scene needs a builder.", "builder");
    // On a duplicate name try_emplace changes nothing, so the first builder stays.
    auto [it, added] = registry().try_emplace(std::move(name), std::move(builder));
    if (!added) {
        throw DuplicateKeyError("A scene named \"" + it->first + "\" is already registered.",
                                "name");
    }
}

bool Scenes::is_registered(std::string_view name) {
    return registry().contains(name);
}

const Scenes::Builder* Scenes::builder(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

void Scenes::load(std::string_view name) {
    Runtime::current().request_load(name);
}

Scene& Scenes::active() {
    return Runtime::current().active_scene();
}

const std::string& Scenes::active_name() {
    return active().name();
}

}  // namespace engine
