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

#include <nlohmann/json.hpp>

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
#include "game/pot/model_view.h"

namespace {

std::string answer;

GameViews::ModelView* view() {
    engine::SceneObject* found = engine::SceneObject::find("ModelView");
    return found ? found->get_component<GameViews::ModelView>() : nullptr;
}

// The answers in the order the page reads them, their numbers as the floats they are.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

Json point(float x, float y) { return {{"x", x}, {"y", y}}; }

// A label's text on one line.
std::string one_line(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Every button and text drawn now, with its rectangle on screen.
Json drawn() {
    Json out = Json::array();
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
        Json item = {{"name", name}, {"kind", text ? "text" : "button"}, {"x", x0}, {"y", y0},
                     {"w", x1 - x0}, {"h", y1 - y0}};
        if (text) {
            const engine::Color c = text->color();
            item["text"] = one_line(text->text());
            item["color"] = {c.r, c.g, c.b};
            item["px"] = static_cast<float>(text->font_size()) * object.transform().lossy_scale().y;
        }
        out.push_back(std::move(item));
    }
    return out;
}

Json query(const std::string& what) {
    std::istringstream words(what);
    std::string kind;
    words >> kind;
    if (kind == "state") {
        GameViews::ModelView* v = view();
        if (!v) return nullptr;
        const engine::Rect safe = engine::Screen::safe_area();
        return {{"stage", app::stage_name(v->localStage)},
                {"progress", v->_Progress ? v->_Progress->value() : 0.0f},
                {"screen", {engine::Screen::width(), engine::Screen::height()}},
                {"safe", {safe.x, safe.y, safe.width, safe.height}},
                {"frames", engine::Time::frame_count()},
                {"time", engine::Time::now()},
                {"paused", engine::Application::is_paused()}};
    }
    if (kind == "ui" || kind == "object" || kind == "text") {
        std::string name;
        words >> name;
        engine::SceneObject* found = engine::SceneObject::find(name);
        if (!found) return nullptr;
        if (kind == "text") {
            auto* text = found->get_component<engine::Text>();
            return text ? Json(one_line(text->text())) : Json(nullptr);
        }
        if (kind == "object") {
            const engine::Vector3 p = found->transform().position();
            return {{"x", p.x}, {"y", p.y}, {"z", p.z}};
        }
        auto* rect = found->get_component<engine::UiRect>();
        if (!rect) return nullptr;
        const engine::Vector2 centre = rect->world_centre();
        return point(centre.x, centre.y);
    }
    if (kind == "drawn") return drawn();
    if (kind == "world") {
        engine::Vector3 p;
        words >> p.x >> p.y >> p.z;
        GameViews::ModelView* v = view();
        if (!v || !v->_Camera) return nullptr;
        const engine::Vector3 screen = v->_Camera->world_to_screen_point(p);
        return point(screen.x, screen.y);
    }
    return nullptr;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* pottery_query(const char* what) {
    // A label's text that is not UTF-8 reaches the page with replacement marks.
    answer = query(what ? what : "").dump(-1, ' ', false, Json::error_handler_t::replace);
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
