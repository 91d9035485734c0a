// Pictures of shaping for the README and for looking at: each gesture before and after, drawn
// headless as a player sees the screen. Off by default (they check nothing); run the scenes'
// test program with --gtest_also_run_disabled_tests --gtest_filter='*ShapingPictures*' and
// they are written to $POTTERY_PICTURES (the working folder when it is not set).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "game/pot/shaping_feedback.h"
#include "screen_fixture.h"

namespace screen_test {
namespace {

struct ShapingPictures : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        tap("StartBtn");
        tap("StartMask");
    }
    void picture(const std::string& name) {
        RenderSystem::get().render_screen();
        Texture shot(Screen::width(), Screen::height());
        RenderTarget::set_active(nullptr);
        shot.read_pixels(0, 0, Screen::width(), Screen::height(), 0, 0);
        // Half the size, each pixel the mean of four: small enough to keep beside the README.
        Texture half(Screen::width() / 2, Screen::height() / 2);
        for (int y = 0; y < half.height(); ++y)
            for (int x = 0; x < half.width(); ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const Color32 c = shot.get_pixel(2 * x + dx, 2 * y + dy);
                        sum[0] += c.r;
                        sum[1] += c.g;
                        sum[2] += c.b;
                        sum[3] += c.a;
                    }
                half.set_pixel(x, y, Color32(static_cast<std::uint8_t>(sum[0] / 4), static_cast<std::uint8_t>(sum[1] / 4),
                                             static_cast<std::uint8_t>(sum[2] / 4), static_cast<std::uint8_t>(sum[3] / 4)));
            }
        const char* folder = std::getenv("POTTERY_PICTURES");
        std::ofstream out(std::string(folder != nullptr ? folder : ".") + "/" + name + ".png", std::ios::binary);
        const std::vector<std::uint8_t> png = half.encode_to_png();
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    void stroke(Vector2 from, Vector2 to, int frames, bool lift_at_end = true) {
        press(from);
        for (int i = 1; i <= frames; ++i) drag(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        if (lift_at_end) lift(to);
    }
};

TEST_F(ShapingPictures, DISABLED_EachGestureBeforeAndAfter) {
    h.step_seconds(0.5);
    picture("shaping-0-untouched");

    // Narrowing a neck: the clamp held high on the wall, swept a little up and down.
    press(screen_of({0.5f, 2.3f, 0}));
    for (int i = 0; i < 600; ++i) drag(screen_of({0.5f, 2.3f + 0.15f * std::sin(static_cast<float>(i) * 0.05f), 0}));
    picture("shaping-1-neck-pressing");
    lift(screen_of({0.5f, 2.3f, 0}));
    h.step_seconds(1.0);
    picture("shaping-2-neck-let-go");
    h.step_seconds(5.0);
    picture("shaping-3-neck-5s-later");

    // Pulling out a belly: the hand dragged outward low on the wall, a few times.
    tap("HandBtn");
    for (int i = 0; i < 3; ++i) {
        const Vector2 from = screen_of({0.55f, 1.0f, -0.8f});
        stroke(from, from + Vector2(120.0f, 0.0f), 30, i < 2);
    }
    picture("shaping-4-belly-pulled");
    lift(screen_of({1.2f, 1.0f, -0.8f}));

    // Raising it: a pull up from the rim.
    const Vector2 rim = screen_of({0.0f, 2.95f, -0.95f});
    stroke(rim, rim + Vector2(0.0f, 60.0f), 20, false);
    picture("shaping-5-raised");
    lift(rim + Vector2(0.0f, 60.0f));

    // Smoothing: a slow hand up and down the belly and the neck.
    const Vector2 low = screen_of({0.55f, 0.6f, -0.8f}), high = screen_of({0.55f, 2.6f, -0.8f});
    const int frames = static_cast<int>((high - low).magnitude() / 30.0f * 60.0f);
    press(low);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            drag(pass % 2 == 0 ? low + (high - low) * t : high + (low - high) * t);
        }
    picture("shaping-6-smoothed");
    lift(low);

    // From the untouched clay again, the clamp swept up and down the wall until NEXT shows,
    // then on past the guide, which turns colour.
    tap("ResetBtn");
    tap("ClampBtn");
    const auto& feedback = *object("HUD").get_component<GameViews::ShapingFeedback>();
    press(screen_of({0.5f, 0.1f, 0}));
    bool next_taken = false;
    for (int i = 0; i < 60 * 180 && !feedback.pastGoal; ++i) {
        const float t = std::abs(std::fmod(static_cast<float>(i) / 180.0f, 2.0f) - 1.0f);
        const float top = next_taken ? 3.3f : 2.9f;  // past NEXT, over the rim too
        drag(screen_of({0.5f, top - (top - 0.1f) * t, 0}));
        if (!next_taken && shown("NextBtn")) {
            h.step_seconds(0.5);
            picture("shaping-7-next");
            next_taken = true;
        }
    }
    h.step_seconds(0.5);
    picture("shaping-8-past-the-guide");
    lift(screen_of({0.5f, 1.5f, 0}));
}

}  // namespace
}  // namespace screen_test
