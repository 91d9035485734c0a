// What the page may ask the game, as JSON text (the browser test finds where to touch this
// way, never from fixed pixels):
//   pottery_query("state")         {"stage":"Shaping","progress":0.42,"screen":[w,h],"frames":n,
//                                  "paused":false}
//   pottery_query("ui StartBtn")   the centre of a shown UI object, in screen pixels from the
//                                  bottom left (null when it is not shown)
//   pottery_query("world x y z")   where the main camera shows a point of the world
//   pottery_query("object Brush")  the world position of a shown object
//   pottery_query("text Score")    the text a shown label says
// The page turns screen pixels into its own with the canvas's size on the page.

#include <emscripten/emscripten.h>

#include <sstream>
#include <string>

#include <fmt/format.h>

#include "app/autoplay.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/pot/model_view.h"

namespace {

std::string answer;

GameViews::ModelView* view() {
    engine::SceneObject* found = engine::SceneObject::find("ModelView");
    return found ? found->get_component<GameViews::ModelView>() : nullptr;
}

std::string point(float x, float y) { return fmt::format("{{\"x\":{},\"y\":{}}}", x, y); }

std::string query(const std::string& what) {
    std::istringstream words(what);
    std::string kind;
    words >> kind;
    if (kind == "state") {
        GameViews::ModelView* v = view();
        if (!v) return "null";
        return fmt::format(
            "{{\"stage\":\"{}\",\"progress\":{},\"screen\":[{},{}],\"frames\":{},\"paused\":{}}}",
            app::stage_name(v->localStage), v->_Progress ? v->_Progress->value() : 0.0f, engine::Screen::width(),
            engine::Screen::height(), engine::Time::frame_count(), engine::Application::is_paused());
    }
    if (kind == "ui" || kind == "object" || kind == "text") {
        std::string name;
        words >> name;
        engine::SceneObject* found = engine::SceneObject::find(name);
        if (!found) return "null";
        if (kind == "text") {
            auto* text = found->get_component<engine::Text>();
            if (!text) return "null";
            std::string quoted = "\"";
            for (char c : text->text()) {
                if (c == '"' || c == '\\') quoted += '\\';
                quoted += c == '\n' ? ' ' : c;
            }
            return quoted + "\"";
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
