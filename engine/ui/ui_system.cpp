/*
 * Drives the registered canvases twice a frame: on_input turns touches and the mouse into pointer
 * events, and draw_overlay draws the graphics. Both lay the canvases out first and share
 * graphics_in_order, which drawing walks forwards and raycast backwards, so the graphic drawn last
 * is the first tested for a hit. Each pointer keeps a PointerState between frames; process
 * compares it with the new input to find presses, releases and hover changes, then sends events to
 * the nearest object up the parents that handles them.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/safe_area.h"

namespace engine {

namespace {

constexpr int kMouse = -1;

// Adds an object's graphics before its children's, so children draw over their parents. An
// inactive object ends the walk for its whole subtree.
void collect(Transform& t, std::vector<Graphic*>& out) {
    SceneObject& object = t.scene_object();
    if (!object.active_in_hierarchy()) return;
    for (Graphic* g : object.get_components<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (std::size_t i = 0; i < t.child_count(); ++i)
        collect(t.child(i), out);
}

// The order matters: fit() sets the anchors that layout() then uses, and a parent must have its
// size before its children are laid out against it.
void layout_tree(Transform& t) {
    if (auto* safe = t.scene_object().get_component<SafeArea>()) safe->fit();
    if (auto* rect = t.scene_object().get_component<UiRect>()) rect->layout();
    for (std::size_t i = 0; i < t.child_count(); ++i)
        layout_tree(t.child(i));
}

// A graphic takes the pointer when it is a raycast target, no group above lets the pointer
// through, and no uninteractable button sits on it.
bool takes_pointer(const Graphic& g) {
    if (!g.raycast_target) return false;
    const SceneObject& object = g.scene_object();
    if (!CanvasGroup::effective_blocks_raycasts(object)) return false;
    if (const Button* button = object.get_component<Button>(); button && !button->is_interactable())
        return false;
    return true;
}

}  // namespace

UiSystem::UiSystem(Runtime&) {}

UiSystem::~UiSystem() {
    // The render system is looked up without assuming it is still there at shutdown.
    if (registered_) {
        if (auto* render = Runtime::current().find_system<RenderSystem>()) render->remove(*this);
    }
}

UiSystem& UiSystem::get() {
    UiSystem& ui = Runtime::current().system<UiSystem>();
    if (!ui.registered_) {
        RenderSystem::get().add(ui);
        ui.registered_ = true;
    }
    return ui;
}

// The canvas is held by raw pointer and used unchecked, so it must be removed before it is
// destroyed.
void UiSystem::add(Canvas& canvas) {
    canvases_.push_back(&canvas);
}
void UiSystem::remove(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void UiSystem::layout() {
    for (Canvas* canvas : canvases_) {
        canvas->fit_to_screen();
        layout_tree(canvas->transform());
    }
}

std::vector<Graphic*> UiSystem::graphics_in_order() {
    std::vector<Canvas*> order = canvases_;
    // Stable, so canvases with equal sort_order stay in the order they were added: A, B, C with
    // orders 1, 0, 1 become B, A, C.
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        return a->sort_order < b->sort_order;
    });
    std::vector<Graphic*> out;
    for (Canvas* canvas : order)
        if (canvas->active_and_enabled()) collect(canvas->transform(), out);
    return out;
}

Graphic* UiSystem::raycast(Vector2 screen_point) {
    std::vector<Graphic*> order = graphics_in_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic* g = *it;
        if (takes_pointer(*g) && g->hit(screen_point)) return g;
    }
    return nullptr;
}

void UiSystem::draw_overlay(GraphicsDevice& device) {
    // Repeated here because objects may have moved or changed size since the input step.
    layout();
    for (Graphic* g : graphics_in_order()) {
        const std::vector<UiVertex>& local = g->mesh();
        if (local.empty()) continue;
        const Matrix4x4& to_screen = g->transform().local_to_world();
        // The cached mesh stays in local space; transforming a copy lets an object move without a
        // rebuild.
        std::vector<UiVertex> screen(local);
        for (UiVertex& v : screen)
            v.position = to_screen.multiply_point3x4(v.position);
        Color tint = g->tint();
        // Group alpha goes into the tint, so fading a group leaves the meshes alone: tint alpha
        // 0.8 under a group at 0.5 draws at 0.4.
        tint.a *= CanvasGroup::effective_alpha(g->scene_object());
        device.draw_ui(screen.data(), screen.size(),
                       ui_draw_state_for(g->material_for_drawing(), g->main_texture(), tint));
    }
}

SceneObject* find_pointer_handler(SceneObject* from, PointerEventType type) {
    for (SceneObject* object = from; object != nullptr;) {
        for (std::size_t i = 0; i < object->component_count(); ++i) {
            auto* handler = dynamic_cast<PointerHandler*>(&object->component(i));
            if (handler != nullptr && object->component(i).active_and_enabled() &&
                handler->handles(type))
                return object;
        }
        Transform* parent = object->transform().parent();
        object = parent != nullptr ? &parent->scene_object() : nullptr;
    }
    return nullptr;
}

void send_pointer_event(SceneObject& object, PointerEventType type, PointerEventData& data) {
    // Gathered before any handler runs, so a handler that adds or removes components can't disturb
    // the loop. A Ref that has become null fails the cast and is skipped; a component added
    // meanwhile misses this event.
    std::vector<Ref<Component>> components;
    for (std::size_t i = 0; i < object.component_count(); ++i)
        components.emplace_back(object.component(i));
    for (const Ref<Component>& ref : components) {
        Component* c = ref.get();
        auto* handler = dynamic_cast<PointerHandler*>(c);
        if (handler != nullptr && c->active_and_enabled() && handler->handles(type))
            handler->on_pointer_event(type, data);
    }
}

void UiSystem::on_input() {
    if (canvases_.empty()) return;
    Runtime::current().system<InputSystem>().on_input();  // this frame's touches first
    layout();
    // Fingers first, in their order; the mouse hovers and presses with its left button.
    std::vector<int> seen;
    for (const Touch& touch : Input::touches()) {
        bool down = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
        process(touch.finger_id, touch.position, down, down);
        seen.push_back(touch.finger_id);
    }
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // A finger gone without an end (the list was cleared): let it go.
        if (it->first != kMouse && std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
            Vector2 at = it->second.press_position;
            int id = it->first;
            // Stepped on first, as erasing the entry invalidates its iterator. A finger that ended
            // normally is also dropped here once it leaves the list; its state is already up, so
            // no event is sent.
            ++it;
            process(id, at, false, false);
            pointers_.erase(id);
        } else {
            ++it;
        }
    }
    Vector3 mouse = Input::mouse_position();
    // The mouse hovers even with its button up, so releasing it doesn't send Exit.
    process(kMouse, {mouse.x, mouse.y}, Input::get_mouse_button(0), true);
}

void UiSystem::move_to(PointerState& state, PointerEventData& data, SceneObject* over) {
    SceneObject* enter = find_pointer_handler(over, PointerEventType::Enter);
    // Without an Enter handler up the parents, the first Exit handler is the one the pointer
    // is over, so that it still hears when the pointer leaves.
    if (enter == nullptr) enter = find_pointer_handler(over, PointerEventType::Exit);
    // Staying on the same handler object sends nothing, even when the graphic hit is a different
    // child of it.
    if (enter == state.hovered.get()) return;
    if (SceneObject* old = state.hovered.get())
        send_pointer_event(*old, PointerEventType::Exit, data);
    state.hovered = enter;
    data.pointer_enter = enter;
    if (enter != nullptr) send_pointer_event(*enter, PointerEventType::Enter, data);
}

void UiSystem::process(int pointer_id, Vector2 position, bool down, bool hovering) {
    PointerState& state = pointers_[pointer_id];
    Graphic* hit = raycast(position);
    SceneObject* over = hit != nullptr ? &hit->scene_object() : nullptr;
    PointerEventData data;
    data.pointer_id = pointer_id;
    data.position = position;
    data.press_position = state.press_position;
    data.pointer_press = state.pressed;

    // A lifted finger arrives with both flags false, so its Exit waits until Up and Click have
    // been sent.
    if (hovering || down) move_to(state, data, over);

    if (down && !state.down) {
        state.down = true;
        state.press_position = position;
        data.press_position = position;
        state.clickable = find_pointer_handler(over, PointerEventType::Click);
        SceneObject* press = find_pointer_handler(over, PointerEventType::Down);
        // An object that handles Click but has no Down handler above it still counts as pressed,
        // so it can receive Up.
        state.pressed = press != nullptr ? press : state.clickable.get();
        data.pointer_press = state.pressed;
        if (press != nullptr) send_pointer_event(*press, PointerEventType::Down, data);
    } else if (!down && state.down) {
        state.down = false;
        if (SceneObject* pressed = state.pressed.get())
            send_pointer_event(*pressed, PointerEventType::Up, data);
        // Click needs the same handler object at press and release: press on A, slide to B and let
        // go, and A gets Up but neither gets Click. Sliding between two children of one handler
        // still clicks.
        SceneObject* click_here = find_pointer_handler(over, PointerEventType::Click);
        if (click_here != nullptr && click_here == state.clickable.get())
            send_pointer_event(*click_here, PointerEventType::Click, data);
        state.pressed.reset();
        state.clickable.reset();
        if (!hovering) move_to(state, data, nullptr);  // a lifted finger leaves
    }
}

}  // namespace engine
