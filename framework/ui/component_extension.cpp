#include "framework/ui/component_extension.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/ui/pointer_trigger.h"

namespace {

void SetWorldAxis(engine::Transform& t, int axis, float value) {
    engine::Vector3 p = t.position();
    p[axis] = value;
    t.set_position(p);
}

void SetLocalAxis(engine::Transform& t, int axis, float value) {
    engine::Vector3 p = t.local_position();
    p[axis] = value;
    t.set_local_position(p);
}

// A fresh material every time: images greyed together must not share one, or changing
// one's material properties would change the other's.
void Grey(UIImage& image) {
    image.set_material(std::make_shared<engine::Material>(kImageGreyShaderName));
    image.set_material_dirty();
}

}  // namespace

void OnShowEx(engine::SceneObject& go) {
    go.set_active(true);
}

void OnShowEx(engine::Component& com) {
    com.scene_object().set_active(true);
}

void OnHideEx(engine::SceneObject& go) {
    go.set_active(false);
}

void OnHideEx(engine::Component& com) {
    com.scene_object().set_active(false);
}

void SetPositionXEx(engine::Transform& t, float newX) {
    SetWorldAxis(t, 0, newX);
}

void SetPositionYEx(engine::Transform& t, float newY) {
    SetWorldAxis(t, 1, newY);
}

void SetPositionZEx(engine::Transform& t, float newZ) {
    SetWorldAxis(t, 2, newZ);
}

void SetLocalPositionXEx(engine::Transform& t, float newX) {
    SetLocalAxis(t, 0, newX);
}

void SetLocalPositionYEx(engine::Transform& t, float newY) {
    SetLocalAxis(t, 1, newY);
}

void SetLocalPositionZEx(engine::Transform& t, float newZ) {
    SetLocalAxis(t, 2, newZ);
}

void DestroyEx(engine::SceneObject& go, bool immediately, float delay) {
    if (immediately) {
        engine::destroy_immediate(go);
    } else {
        engine::destroy(go, delay);
    }
}

void DestroyEx(engine::Component& com, bool immediately, float delay) {
    DestroyEx(com.scene_object(), immediately, delay);
}

void AddChildEx(engine::SceneObject& go, engine::Ref<engine::SceneObject> chid) {
    engine::SceneObject* child = chid.get();
    if (child == nullptr || child->destroying()) return;
    engine::Transform& t = child->transform();
    t.set_parent(&go.transform(), true);
    t.set_local_position(engine::Vector3(0.0f, 0.0f, 0.0f));
    t.set_local_rotation(engine::Quaternion::identity());
}

void AddChildEx(engine::Component& com, engine::Ref<engine::SceneObject> chid) {
    AddChildEx(com.scene_object(), std::move(chid));
}

void AddEventTriggerListenerEX(engine::SceneObject& go, engine::PointerEventType eventType,
                               std::function<void(engine::PointerEventData&)> action) {
    if (!action)
        throw engine::ArgumentAbsentError("A pointer event listener must not be empty.", "action");
    auto& trigger = GetOrAddComponentEx<engine::PointerTrigger>(go);
    trigger.add(eventType).callback.add(
        [action = std::move(action)](engine::PointerEventData& data) { action(data); });
}

void SetGray(UIImage& image, bool need) {
    if (!need) {
        image.set_material(nullptr);
        return;
    }
    Grey(image);
}

void SetClickState(engine::Button& btn, bool canClick) {
    auto* image = btn.get_component<UIImage>();
    if (image == nullptr) {
        throw engine::ArgumentError(
            "SetClickState needs a UIImage on the button's object \"" + btn.name() + "\".", "btn");
    }
    if (canClick) {
        image->set_material(nullptr);
    } else {
        Grey(*image);
    }
    btn.set_interactable(canClick);
}
