// What the page may ask the game, as JSON text (the browser test finds where to touch this
// way, never from fixed pixels):
//   pottery_query("state")         {"stage":"Shaping","progress":0.42,"screen":[w,h],"safe":[x,y,w,h],"frames":n,
//                                  "time":s (game time), "paused":false}
//   pottery_query("ui StartBtn")   the centre of a shown UI object, in screen pixels from the
//                                  bottom left (null when it is not shown)
//   pottery_query("world x y z")   where the main camera shows a point of the world
//   pottery_query("object Brush")  the world position of a shown object
//   pottery_query("text Score")    the text a shown label says
//   pottery_query("drawn")         every button and text drawn now: [{"name","kind":"button"|"text",
//                                  "x","y","w","h" (screen pixels from the bottom left),
//                                  "color":[r,g,b] and "px" (its size in pixels) for a text}]
// The page turns screen pixels into its own with the canvas's size on the page.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "app/autoplay.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "pot/model_view.h"

namespace {

std::string answer;

GameViews::ModelView* view() {
    engine::SceneObject* found = engine::SceneObject::find("ModelView");
    return found ? found->get_component<GameViews::ModelView>() : nullptr;
}

std::string point(float x, float y) { return fmt::format("{{\"x\":{},\"y\":{}}}", x, y); }

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' ? ' ' : c;
    }
    return out + "\"";
}

// Every button and text drawn now, with its rectangle on screen.
std::string drawn() {
    std::string out = "[";
    for (engine::Graphic* g : engine::UiSystem::get().graphics_in_order()) {
        engine::SceneObject& object = g->scene_object();
        auto* rect = object.get_component<engine::UiRect>();
        auto* text = dynamic_cast<engine::Text*>(g);
        const bool button = object.get_component<engine::Button>() != nullptr;
        if (rect == nullptr || (!button && (text == nullptr || text->text().empty()))) continue;
        if (engine::CanvasGroup::effective_alpha(object) <= 0.0f) continue;
        engine::Vector3 corners[4];
        rect->world_corners(corners);
        float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
        for (const engine::Vector3& c : corners) {
            x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
        }
        std::string name = object.name();
        for (const engine::Transform* up = object.transform().parent(); up && name.size() < 200; up = up->parent())
            name = up->scene_object().name() + "/" + name;
        if (out.size() > 1) out += ",";
        out += fmt::format("{{\"name\":{},\"kind\":\"{}\",\"x\":{},\"y\":{},\"w\":{},\"h\":{}", quoted(name),
                           text ? "text" : "button", x0, y0, x1 - x0, y1 - y0);
        if (text) {
            const engine::Color c = text->color();
            const float scale = object.transform().lossy_scale().y;
            out += fmt::format(",\"text\":{},\"color\":[{},{},{}],\"px\":{}", quoted(text->text()), c.r, c.g, c.b,
                               static_cast<float>(text->font_size()) * scale);
        }
        out += "}";
    }
    return out + "]";
}

std::string query(const std::string& what) {
    std::istringstream words(what);
    std::string kind;
    words >> kind;
    if (kind == "state") {
        GameViews::ModelView* v = view();
        if (!v) return "null";
        const engine::Rect safe = engine::Screen::safe_area();
        return fmt::format(
            "{{\"stage\":\"{}\",\"progress\":{},\"screen\":[{},{}],\"safe\":[{},{},{},{}],\"frames\":{},"
            "\"time\":{},\"paused\":{}}}",
            app::stage_name(v->localStage), v->_Progress ? v->_Progress->value() : 0.0f, engine::Screen::width(),
            engine::Screen::height(), safe.x, safe.y, safe.width, safe.height, engine::Time::frame_count(),
            engine::Time::now(), engine::Application::is_paused());
    }
    if (kind == "ui" || kind == "object" || kind == "text") {
        std::string name;
        words >> name;
        engine::SceneObject* found = engine::SceneObject::find(name);
        if (!found) return "null";
        if (kind == "text") {
            auto* text = found->get_component<engine::Text>();
            return text ? quoted(text->text()) : "null";
        }
        if (kind == "object") {
            const engine::Vector3 p = found->transform().position();
            return fmt::format("{{\"x\":{},\"y\":{},\"z\":{}}}", p.x, p.y, p.z);
        }
        auto* rect = found->get_component<engine::UiRect>();
        if (!rect) return "null";
        const engine::Vector2 centre = rect->world_centre();
        return point(centre.x, centre.y);
    }
    if (kind == "drawn") return drawn();
    if (kind == "world") {
        engine::Vector3 p;
        words >> p.x >> p.y >> p.z;
        GameViews::ModelView* v = view();
        if (!v || !v->_Camera) return "null";
        const engine::Vector3 screen = v->_Camera->world_to_screen_point(p);
        return point(screen.x, screen.y);
    }
    return "null";
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* pottery_query(const char* what) {
    answer = query(what ? what : "");
    return answer.c_str();
}

// The page hides or shows: the pause hooks run at once (a hidden page gets no frames to run
// them in), and the page stops or restarts the frame loop itself.
extern "C" EMSCRIPTEN_KEEPALIVE void pottery_set_paused(int paused) {
    engine::Application::set_paused(paused != 0);
}

// The screen's safe-area insets (the page's env(safe-area-inset-*)), in the canvas's pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void pottery_set_safe_insets(float left, float top, float right, float bottom) {
    engine::Screen::set_safe_insets(left, top, right, bottom);
}
