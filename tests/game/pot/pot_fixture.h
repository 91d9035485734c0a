#pragma once

// The pot as the scene sets it up: the template mesh at the origin with a convex trigger
// collider, two material slots, a spin, and a camera looking at it; and tools that rest
// against it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "game/pot/pottery_prototype.h"
#include "game/pot/rotate.h"
#include "game/scenes/pot_mesh.h"
#include "framework/bus/message_bus.h"
#include "game/tools/messages.h"
#include "game/tools/tools_item.h"

namespace pot_test {

using namespace engine;
using GameViews::PotteryPrototype;
using MessageBus::Messages::BMUpdateProgress;

// Collects the progress messages the pot publishes.
struct ProgressLog {
    std::vector<float> values;
    std::vector<std::optional<std::string>> senders;
    ProgressLog() {
        auto& bus = MessageBus::MessageBus::Instance();
        bus.UnsubscribeAll<BMUpdateProgress>();
        bus.Subscribe<BMUpdateProgress>(static_cast<const void*>(this),
                                        [this](const BMUpdateProgress& m, const std::optional<std::string>& s) {
                                            values.push_back(m.Progress);
                                            senders.push_back(s);
                                        });
    }
    ~ProgressLog() { MessageBus::MessageBus::Instance().UnsubscribeAll<BMUpdateProgress>(); }
};

struct PotScene {
    SceneObject* pot_object = nullptr;
    PotteryPrototype* pot = nullptr;
    Camera* camera = nullptr;

    // Builds the pot (with `mesh`, or the template) and a camera 6 in front of it; the
    // spin is off unless asked for, so vertices stay where tests expect them.
    static PotScene build(std::shared_ptr<Mesh> mesh = nullptr, bool spin = false, bool collider = true) {
        PotScene s;
        s.pot_object = &SceneObject::create("Pot");
        s.pot_object->add_component<MeshFilter>().set_shared_mesh(mesh ? mesh : scenes::make_pot_mesh());
        auto& renderer = s.pot_object->add_component<MeshRenderer>();
        renderer.set_materials({std::make_shared<Material>("Standard"), std::make_shared<Material>("Standard")});
        if (collider) {
            auto& c = s.pot_object->add_component<MeshCollider>();
            c.set_convex(true);
            c.set_trigger(true);
            c.set_shared_mesh(s.pot_object->get_component<MeshFilter>()->shared_mesh());
        }
        auto& rotate = s.pot_object->add_component<GameViews::ViewUtils::Rotate>();
        s.pot = &s.pot_object->add_component<PotteryPrototype>();
        auto& eye = SceneObject::create("Camera");
        eye.transform().set_position({0, 1.5f, -6});
        s.camera = &eye.add_component<Camera>();
        s.pot->_Camera = *s.camera;
        if (!spin) rotate.SetEnabled(false);
        return s;
    }

    const std::vector<Vector3>& vertices() const { return pot->meshFilter->mesh()->vertices(); }
};

// A small sphere in world space: a tool when it carries a ToolsItem.
inline SceneObject& make_sphere(const char* name, Vector3 position, float radius = 0.1f) {
    auto& sphere = SceneObject::create(name);
    sphere.transform().set_position(position);
    sphere.add_component<SphereCollider>().set_radius(radius);
    return sphere;
}

inline GameUtils::Control::ToolsItem& make_tool(Vector3 position, float radius = 0.1f) {
    return make_sphere("Clamp", position, radius).add_component<GameUtils::Control::ToolsItem>();
}

inline float radial(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace pot_test
