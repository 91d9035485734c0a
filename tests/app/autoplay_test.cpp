// The scripted player through the real pottery screen, headless: one pot from the lock screen
// to the reward, and what its full-screen picture shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/screen_capture.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "game/pot/model_view.h"
#include "game/pot/pottery_prototype.h"
#include "game/scenes/paint_colors.h"
#include "game/scenes/pottery_scene.h"

namespace {

using namespace engine;
using GameViews::ModelView;
using GameViews::ModelViewStage;
using GameViews::PotteryPrototype;

// The player gets two callbacks: one steps the harness by a frame, the other collects what the
// player prints, so that a test can look for the lines afterwards. Both reach the fixture through
// this.
struct AutoplayTest : ::testing::Test {
    engine::testing::Harness h;
    std::vector<std::string> printed;
    app::Autoplay player{{[this] { h.step(); }, [this](std::string_view line) { printed.emplace_back(line); }}};

    void SetUp() override {
        RenderSystem::get().render_every_frame = false;  // pictures are taken on demand
        h.load(scenes::register_pottery_scene());
        h.step();
    }

    // Looked up by name at each call and not kept, so that a scene reload cannot leave a test with
    // a reference to the previous object. The object must exist: the result of find is
    // dereferenced unchecked.
    static ModelView& view() { return *SceneObject::find("ModelView")->get_component<ModelView>(); }
    static SceneObject& pot() { return *SceneObject::find("Pot"); }
    bool printed_line(const std::string& line) const {
        return std::find(printed.begin(), printed.end(), line) != printed.end();
    }
};

// One run covers both ends of the cycle: play_pot must stop at the reward with the panel up, and
// reload must bring back the lock screen with the panel gone.
TEST_F(AutoplayTest, PlaysOnePotToTheRewardAndReloadsForTheNext) {
    player.play_pot();
    EXPECT_EQ(view().localStage, ModelViewStage::Reward);
    EXPECT_NE(SceneObject::find("RewardPanel"), nullptr);
    for (const char* line : {"Stage: LockScreen", "Stage: Shaping", "Stage: Painting", "Painted a Yellow band",
                             "Painted a Purple band", "Stage: Baking", "Stage: Baking2", "Stage: Reward"})
        EXPECT_TRUE(printed_line(line)) << line;
    EXPECT_GE(view()._Progress->value(), 0.85f);
    // The streamed front() is evaluated only when the check fails, which is when the list has an
    // element to show.
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();

    player.reload();
    EXPECT_EQ(view().localStage, ModelViewStage::LockScreen);
    EXPECT_NE(SceneObject::find("StartBtn"), nullptr);
    EXPECT_EQ(SceneObject::find("RewardPanel"), nullptr);
}

// --- the picture ---

// Pixels of the screen that belong to the pot: where the frame differs from the same frame
// drawn without it.
struct Picture {
    // Pixels lie row by row, so (x, y) is at y * width + x: with a width of 100, (3, 2) is element
    // 203. The pot flags use the same index. The accessors do not check their coordinates.
    int width = 0, height = 0;
    std::vector<Color32> pixels;
    std::vector<bool> pot;

