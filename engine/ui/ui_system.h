#pragma once

// UiSystem: the UI's part of the frame. At the start of each frame (after the input step)
// it lays the canvases out and turns touches and the mouse into pointer events on the
// topmost graphic that takes the pointer; after the cameras it draws the canvases over the
// 3D scene, each in hierarchy order, with its canvas groups' alpha.

#include <map>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/system.h"
#include "engine/render/render_system.h"
#include "engine/ui/pointer.h"

namespace engine {

class Canvas;
class Graphic;

class UiSystem : public System, public ScreenOverlay {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;
    static UiSystem& get();

    void add(Canvas& canvas);
    void remove(Canvas& canvas);

    // Fits the canvases to the screen and lays out their rectangles.
    void layout();
    // The topmost graphic that takes the pointer at a screen point, or null.
    Graphic* raycast(Vector2 screen_point);

    void on_input() override;
    void draw_overlay(GraphicsDevice& device) override;

    // What is drawn: the active canvases by draw order, then each graphic in hierarchy order.
    std::vector<Graphic*> graphics_in_order();

private:
    struct PointerState {
        Ref<SceneObject> hovered;    // the object whose Enter handler has the pointer
        Ref<SceneObject> pressed;    // what took Down
        Ref<SceneObject> clickable;  // what a release over it would click
        Vector2 press_position;
        bool down = false;
    };
    void process(int pointer_id, Vector2 position, bool down, bool hovering);
    void move_to(PointerState& state, PointerEventData& data, SceneObject* over);
    std::vector<Canvas*> canvases_;
    std::map<int, PointerState> pointers_;
    bool registered_ = false;
};

// The first object from `from` up through its parents with a handler of that type; null.
SceneObject* find_pointer_handler(SceneObject* from, PointerEventType type);
// Sends an event to every handler of that type on the object, in component order.
void send_pointer_event(SceneObject& object, PointerEventType type, PointerEventData& data);

}  // namespace engine
