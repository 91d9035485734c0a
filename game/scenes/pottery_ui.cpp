// The pottery screen's UI, laid out for a phone held upright (720 × 1280 canvas units):
// the HUD (progress bar, reset and next, the palette, the baking overlay, the cup's outline,
// the rig's start mask), the mask panel with the lock and reward screens, and the banner over
// the finished pot. Arranged as the lock screen.

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/scenes/paint_colors.h"
#include "game/scenes/pottery_parts.h"
#include "game/scenes/ui_art.h"

namespace scenes::pottery {

namespace {

using namespace engine;

const Color kInk{0.20f, 0.14f, 0.10f, 1.0f};
const Color kCream{0.99f, 0.95f, 0.88f, 1.0f};
const Color kClay{0.86f, 0.47f, 0.25f, 1.0f};

SceneObject& canvas(const char* name, int sort_order) {
    auto& object = SceneObject::create(name);
    object.add_component<Canvas>().sort_order = sort_order;
    return object;
}

// A child rectangle centred `centre` canvas units from its parent's centre.
SceneObject& rect(SceneObject& parent, const char* name, Vector2 centre, Vector2 size) {
    auto& object = SceneObject::create(name);
    object.transform().set_parent(&parent.transform(), false);
    auto& r = object.add_component<UiRect>();
    r.set_size_delta(size);
    r.set_anchored_position(centre);
    return object;
}

// A child that covers its parent.
SceneObject& cover(SceneObject& parent, const char* name) {
    auto& object = rect(parent, name, {}, {});
    object.get_component<UiRect>()->set_anchors({0, 0}, {1, 1});
    return object;
}

Image& image(SceneObject& object, Color color, std::shared_ptr<Sprite> sprite = nullptr) {
    auto& img = object.add_component<Image>();
    img.set_color(color);
    if (sprite) img.set_sprite(std::move(sprite));
    return img;
}

Text& label(SceneObject& parent, const char* name, Vector2 centre, Vector2 size, std::string text, int font_size,
            Color color) {
    auto& t = rect(parent, name, centre, size).add_component<Text>();
    t.set_text(std::move(text));
    t.set_font_size(font_size);
    t.set_alignment(TextAnchor::MiddleCenter);
    t.set_color(color);
    t.raycast_target = false;
    return t;
}

Button& button(SceneObject& parent, const char* name, Vector2 centre, Vector2 size, Color color, std::string text,
               int font_size = 40) {
    auto& object = rect(parent, name, centre, size);
    image(object, color,
          art::rounded_rect(static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(size.y * 0.3f)));
    label(object, "Label", {}, size, std::move(text), font_size, Color::white());
    return object.add_component<Button>();
}

// Dots along the walls of the cup to make, as the camera sees them: 1.6 wide, 3 tall.
SceneObject& cup_path(SceneObject& hud, const Camera& camera) {
    auto& path = cover(hud, "CupPath");
    const float scale = hud.get_component<Canvas>()->scale_factor();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    auto dot = art::disc();
    for (float side : {-0.8f, 0.8f}) {
        for (int i = 0; i <= 15; ++i) {
            Vector3 p = camera.world_to_screen_point({side, 0.2f * static_cast<float>(i), 0.0f});
            Vector2 centre{(p.x - w * 0.5f) / scale, (p.y - h * 0.5f) / scale};
            image(rect(path, "Dot", centre, {10, 10}), {1, 1, 1, 0.75f}, dot).raycast_target = false;
        }
    }
    path.set_active(false);
    return path;
}

// The hand on the clay: a fingertip's soft pad ringed in clay, drawn where the finger presses.
SceneObject& hand_mark(SceneObject& hud) {
    auto& mark = rect(hud, "HandMark", {}, {84, 84});
    image(mark, {kCream.r, kCream.g, kCream.b, 0.45f}, art::disc()).raycast_target = false;
    image(rect(mark, "Ring", {}, {84, 84}), kClay, art::ring(0.14f)).raycast_target = false;
    mark.set_active(false);
    return mark;
}

Slider& progress_bar(SceneObject& hud) {
    auto& bar = rect(hud, "Progress", {0, 560}, {600, 34});
    image(bar, {0.25f, 0.18f, 0.14f, 0.55f}, art::rounded_rect(600, 34, 17)).raycast_target = false;
    auto& area = cover(bar, "Fill Area");
    auto& fill = cover(area, "Fill");
    image(fill, kClay, art::rounded_rect(600, 34, 17)).raycast_target = false;
    auto& slider = bar.add_component<Slider>();
    slider.fill_rect = *fill.get_component<UiRect>();
    slider.set_value(1.0f);
    bar.set_active(false);
    return slider;
}

// The brush's three sizes, right of the chosen colour's name: discs of growing size, the
// chosen one ringed.
void brush_sizes(SceneObject& palette, Ui& ui) {
    auto& panel = rect(palette, "BrushSizes", {280, 100}, {140, 70});
    image(panel, {kCream.r, kCream.g, kCream.b, 0.9f}, art::rounded_rect(140, 70, 30));
    auto disc = art::disc();
    auto ring = art::ring(0.12f);
    const struct {
        const char* name;
        float x, width, size;  // the column that takes the tap, and its disc
    } sizes[] = {{"SmallBrushBtn", -46, 40, 18}, {"MediumBrushBtn", -4, 44, 28}, {"LargeBrushBtn", 44, 48, 40}};
    for (const auto& s : sizes) {
        auto& choice = rect(panel, s.name, {s.x, 0}, {s.width, 70});
        image(choice, {0, 0, 0, 0});  // the whole column takes the tap
        ui.brush_sizes.push_back(choice.add_component<Button>());
        image(rect(choice, "Disc", {}, {s.size, s.size}), kInk, disc).raycast_target = false;
        auto& chosen = rect(choice, "Chosen", {}, {s.size + 16, s.size + 16});
        image(chosen, kClay, ring).raycast_target = false;
        chosen.set_active(false);
    }
}

// The palette: eight colour discs, each with its ring marker (child 0), and each colour's
// name above them, shown while that colour is chosen.
SceneObject& palette(SceneObject& hud, Ui& ui) {
    auto& panel = rect(hud, "ColorList", {0, -420}, {700, 130});
    image(panel, {kCream.r, kCream.g, kCream.b, 0.9f}, art::rounded_rect(700, 130, 40));
    auto disc = art::disc();
    auto ring = art::ring(0.14f);
    for (std::size_t i = 0; i < kPaintSwatches.size(); ++i) {
        const PaintSwatch& swatch = kPaintSwatches[i];
        const std::string name(swatch.name);
        Vector2 centre{-306.0f + 87.4f * static_cast<float>(i), 0.0f};
        auto& colour = rect(panel, (name + "Btn").c_str(), centre, {70, 70});
        image(colour, swatch.color, disc);
        colour.add_component<Button>();
        auto& marker = rect(colour, "Marker", {}, {92, 92});
        image(marker, kInk, ring).raycast_target = false;
        marker.set_active(false);
        Text& title = label(panel, (name + "Name").c_str(), {0, 100}, {400, 60}, name, 40, swatch.color);
        title.scene_object().set_active(false);
        ui.color_pairs[i] = {colour, title.scene_object()};
    }
    brush_sizes(panel, ui);
    // Beside RESET, shown with the palette: takes back the last stroke.
    ui.undo = &button(panel, "UndoBtn", {0, -140}, {200, 90}, {0.55f, 0.47f, 0.62f, 1}, "UNDO");
    panel.set_active(false);
    return panel;
}

// Which tool shapes: the clamp, or the hand that pulls the clay out and up. The chosen one
// is underlined.
void shaping_tools(SceneObject& hud, Ui& ui) {
    auto& panel = rect(hud, "ShapingTools", {0, -430}, {440, 90});
    auto choice = [&](const char* name, float x, Color color, const char* text) {
        Button& b = button(panel, name, {x, 0}, {200, 80}, color, text, 36);
        auto& chosen = rect(b.scene_object(), "Chosen", {0, -52}, {120, 8});
        image(chosen, kInk, art::rounded_rect(120, 8, 4)).raycast_target = false;
        return &b;
    };
    ui.clamp_button = choice("ClampBtn", -110, {0.70f, 0.52f, 0.32f, 1}, "CLAMP");
    ui.hand_button = choice("HandBtn", 110, kClay, "HAND");
    ui.shaping_tools = &panel;
    panel.set_active(false);
}

void build_hud(Ui& ui, const Camera& camera) {
    auto& hud = canvas("HUD", 0);
    ui.hud = &hud;

    ui.blur_baking = &cover(hud, "BlurBaking");
    image(*ui.blur_baking, {1.0f, 0.55f, 0.20f, 0.40f}).raycast_target = false;
    label(*ui.blur_baking, "Label", {0, 460}, {600, 80}, "Baking...", 56, Color::white());
    ui.blur_baking->set_active(false);

    ui.cup_path = &cup_path(hud, camera);
    ui.progress = &progress_bar(hud);

    ui.paints = &label(hud, "Paints", {0, 490}, {680, 60}, "Pick a colour and paint the pot", 34, kInk).scene_object();
    ui.paints->set_active(false);
    ui.shaping_hint = &label(hud, "ShapingHint", {0, 478}, {700, 84},
                             "Press the clay in to the dotted line:\nthe bar fills as its widest part gets there", 30,
                             kInk)
                           .scene_object();
    ui.shaping_hint->set_active(false);
    ui.hand_mark = &hand_mark(hud);
    ui.color_list = &palette(hud, ui);

    shaping_tools(hud, ui);

    ui.reset = &button(hud, "ResetBtn", {-240, -560}, {220, 90}, {0.45f, 0.50f, 0.58f, 1}, "RESET");
    ui.reset->scene_object().set_active(false);
    ui.next = &button(hud, "NextBtn", {240, -560}, {220, 90}, {0.30f, 0.62f, 0.32f, 1}, "NEXT");
    ui.next->scene_object().set_active(false);

    // Over the whole HUD: the first tap lifts it and hands the clamp to the finger.
    ui.tool_mask = &cover(hud, "StartMask");
    image(*ui.tool_mask, {0, 0, 0, 0});
    ui.tool_mask->add_component<Button>();
    label(*ui.tool_mask, "Hint", {0, 330}, {680, 120}, "Tap, then drag the clamp\nagainst the spinning clay", 36,
          kInk);
}

// The reward card, laid out below the finished pot's picture: its top just under where the
// camera shows the front of the pot's base (the pot stands on y = 0 and is at most as wide as
// the wheel's head), so it never covers the pot however tall it was shaped.
Vector2 reward_card_centre(const SceneObject& canvas, const Camera& camera, float height) {
    const float scale = canvas.get_component<Canvas>()->scale_factor();
    const Vector3 base = camera.world_to_screen_point({0.0f, 0.0f, -1.5f});
    const float base_y = (base.y - static_cast<float>(Screen::height()) * 0.5f) / scale;
    constexpr float kGap = 16.0f;
    return {0.0f, base_y - kGap - height * 0.5f};
}

void build_mask(Ui& ui, const Camera& camera) {
    auto& mask_canvas = canvas("MaskCanvas", 10);
    ui.mask_bg = &cover(mask_canvas, "MaskBG");
    image(*ui.mask_bg, {0.12f, 0.09f, 0.07f, 0.3f});

    ui.click_to_start = &cover(*ui.mask_bg, "ClickToStart");
    label(*ui.click_to_start, "Title", {0, 470}, {680, 140}, "POTTERY", 96, kInk);
    label(*ui.click_to_start, "Prompt", {0, -470}, {680, 80}, "Tap START to make a pot", 40, kCream);

    ui.start_button = &button(*ui.mask_bg, "StartBtn", {0, -330}, {380, 140}, kClay, "START", 60).scene_object();
    ui.open_gallery =
        &button(*ui.click_to_start, "GalleryBtn", {0, -570}, {300, 80}, {0.45f, 0.50f, 0.58f, 1}, "GALLERY", 34);

    // Top right of the lock screen, shown with it.
    auto& sound = rect(*ui.click_to_start, "SoundBtn", {250, 585}, {190, 64});
    image(sound, {0.45f, 0.50f, 0.58f, 1}, art::rounded_rect(190, 64, 20));
    ui.sound_label = &label(sound, "Label", {}, {190, 64}, "SOUND ON", 28, Color::white());
    ui.sound = &sound.add_component<Button>();

    constexpr float kCardHeight = 290.0f;
    ui.reward_panel = &rect(*ui.mask_bg, "RewardPanel", reward_card_centre(mask_canvas, camera, kCardHeight),
                            {560, kCardHeight});
    image(*ui.reward_panel, kCream, art::rounded_rect(560, kCardHeight, 50));
    label(*ui.reward_panel, "ScoreLabel", {0, 100}, {400, 50}, "SCORE", 36, kInk);
    ui.score = &label(*ui.reward_panel, "Score", {0, 28}, {400, 100}, "0", 88, kClay);
    ui.reload = &button(*ui.reward_panel, "ReloadBtn", {-178, -85}, {170, 90}, {0.30f, 0.62f, 0.32f, 1}, "NEW POT", 30);
    ui.save_picture =
        &button(*ui.reward_panel, "SavePictureBtn", {0, -85}, {170, 90}, {0.45f, 0.50f, 0.58f, 1}, "SAVE", 30);
    ui.export_pot =
        &button(*ui.reward_panel, "ExportBtn", {178, -85}, {170, 90}, {0.45f, 0.50f, 0.58f, 1}, "EXPORT", 30);
    ui.reward_panel->set_active(false);
}

void build_banner(Ui& ui) {
    ui.model_upper_canvas = &canvas("ModelUpperCanvas", 20);
    auto& banner = rect(*ui.model_upper_canvas, "Banner", {0, 470}, {600, 110});
    image(banner, kClay, art::rounded_rect(600, 110, 40)).raycast_target = false;
    label(banner, "Label", {}, {600, 110}, "Your pot is fired!", 50, Color::white());
    // Why a fired pot was not kept, under the banner: the reward card lies below the pot, so
    // the space between them is the pot's.
    ui.gallery_message = &label(*ui.model_upper_canvas, "GalleryMessage", {0, 350}, {680, 90}, "", 26, kInk);
    ui.gallery_message->scene_object().set_active(false);
    ui.model_upper_canvas->set_active(false);
}

// The gallery: a page of 3 x 4 tiles (a pot's picture and when it was made; a damaged
// entry marked), the paging and BACK; and the viewer's buttons over the pot on the wheel.
void build_gallery(Ui& ui) {
    Ui::Gallery& g = ui.gallery;
    g.screen = &canvas("GalleryCanvas", 30);
    g.grid = &cover(*g.screen, "GalleryGrid");
    image(*g.grid, kCream);
    label(*g.grid, "Title", {0, 565}, {680, 90}, "GALLERY", 64, kInk);
    g.page_text = &label(*g.grid, "PageText", {0, 495}, {680, 50}, "", 30, kInk);
    auto frame = art::rounded_rect(206, 236, 24);
    auto mark = art::disc();
    for (int i = 0; i < 12; ++i) {
        const Vector2 centre{-228.0f + 228.0f * static_cast<float>(i % 3), 320.0f - 244.0f * static_cast<float>(i / 3)};
        auto& tile = rect(*g.grid, ("Tile" + std::to_string(i)).c_str(), centre, {206, 236});
        image(tile, Color::white(), frame);
        Ui::GalleryTile slot;
        slot.button = &tile.add_component<Button>();
        slot.picture = &image(rect(tile, "Picture", {0, 16}, {190, 190}), Color::white());
        slot.picture->raycast_target = false;
        slot.label = &label(tile, "Made", {0, -100}, {200, 34}, "", 22, kInk);
        slot.mark = &rect(tile, "Mark", {72, 88}, {52, 52});
        image(*slot.mark, {0.80f, 0.16f, 0.12f, 1}, mark).raycast_target = false;
        label(*slot.mark, "Label", {}, {52, 52}, "!", 36, Color::white());
        slot.mark->set_active(false);
        tile.set_active(false);
        g.tiles.push_back(slot);
    }
    const Color grey{0.45f, 0.50f, 0.58f, 1};
    g.prev = &button(*g.grid, "GalleryPrevBtn", {-240, -585}, {200, 80}, grey, "PREV", 32);
    g.back = &button(*g.grid, "GalleryBackBtn", {0, -585}, {200, 80}, kClay, "BACK", 32);
    g.next = &button(*g.grid, "GalleryNextBtn", {240, -585}, {200, 80}, grey, "NEXT", 32);

    g.viewer = &cover(*g.screen, "GalleryViewer");
    auto& band = rect(*g.viewer, "Band", {0, 520}, {640, 120});
    image(band, {kCream.r, kCream.g, kCream.b, 0.85f}, art::rounded_rect(640, 120, 40));
    g.viewer_text = &label(band, "ViewerText", {}, {620, 110}, "", 32, kInk);
    g.export_pot = &button(*g.viewer, "GalleryExportBtn", {-235, -560}, {210, 90}, {0.30f, 0.62f, 0.32f, 1}, "EXPORT", 32);
    g.delete_pot = &button(*g.viewer, "GalleryDeleteBtn", {0, -560}, {210, 90}, {0.80f, 0.30f, 0.22f, 1}, "DELETE", 32);
    g.viewer_back = &button(*g.viewer, "GalleryViewerBackBtn", {235, -560}, {210, 90}, grey, "BACK", 32);
    g.viewer->set_active(false);

    // The question covers the screen, so that nothing behind it takes a tap meanwhile.
    g.confirm = &cover(*g.screen, "GalleryConfirm");
    image(*g.confirm, {0.12f, 0.09f, 0.07f, 0.35f});
    auto& question = rect(*g.confirm, "Question", {0, -300}, {560, 260});
    image(question, kCream, art::rounded_rect(560, 260, 50));
    label(question, "Label", {0, 60}, {520, 70}, "Delete this pot?", 44, kInk);
    g.yes = &button(question, "GalleryYesBtn", {-130, -55}, {220, 90}, {0.80f, 0.30f, 0.22f, 1}, "DELETE", 32);
    g.no = &button(question, "GalleryNoBtn", {130, -55}, {220, 90}, grey, "KEEP", 32);
    g.confirm->set_active(false);
    g.screen->set_active(false);
}

}  // namespace

Ui build_ui(const Camera& camera) {
    Ui ui;
    build_hud(ui, camera);
    build_mask(ui, camera);
    build_banner(ui);
    build_gallery(ui);
    return ui;
}

}  // namespace scenes::pottery
