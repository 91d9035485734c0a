/*
 * Puts the pottery screen together from two sets of parts, the 3D world and the UI, and registers
 * the builder that does so. The builder makes the world first, since the UI is laid out from its
 * camera, then adds the game's components and fills their references from both sets. Some
 * components are handed to later ones, the stage view to the gallery keeper and the keeper to the
 * export button, so those blocks can't be reordered freely.
 */
#include "game/scenes/pottery_scene.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "game/gallery/export_button.h"
#include "game/gallery/gallery_keeper.h"
#include "game/gallery/gallery_screen.h"
#include "game/pot/game_manager.h"
#include "game/pot/hand_shaping.h"
#include "game/pot/mask_bg.h"
#include "game/pot/model_view.h"
#include "game/pot/object_snapshot.h"
#include "game/pot/save_picture.h"
#include "game/pot/shaping_feedback.h"
#include "game/scenes/pottery_parts.h"
#include "game/sound/sound_toggle.h"
#include "game/sound/studio_sound.h"
#include "game/tools/color_list.h"

namespace scenes {

namespace {

using namespace engine;

void build(Scene&) {
    pottery::World world = pottery::build_world();
    pottery::Ui ui = pottery::build_ui(*world.camera);
    // The rig is made with the world, before the UI exists, so its buttons, mask and hand mark are
    // filled in here.
    world.rig->_Mask = *ui.tool_mask;
    world.rig->_ShapingTools = *ui.shaping_tools;
    world.rig->_ClampBtn = *ui.clamp_button;
    world.rig->_HandBtn = *ui.hand_button;
    world.rig->_UndoBtn = *ui.undo;
    world.rig->_BrushSizeBtns = ui.brush_sizes;
    world.rig->_HandMark = *ui.hand_mark;
    auto& hand = world.pot->scene_object().add_component<GameViews::HandShaping>();
    hand._Rig = *world.rig;
    hand._Pot = *world.pot;

    auto& mask = ui.mask_bg->add_component<GameViews::MaskBG>();
    mask._StartBtn = *ui.start_button;
    mask._RewardPanel = *ui.reward_panel;
    mask._ClickToStart = *ui.click_to_start;

    auto& palette = ui.color_list->add_component<GameView::ColorList>();
    // Must keep the order of kPaintSwatches, because build_ui fills color_pairs by swatch index:
    // pair 3 is Indiego in both. A swap here would tie a colour to another's button and name.
    GameView::ColorList::Pair* pairs[] = {&palette._BtnYellow, &palette._BtnGreen, &palette._BtnCyan,
                                          &palette._BtnIndiego, &palette._BtnRed,  &palette._BtnPurple,
                                          &palette._BtnBrown,  &palette._BtnBlue};
    for (int i = 0; i < 8; ++i) *pairs[i] = ui.color_pairs[i];

    auto& view = SceneObject::create("ModelView").add_component<GameViews::ModelView>();
    view._MaskBG = *ui.mask_bg;
    view._ModelUpperCanvas = *ui.model_upper_canvas;
    view._Progress = *ui.progress;
    view._ColorList = *ui.color_list;
    view._Paints = *ui.paints;
    view._BlurBaking = *ui.blur_baking;
    view._CupPath = *ui.cup_path;
    view._ToolsControl = *world.rig;
    // The UI keeps the start button as an object, which the mask takes whole; the view needs the
    // Button on it.
    view._StartBtn = ui.start_button->get_component<Button>();
    view._ResetBtn = *ui.reset;
    view._NextBtn = *ui.next;
    view._ReloadBtn = *ui.reload;
    view._Model = *world.pot;
    view._ModelAttachments = world.attachments;
    view._Camera = *world.camera;
    view._Score = *ui.score;

    // Sits on the HUD, which starts active, and not on the hint or the dots it shows, which start
    // hidden.
    auto& feedback = ui.hud->add_component<GameViews::ShapingFeedback>();
    feedback._Model = *world.pot;
    feedback._Progress = *ui.progress;
    feedback._CupPath = *ui.cup_path;
    feedback._Hint = *ui.shaping_hint;

    auto& save = ui.save_picture->scene_object().add_component<GameViews::SavePicture>();
    save._Button = *ui.save_picture;
    save._Snapshot = *world.snapshot;
    // The saving, the keeper and the export button share this one text, so a message from one
    // replaces another's.
    save._Message = *ui.gallery_message;

    auto& keeper = SceneObject::create("GalleryKeeper").add_component<Gallery::GalleryKeeper>();
    keeper._View = view;
    keeper._Pot = *world.pot;
    keeper._Snapshot = save._Snapshot;
    keeper._Message = *ui.gallery_message;

    auto& export_pot = ui.export_pot->scene_object().add_component<Gallery::ExportButton>();
    export_pot._Button = *ui.export_pot;
    export_pot._Keeper = keeper;
    export_pot._Message = *ui.gallery_message;

    const pottery::Ui::Gallery& g = ui.gallery;
    auto& gallery = SceneObject::create("GalleryScreen").add_component<Gallery::GalleryScreen>();
    gallery._OpenBtn = *ui.open_gallery;
    gallery._MaskBG = mask;
    gallery._Pot = *world.pot;
    // The gallery's viewer shows a pot on the wheel, so the HUD and the clamp have to be out of
    // the way.
    gallery._HideWhileOpen = {*ui.hud, world.rig->_Clamp};
    gallery._Screen = *g.screen;
    gallery._Grid = *g.grid;
    // The braces follow the order of the tile's fields: button, picture, label, mark.
    for (const auto& tile : g.tiles) gallery._Tiles.push_back({*tile.button, *tile.picture, *tile.label, *tile.mark});
    gallery._PageText = *g.page_text;
    gallery._PrevBtn = *g.prev;
    gallery._NextBtn = *g.next;
    gallery._BackBtn = *g.back;
    gallery._Viewer = *g.viewer;
    gallery._ViewerText = *g.viewer_text;
    gallery._ExportBtn = *g.export_pot;
    gallery._DeleteBtn = *g.delete_pot;
    gallery._ViewerBackBtn = *g.viewer_back;
    gallery._Confirm = *g.confirm;
    gallery._YesBtn = *g.yes;
    gallery._NoBtn = *g.no;
    auto& sound = ui.sound->scene_object().add_component<GameSound::SoundToggle>();
    sound._Button = *ui.sound;
    sound._Label = *ui.sound_label;
    GameSound::StudioSound::Instance();  // made once; it hears every scene loaded after

    // The lock screen takes no gestures.
    Gestures::set_enabled(false);

    SceneObject::create("GameManager").add_component<GameManager>();
}

}  // namespace

const char* register_pottery_scene() {
    // The check keeps the first registration when this is called again; build is passed on here,
    // not run.
    if (!Scenes::is_registered(kPotteryScene)) Scenes::register_scene(kPotteryScene, build);
    return kPotteryScene;
}

}  // namespace scenes
