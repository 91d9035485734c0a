// The pottery screen laid out on phones and tablets of every shape: on the lock screen, while
// shaping and while painting, every button and text lies whole inside the safe area, every
// button is a finger's size and no two overlap, and the cup's outline lies on the cup's walls.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;

struct Shape {
    const char* name;
    int width, height;
    float top, bottom;  // insets, pixels
};

struct Placed {
    std::string name;
    Rect rect;
    bool button;
};

// What the UI draws now, buttons and texts, with their rectangles on screen.
std::vector<Placed> placed() {
    std::vector<Placed> out;
    for (Graphic* g : UiSystem::get().graphics_in_order()) {
        SceneObject& object = g->scene_object();
        auto* text = dynamic_cast<Text*>(g);
        const bool button = object.get_component<Button>() != nullptr;
        if (!button && (text == nullptr || text->text().empty())) continue;
        Vector3 c[4];
        object.get_component<UiRect>()->world_corners(c);
        const Rect r = Rect::min_max_rect(c[0].x, c[0].y, c[2].x, c[2].y);
        // What covers the whole screen (the start mask) is no button to aim at.
        if (r.width >= static_cast<float>(Screen::width()) - 1 && r.height >= static_cast<float>(Screen::height()) - 1)
            continue;
        out.push_back({object.name(), r, button});
    }
    return out;
}

class ScreenShapes : public ScreenTest, public ::testing::WithParamInterface<Shape> {
protected:
    void check(const char* stage) {
        h.step(2);
        const Rect safe = Screen::safe_area();
        // A finger's 44 CSS pixels on a 360-pixel-wide phone are 88 canvas units.
        const float finger = 88.0f * object("HUD").get_component<Canvas>()->scale_factor();
        const auto shown = placed();
        ASSERT_FALSE(shown.empty()) << stage;
        for (const Placed& p : shown) {
            EXPECT_TRUE(p.rect.x >= safe.x - 0.5f && p.rect.y >= safe.y - 0.5f && p.rect.x_max() <= safe.x_max() + 0.5f &&
                        p.rect.y_max() <= safe.y_max() + 0.5f)
                << stage << ": " << p.name << " lies in the safe area";
            if (!p.button) continue;
            EXPECT_GE(std::min(p.rect.width, p.rect.height), finger - 0.5f) << stage << ": " << p.name;
            for (const Placed& o : shown) {
                if (!o.button || &o == &p) continue;
                const float across = std::min(o.rect.x_max(), p.rect.x_max()) - std::max(o.rect.x, p.rect.x);
                const float up = std::min(o.rect.y_max(), p.rect.y_max()) - std::max(o.rect.y, p.rect.y);
                if (across > 0.5f && up > 0.5f) ADD_FAILURE() << stage << ": " << p.name << " overlaps " << o.name;
            }
        }
    }
};

TEST_P(ScreenShapes, EveryButtonAndTextLiesWholeInTheSafeAreaAndButtonsAreAFingersSize) {
    const Shape s = GetParam();
    Screen::set_size(s.width, s.height);
    Screen::set_safe_insets(0, s.top, 0, s.bottom);
    check("lock screen");
    tap("StartBtn");
    tap("StartMask");
    check("shaping");
    // The outline's first dot is where the camera shows the cup's wall at its foot.
    const Vector2 wall = screen_of({-0.8f, 0.0f, 0.0f});
    const Vector2 dot = object("CupPath").transform().child(0).scene_object().get_component<UiRect>()->world_centre();
    EXPECT_NEAR(dot.x, wall.x, 1.0f);
    EXPECT_NEAR(dot.y, wall.y, 1.0f);
    shape_the_pot();
    tap("NextBtn");
    tap("RedBtn");
    check("painting");
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenShapes,
                         ::testing::Values(Shape{"NineBySixteen", 720, 1280, 0, 0},
                                           Shape{"TallPhoneWithANotch", 1170, 2532, 141, 102},
                                           Shape{"NineByTwentyOne", 1080, 2520, 0, 0},
                                           Shape{"Tablet", 1536, 2048, 0, 0},
                                           Shape{"TabletOnItsSide", 2048, 1536, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
