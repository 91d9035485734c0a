// The pottery screen's UI, laid out for a phone held upright: the HUD (progress bar, reset
// and next, the palette, the baking overlay, the cup's outline, the rig's start mask), the
// mask panel with the lock and reward screens, and the banner over the finished pot.
// Arranged as the lock screen.
//
// Every canvas fits a 720 × 1280 box of canvas units whole into the screen's safe area and
// grows the other way, so a phone taller than 9:16 gets a taller canvas and a tablet a wider
// one. What sits above the pot is pinned to the safe area's top edge and what sits below it
// to its bottom edge, so the pot keeps the middle of any screen. Positions below are written
// from the box's centre (y up), as on a 9:16 screen. At 360 × 640 CSS pixels a canvas unit is
// half a CSS pixel: every button is at least 92 units on each side (46 px) and every text at
// least 28 units (14 px). Light text sits on fills dark enough for 4.5:1 and dark text on
// light ones.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_rect.h"
#include "game/scenes/paint_colors.h"
#include "game/scenes/pottery_parts.h"
#include "game/scenes/screen_layout.h"
#include "game/scenes/ui_art.h"

namespace scenes::pottery {

namespace {

using namespace engine;

const Color kInk{0.20f, 0.14f, 0.10f, 1.0f};
const Color kCream{0.99f, 0.95f, 0.88f, 1.0f};
const Color kClay{0.86f, 0.47f, 0.25f, 1.0f};  // the progress fill and the rings: no text on it
// Fills under white text, each dark enough for 4.5:1 against it.
const Color kClayFill{0.70f, 0.34f, 0.15f, 1.0f};
const Color kGrey{0.38f, 0.42f, 0.50f, 1.0f};
const Color kGreen{0.20f, 0.48f, 0.22f, 1.0f};
const Color kRed{0.72f, 0.24f, 0.18f, 1.0f};
const Color kPurple{0.45f, 0.36f, 0.55f, 1.0f};
const Color kWood{0.55f, 0.38f, 0.20f, 1.0f};
const Color kClayInk{0.60f, 0.28f, 0.12f, 1.0f};  // the score, on the cream card

constexpr float kButtonHeight = 92.0f;
const Vector2 kReference{720.0f, 1280.0f};

SceneObject& canvas(const char* name, int sort_order) {
    auto& object = SceneObject::create(name);
    auto& c = object.add_component<Canvas>();
    c.sort_order = sort_order;
    c.expand = true;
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

// A child kept on the screen's safe area; its parent covers the screen.
SceneObject& safe(SceneObject& parent) {
    auto& object = cover(parent, "Safe");
    object.add_component<SafeArea>();
    return object;
}

// Pins an object laid out from its parent's centre (in the 720 × 1280 box) to a point of the
// parent's edges instead, keeping its place on a 9:16 screen: {0.5, 1} the top, {0.5, 0} the
// bottom, {1, 1} the top right corner.
SceneObject& pin(SceneObject& object, Vector2 anchor) {
    auto* r = object.get_component<UiRect>();
    const Vector2 from_centre = r->anchored_position();
    r->set_anchors(anchor, anchor);
    r->set_anchored_position(from_centre - Vector2::scale(anchor - Vector2(0.5f, 0.5f), kReference));
    return object;
}
SceneObject& top(SceneObject& object) { return pin(object, {0.5f, 1.0f}); }
SceneObject& bottom(SceneObject& object) { return pin(object, {0.5f, 0.0f}); }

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
    size.y = std::max(size.y, kButtonHeight);
    auto& object = rect(parent, name, centre, size);
    image(object, color,
          art::rounded_rect(static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(size.y * 0.3f)));
    label(object, "Label", {}, size, std::move(text), font_size, Color::white());
    return object.add_component<Button>();
}

// Where the camera shows a world point, in canvas units from the canvas's centre.
Vector2 from_canvas_centre(const SceneObject& canvas, const Camera& camera, Vector3 world) {
    const float scale = canvas.get_component<Canvas>()->scale_factor();
    const Vector3 p = camera.world_to_screen_point(world);
    return {(p.x - static_cast<float>(Screen::width()) * 0.5f) / scale,
            (p.y - static_cast<float>(Screen::height()) * 0.5f) / scale};
}

// Dots along the walls of the cup to make, placed where the camera shows the target by ShapingFeedback.
SceneObject& cup_path(SceneObject& hud) {
    auto& path = cover(hud, "CupPath");
    auto dot = art::disc();
    for (int i = 0; i < 32; ++i)
        image(rect(path, "Dot", {}, {10, 10}), {1, 1, 1, 0.75f}, dot).raycast_target = false;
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
    auto& bar = top(rect(hud, "Progress", {0, 560}, {600, 34}));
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

// The brush's three sizes, right of the colours: discs of growing size, the chosen one
// ringed, each in a square of its own that takes the tap, with a gap between them (as
// between the colours).
void brush_sizes(SceneObject& palette, Ui& ui) {
    auto& panel = rect(palette, "BrushSizes", {204, 0}, {292, 112});
    image(panel, {1, 1, 1, 0.35f}, art::rounded_rect(292, 112, 36));
    auto disc = art::disc();
    auto ring = art::ring(0.12f);
    const struct {
        const char* name;
        float x, size;  // the square that takes the tap, and its disc
    } sizes[] = {{"SmallBrushBtn", -100, 18}, {"MediumBrushBtn", 0, 28}, {"LargeBrushBtn", 100, 40}};
    for (const auto& s : sizes) {
        auto& choice = rect(panel, s.name, {s.x, 0}, {92, 92});
        image(choice, {0, 0, 0, 0});  // the whole column takes the tap
        ui.brush_sizes.push_back(choice.add_component<Button>());
        image(rect(choice, "Disc", {}, {s.size, s.size}), kInk, disc).raycast_target = false;
        auto& chosen = rect(choice, "Chosen", {}, {s.size + 16, s.size + 16});
        image(chosen, kClay, ring).raycast_target = false;
        chosen.set_active(false);
    }
}

// The palette: eight colour discs in two rows of four, each with its ring marker (child 0),
// and each colour's name above them, shown while that colour is chosen: in ink on a plate
// with a swatch of the colour, as a name in its own colour would vanish on the table.
SceneObject& palette(SceneObject& hud, Ui& ui) {
    auto& panel = bottom(rect(hud, "ColorList", {0, -396}, {700, 216}));
    auto disc = art::disc();
    auto ring = art::ring(0.14f);
    auto plate = art::rounded_rect(300, 64, 30);
    auto& colours = rect(panel, "Colours", {-154, 0}, {400, 216});
    image(colours, {kCream.r, kCream.g, kCream.b, 0.9f}, art::rounded_rect(400, 216, 40));
    for (std::size_t i = 0; i < kPaintSwatches.size(); ++i) {
        const PaintSwatch& swatch = kPaintSwatches[i];
        const std::string name(swatch.name);
        const Vector2 centre{-144.0f + 96.0f * static_cast<float>(i % 4), i < 4 ? 50.0f : -50.0f};
        auto& colour = rect(colours, (name + "Btn").c_str(), centre, {92, 92});
        image(colour, {0, 0, 0, 0});  // the whole square takes the tap
        colour.add_component<Button>();
        auto& marker = rect(colour, "Marker", {}, {90, 90});
        image(marker, kInk, ring).raycast_target = false;
        marker.set_active(false);
        image(rect(colour, "Disc", {}, {72, 72}), swatch.color, disc).raycast_target = false;
        auto& title = rect(panel, (name + "Name").c_str(), {0, 146}, {300, 64});
        image(title, kCream, plate).raycast_target = false;
        image(rect(title, "Swatch", {-118, 0}, {40, 40}), swatch.color, disc).raycast_target = false;
        label(title, "Label", {20, 0}, {240, 64}, name, 36, kInk);
        title.set_active(false);
        ui.color_pairs[i] = {colour, title};
    }
    brush_sizes(panel, ui);
    // Between RESET and NEXT, shown with the palette: takes back the last stroke.
    ui.undo = &button(panel, "UndoBtn", {0, -166}, {200, 92}, kPurple, "UNDO");
    panel.set_active(false);
    return panel;
}

// Which tool shapes: the clamp, or the hand that pulls the clay out and up. The chosen one
// is underlined.
void shaping_tools(SceneObject& hud, Ui& ui) {
    auto& panel = bottom(rect(hud, "ShapingTools", {0, -430}, {440, 92}));
    auto choice = [&](const char* name, float x, Color color, const char* text) {
        Button& b = button(panel, name, {x, 0}, {200, 92}, color, text, 36);
        auto& chosen = rect(b.scene_object(), "Chosen", {0, -58}, {120, 8});
        image(chosen, kInk, art::rounded_rect(120, 8, 4)).raycast_target = false;
        return &b;
    };
    ui.clamp_button = choice("ClampBtn", -110, kWood, "CLAMP");
    ui.hand_button = choice("HandBtn", 110, kClayFill, "HAND");
    ui.shaping_tools = &panel;
    panel.set_active(false);
}

void build_hud(Ui& ui) {
    auto& hud = canvas("HUD", 0);
    ui.hud = &hud;

    // The kiln's heat over the whole screen; its words in ink, as white on the warm wash
    // would hardly show.
    ui.blur_baking = &cover(hud, "BlurBaking");
    image(*ui.blur_baking, {1.0f, 0.55f, 0.20f, 0.40f}).raycast_target = false;
    top(label(safe(*ui.blur_baking), "Label", {0, 460}, {600, 80}, "Baking...", 56, kInk).scene_object());
    ui.blur_baking->set_active(false);

    ui.cup_path = &cup_path(hud);
    auto& area = safe(hud);
    ui.progress = &progress_bar(area);

    ui.paints =
        &top(label(area, "Paints", {0, 490}, {680, 60}, "Pick a colour and paint the pot", 34, kInk).scene_object());
    ui.paints->set_active(false);
    ui.shaping_hint = &top(label(area, "ShapingHint", {0, 478}, {700, 84},
                                 "Press the clay in to the dotted line:\nthe bar fills as its widest part gets there",
                                 30, kInk)
                               .scene_object());
    ui.shaping_hint->set_active(false);
    ui.hand_mark = &hand_mark(hud);
    ui.color_list = &palette(area, ui);

    shaping_tools(area, ui);

    ui.reset = &button(area, "ResetBtn", {-240, -566}, {220, 92}, kGrey, "RESET");
    bottom(ui.reset->scene_object()).set_active(false);
    ui.next = &button(area, "NextBtn", {240, -566}, {220, 92}, kGreen, "NEXT");
    bottom(ui.next->scene_object()).set_active(false);

    // Over the whole HUD: the first tap lifts it and hands the clamp to the finger.
    ui.tool_mask = &cover(hud, "StartMask");
    image(*ui.tool_mask, {0, 0, 0, 0});
    ui.tool_mask->add_component<Button>();
    top(label(safe(*ui.tool_mask), "Hint", {0, 330}, {680, 120}, "Tap, then drag the clamp\nagainst the spinning clay",
              36, kInk)
            .scene_object());
}

// The reward card, laid out below the finished pot's picture: its top just under where the
// camera shows the front of the pot's base (the pot stands on y = 0 and is at most as wide as
// the wheel's head), so it never covers the pot however tall it was shaped.
constexpr float kCardHeight = 290.0f;

// Keeps the reward card below the pot (placed from the camera) and inside the safe area.
void place_reward_card(SceneObject& mask_canvas, SceneObject& card, const Camera& camera) {
    constexpr float kGap = 16.0f;
    const float base_y = from_canvas_centre(mask_canvas, camera, {0.0f, 0.0f, -1.5f}).y;
    const float scale = mask_canvas.get_component<Canvas>()->scale_factor();
    const float lowest = (Screen::safe_area().y - static_cast<float>(Screen::height()) * 0.5f) / scale;
    const float y = std::max(base_y - kGap - kCardHeight * 0.5f, lowest + kGap + kCardHeight * 0.5f);
    card.get_component<UiRect>()->set_anchored_position({0.0f, y});
}

void build_mask(Ui& ui) {
    auto& mask_canvas = canvas("MaskCanvas", 10);
    ui.mask_bg = &cover(mask_canvas, "MaskBG");
    image(*ui.mask_bg, {0.12f, 0.09f, 0.07f, 0.3f});
    auto& area = safe(*ui.mask_bg);

    ui.click_to_start = &cover(area, "ClickToStart");
    top(label(*ui.click_to_start, "Title", {0, 470}, {680, 140}, "POTTERY", 96, kInk).scene_object());
    bottom(label(*ui.click_to_start, "Prompt", {0, -470}, {680, 80}, "Tap START to make a pot", 40, kCream)
               .scene_object());

    ui.start_button = &bottom(button(area, "StartBtn", {0, -330}, {380, 140}, kClayFill, "START", 60).scene_object());
    ui.open_gallery = &button(*ui.click_to_start, "GalleryBtn", {0, -566}, {300, 92}, kGrey, "GALLERY", 34);
    bottom(ui.open_gallery->scene_object());

    // Top right of the lock screen, shown with it.
    auto& sound = pin(rect(*ui.click_to_start, "SoundBtn", {246, 580}, {210, 92}), {1.0f, 1.0f});
    image(sound, kGrey, art::rounded_rect(210, 92, 28));
    ui.sound_label = &label(sound, "Label", {}, {210, 92}, "SOUND ON", 30, Color::white());
    ui.sound = &sound.add_component<Button>();

    ui.reward_panel = &rect(*ui.mask_bg, "RewardPanel", {}, {560, kCardHeight});
    image(*ui.reward_panel, kCream, art::rounded_rect(560, kCardHeight, 50));
    label(*ui.reward_panel, "ScoreLabel", {0, 100}, {400, 50}, "SCORE", 36, kInk);
    ui.score = &label(*ui.reward_panel, "Score", {0, 28}, {400, 100}, "0", 88, kClayInk);
    ui.reload = &button(*ui.reward_panel, "ReloadBtn", {-178, -85}, {170, 92}, kGreen, "NEW POT", 30);
    ui.save_picture = &button(*ui.reward_panel, "SavePictureBtn", {0, -85}, {170, 92}, kGrey, "SAVE", 30);
    ui.export_pot = &button(*ui.reward_panel, "ExportBtn", {178, -85}, {170, 92}, kGrey, "EXPORT", 30);
    ui.reward_panel->set_active(false);
}

void build_banner(Ui& ui) {
    ui.model_upper_canvas = &canvas("ModelUpperCanvas", 20);
    auto& area = safe(*ui.model_upper_canvas);
    auto& banner = top(rect(area, "Banner", {0, 470}, {600, 110}));
    image(banner, kClayFill, art::rounded_rect(600, 110, 40)).raycast_target = false;
    label(banner, "Label", {}, {600, 110}, "Your pot is fired!", 50, Color::white());
    // Why a fired pot was not kept, under the banner: the reward card lies below the pot, so
    // the space between them is the pot's.
    ui.gallery_message = &label(area, "GalleryMessage", {0, 350}, {680, 90}, "", 28, kInk);
    top(ui.gallery_message->scene_object());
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
    auto& grid = safe(*g.grid);
    top(label(grid, "Title", {0, 565}, {680, 90}, "GALLERY", 64, kInk).scene_object());
    g.page_text = &label(grid, "PageText", {0, 495}, {680, 50}, "", 30, kInk);
    top(g.page_text->scene_object());
    auto frame = art::rounded_rect(206, 236, 24);
    auto mark = art::disc();
    for (int i = 0; i < 12; ++i) {
        const Vector2 centre{-228.0f + 228.0f * static_cast<float>(i % 3), 320.0f - 244.0f * static_cast<float>(i / 3)};
        auto& tile = rect(grid, ("Tile" + std::to_string(i)).c_str(), centre, {206, 236});
        image(tile, Color::white(), frame);
        Ui::GalleryTile slot;
        slot.button = &tile.add_component<Button>();
        slot.picture = &image(rect(tile, "Picture", {0, 16}, {190, 190}), Color::white());
        slot.picture->raycast_target = false;
        slot.label = &label(tile, "Made", {0, -100}, {200, 34}, "", 28, kInk);
        slot.mark = &rect(tile, "Mark", {72, 88}, {52, 52});
        image(*slot.mark, {0.80f, 0.16f, 0.12f, 1}, mark).raycast_target = false;
        label(*slot.mark, "Label", {}, {52, 52}, "!", 36, Color::white());
        slot.mark->set_active(false);
        tile.set_active(false);
        g.tiles.push_back(slot);
    }
    g.prev = &button(grid, "GalleryPrevBtn", {-240, -584}, {200, 92}, kGrey, "PREV", 32);
    g.back = &button(grid, "GalleryBackBtn", {0, -584}, {200, 92}, kClayFill, "BACK", 32);
    g.next = &button(grid, "GalleryNextBtn", {240, -584}, {200, 92}, kGrey, "NEXT", 32);
    for (Button* b : {g.prev, g.back, g.next}) bottom(b->scene_object());

    g.viewer = &cover(*g.screen, "GalleryViewer");
    g.viewer->add_component<SafeArea>();
    auto& band = top(rect(*g.viewer, "Band", {0, 520}, {640, 120}));
    image(band, {kCream.r, kCream.g, kCream.b, 0.85f}, art::rounded_rect(640, 120, 40));
    g.viewer_text = &label(band, "ViewerText", {}, {620, 110}, "", 32, kInk);
    g.export_pot = &button(*g.viewer, "GalleryExportBtn", {-235, -560}, {210, 92}, kGreen, "EXPORT", 32);
    g.delete_pot = &button(*g.viewer, "GalleryDeleteBtn", {0, -560}, {210, 92}, kRed, "DELETE", 32);
    g.viewer_back = &button(*g.viewer, "GalleryViewerBackBtn", {235, -560}, {210, 92}, kGrey, "BACK", 32);
    for (Button* b : {g.export_pot, g.delete_pot, g.viewer_back}) bottom(b->scene_object());
    g.viewer->set_active(false);

    // The question covers the screen, so that nothing behind it takes a tap meanwhile.
    g.confirm = &cover(*g.screen, "GalleryConfirm");
    image(*g.confirm, {0.12f, 0.09f, 0.07f, 0.35f});
    auto& question = rect(safe(*g.confirm), "Question", {0, -300}, {560, 260});
    image(question, kCream, art::rounded_rect(560, 260, 50));
    label(question, "Label", {0, 60}, {520, 70}, "Delete this pot?", 44, kInk);
    g.yes = &button(question, "GalleryYesBtn", {-130, -55}, {220, 92}, kRed, "DELETE", 32);
    g.no = &button(question, "GalleryNoBtn", {130, -55}, {220, 92}, kGrey, "KEEP", 32);
    g.confirm->set_active(false);
    g.screen->set_active(false);
}

}  // namespace

Ui build_ui(Camera& camera) {
    Ui ui;
    build_hud(ui);
    build_mask(ui);
    build_banner(ui);
    build_gallery(ui);
    // What follows the camera's picture is placed again whenever the screen changes, for the
    // camera's view at rest (baking widens it for a while).
    auto& layout = SceneObject::create("ScreenLayout").add_component<ScreenLayout>();
    // The guide's dots follow the screen's shape by themselves (ShapingFeedback places them).
    layout.lay_out = [mask = Ref<SceneObject>(ui.mask_bg->transform().parent()->scene_object()),
                      card = Ref<SceneObject>(*ui.reward_panel), eye = Ref<Camera>(camera),
                      at_rest = camera.field_of_view] {
        if (!mask || !card || !eye) return;
        const float now = eye->field_of_view;
        eye->field_of_view = at_rest;
        place_reward_card(*mask, *card, *eye);
        eye->field_of_view = now;
    };
    place_reward_card(ui.mask_bg->transform().parent()->scene_object(), *ui.reward_panel, camera);
    return ui;
}

}  // namespace scenes::pottery