    Color32 at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool on_pot(int x, int y) const { return pot[static_cast<std::size_t>(y * width + x)]; }
    int pot_pixels() const { return static_cast<int>(std::count(pot.begin(), pot.end(), true)); }
    // The silhouette's width along one row, from its leftmost to its rightmost pixel.
    int width_at(int y) const {
        // These starting values lie outside the row on the wrong sides, so a row without pot
        // pixels ends with right < left and gives 0. Pot pixels at 3 and 7 give 5, whatever lies
        // between them.
        int left = width, right = -1;
        for (int x = 0; x < width; ++x) {
            if (!on_pot(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        return right < left ? 0 : right - left + 1;
    }
};

// Takes two captures with no frame stepped between them, so that the pot's renderer is the only
// thing switched. The renderer is left enabled, even if it was disabled before the call.
Picture picture_of_pot(MeshRenderer& renderer) {
    Picture picture;
    auto with = app::capture_screen();
    renderer.set_enabled(false);
    auto without = app::capture_screen();
    renderer.set_enabled(true);
    picture.width = with->width();
    picture.height = with->height();
    picture.pixels = with->pixels();
    picture.pot.resize(picture.pixels.size());
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const Color32 a = picture.pixels[i], b = without->pixels()[i];
        // The three channel differences must add up to more than 12: (4, 4, 4) is still
        // background, (5, 4, 4) is pot. A pot pixel very close to the colour behind it is
        // therefore missed.
        picture.pot[i] = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12;
    }
    return picture;
}

// The screen row through the middle of the pot's height.
int mid_height_row(const ModelView& view, const MeshRenderer& renderer) {
    // Works from the renderer's current bounds, so the row has to be asked for while the mesh to
    // be measured is the one set on the filter.
    const Vector3 centre = renderer.bounds().center;
    return static_cast<int>(std::lround(view._Camera->world_to_screen_point(centre).y));
}

// Hue in degrees from 0 up to 360, with the saturation through the pointer, which must not be
// null. The largest channel picks the sector: red around 0, green around 120, blue around 240.
float hue_of(Color c, float* saturation) {
    const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    *saturation = high <= 0.0f ? 0.0f : (high - low) / high;
    // A grey has no hue, and the division below would be by zero. The 0 returned is also pure
    // red's hue; only the saturation of 0 tells them apart.
    if (high == low) return 0.0f;
    float hue = high == c.r   ? (c.g - c.b) / (high - low)
                : high == c.g ? 2.0f + (c.b - c.r) / (high - low)
                              : 4.0f + (c.r - c.g) / (high - low);
    hue *= 60.0f;
    // A red with more blue than green comes out negative: (1, 0, 0.5) gives -30, which becomes
    // 330.
    return hue < 0.0f ? hue + 360.0f : hue;
}

// The paints a picture's pot shows: each saturated pot pixel goes to the paint (or the bare
// clay) nearest in hue; a paint counts when it covers a visible share of the pot.
std::vector<std::string> paints_on_pot(const Picture& picture) {
    struct Candidate {
        std::string name;
        float hue;
    };
    std::vector<Candidate> candidates;
    for (const auto& swatch : scenes::kPaintSwatches) {
        if (swatch.name == "Brown") continue;  // the clay's own hue
        float s = 0;
        candidates.push_back({std::string(swatch.name), hue_of(swatch.color, &s)});
    }
    float s = 0;
    // Clay comes to 20 degrees: (0.37 - 0.28) / 0.27 * 60. Without this candidate each bare clay
    // pixel would be counted for some paint.
    candidates.push_back({"clay", hue_of(Color(0.55f, 0.37f, 0.28f, 1.0f), &s)});

    std::map<std::string, int> counts;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (!picture.on_pot(x, y)) continue;
            float saturation = 0;
            const float hue = hue_of(picture.at(x, y).to_color(), &saturation);
            // The hue of a nearly grey pixel, such as a pale highlight, says little about the
            // paint under it.
            if (saturation < 0.35f) continue;
            const Candidate* nearest = nullptr;
            // A distance around the circle is at most 180, so the first candidate always beats
            // this and nearest is never null below; the clay keeps the list from being empty.
            float best = 360.0f;
            for (const Candidate& c : candidates) {
                // Hues are compared the short way round the circle: 350 and 10 are 340 apart by
                // subtraction but 20 around.
                const float d = std::abs(hue - c.hue), around = std::min(d, 360.0f - d);
                if (around < best) best = around, nearest = &c;
            }
            ++counts[nearest->name];
        }
    std::vector<std::string> paints;
    // The share is one percent, rounded down: of 1250 pot pixels a paint needs 12. The map gives
    // the names in alphabetical order.
    for (const auto& [name, count] : counts)
        if (name != "clay" && count >= picture.pot_pixels() / 100) paints.push_back(name);
    return paints;
}

// Plays one pot, then draws the same final frame with one thing undone at a time, first the shape
// and then the bake, and measures how far each picture moves.
TEST_F(AutoplayTest, TheFinishedPotIsShapedPaintedAndBaked) {
    auto& renderer = *pot().get_component<MeshRenderer>();
    auto& model = *pot().get_component<PotteryPrototype>();
    auto own = renderer.material();
    // Read before play_pot, because these are the values of the unbaked clay that the last part of
    // the test puts back.
    const float gloss = own->get_float("_GlossMapScale"), metallic = own->get_float("_Metallic");
    player.play_pot();

    const Picture baked = picture_of_pot(renderer);
    // Stops the test here if the pot is hardly visible; the widths, paint shares and means below
    // would say nothing, and the means divide by this count.
    ASSERT_GT(baked.pot_pixels(), 1000);
    const int shaped_width = baked.width_at(mid_height_row(view(), renderer));

    // The same frame with the clay back in its template shape.
    auto& filter = *pot().get_component<MeshFilter>();
    const auto shaped_mesh = filter.mesh();
    // A copy, so that the shaped mesh keeps its vertices and can be set back on the filter
    // afterwards.
    auto template_mesh = std::make_shared<Mesh>(*shaped_mesh);
    template_mesh->set_vertices(model.primitiveVert);
    // The copy brought the shaped pot's bounds along, and mid_height_row takes its row from the
    // bounds.
    template_mesh->recalculate_bounds();
    filter.set_mesh(template_mesh);
    const Picture unshaped = picture_of_pot(renderer);
    const int template_width = unshaped.width_at(mid_height_row(view(), renderer));
    filter.set_mesh(shaped_mesh);
    EXPECT_GT(template_width, 0);
    // Shaping must have narrowed the pot by more than a tenth at mid height: a template 200 pixels
    // wide needs a pot under 180.
    EXPECT_LT(shaped_width, template_width * 0.9f);

    const std::vector<std::string> paints = paints_on_pot(baked);
    EXPECT_GE(paints.size(), 3u) << ::testing::PrintToString(paints);

    // The same frame before the bake: the clay's own gloss and metal, no glaze over it.
    const auto baked_materials = renderer.materials();
    own->set_float("_GlossMapScale", gloss);
    own->set_float("_Metallic", metallic);
    renderer.set_materials({own, nullptr});
    const auto before_bake = app::capture_screen();
    // Both pictures are summed over the baked picture's pot pixels, which match because the shaped
    // mesh is back in place.
    std::array<double, 3> baked_sum{}, unbaked_sum{};
    for (int y = 0; y < baked.height; ++y)
        for (int x = 0; x < baked.width; ++x) {
            if (!baked.on_pot(x, y)) continue;
            const Color32 a = baked.at(x, y), b = before_bake->get_pixel(x, y);
            baked_sum[0] += a.r, baked_sum[1] += a.g, baked_sum[2] += a.b;
            unbaked_sum[0] += b.r, unbaked_sum[1] += b.g, unbaked_sum[2] += b.b;
        }
    double difference = 0;
    // Each channel's mean shift is taken first and the three are then added, so shifts of 5, 4 and
    // 3 levels make 12. Pixels that brighten and pixels that darken cancel out within a channel.
    for (int i = 0; i < 3; ++i) difference += std::abs(baked_sum[i] - unbaked_sum[i]) / baked.pot_pixels();
    EXPECT_GT(difference, 10.0) << "mean colour moved by " << difference << " levels";
}

}  // namespace

namespace {

// Headless, only the frames pictures are taken of are drawn: the picture of a pot is the same,
// pixel for pixel, as when every frame before it was drawn (here on a small screen, so that
// drawing every frame stays cheap).
TEST(AutoplayPictures, AreTheSameWhetherOrNotEveryFrameWasDrawn) {
    std::vector<Color32> pictures[2];
    for (int drawn = 0; drawn < 2; ++drawn) {
        engine::testing::Harness h;
        Screen::set_size(180, 320);
        RenderSystem::get().render_every_frame = drawn == 1;
        h.load(scenes::register_pottery_scene());
        h.step();
        app::Autoplay player{{[&] { h.step(); }, [](std::string_view) {}}};
        player.play_pot();
        const auto screen = app::capture_screen();
        ASSERT_EQ(screen->width(), 180);
        pictures[drawn] = screen->pixels();
        RenderSystem::get().render_every_frame = true;
        if (drawn == 1) {
            EXPECT_GT(RenderSystem::get().frames_rendered(), 1000u);
        }
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pictures[0].size(); ++i)
        differing += !(pictures[0][i].r == pictures[1][i].r && pictures[0][i].g == pictures[1][i].g &&
                       pictures[0][i].b == pictures[1][i].b && pictures[0][i].a == pictures[1][i].a);
    EXPECT_EQ(differing, 0u);
}

}  // namespace
