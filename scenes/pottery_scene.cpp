/*
 * Assembles the pottery scene in code and registers the builder under the scene's name. The world
 * and the UI are made first as separate sets of objects; the builder then adds the game components
 * and joins both sets by filling in their references. The tool rig reaches the pot through a
 * callback set here, while the view receives the rig, the pot and the screen's controls directly.
 */
#include "scenes/pottery_scene.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "pot/game_manager.h"
#include "pot/mask_bg.h"
#include "pot/model_view.h"
#include "pot/object_snapshot.h"
#include "pot/save_picture.h"
#include "pot/shaping_feedback.h"
#include "scenes/pottery_parts.h"
#include "sound/sound_toggle.h"
#include "sound/studio_sound.h"
#include "tools/color_list.h"

namespace scenes {

namespace {

using namespace engine;

void build(Scene&) {
    // The world comes first because the UI is built on its camera. Both builders must have filled
    // the fields dereferenced below.
    pottery::World world = pottery::build_world();
    pottery::Ui ui = pottery::build_ui(*world.camera);
    world.rig->_Mask = *ui.tool_mask;
    world.rig->_ShapingTools = *ui.shaping_tools;
    world.rig->_ClampBtn = *ui.clamp_button;
    world.rig->_HandBtn = *ui.hand_button;
    world.rig->_UndoBtn = *ui.undo;
    world.rig->_BrushSizeBtns = ui.brush_sizes;
    world.rig->_HandIntDelta = world.pot->_CollisionIntDelta;
    // The reference is tested at each call, so a hand press without a pot does nothing.
    world.rig->_HandShape = [pot = Ref<GameViews::PotteryPrototype>(*world.pot)](Vector3 point, Vector2 swipe) {
        if (pot) pot->UpdateControlTransform(point, swipe, true);
    };

    // Here and below the fields are set after add_component returns, so code run while a component
    // is being added can't use them yet.
    auto& mask = ui.mask_bg->add_component<GameViews::MaskBG>();
    mask._StartBtn = *ui.start_button;
    mask._RewardPanel = *ui.reward_panel;
    mask._ClickToStart = *ui.click_to_start;

    auto& palette = ui.color_list->add_component<GameView::ColorList>();
    // Same order as PaintColor, and ui.color_pairs must follow it too: i = 4 fills _BtnRed, and
    // Red is 4. A swapped entry would give a colour another one's button.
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
    view._StartBtn = ui.start_button->get_component<Button>();
    view._ResetBtn = *ui.reset;
    view._NextBtn = *ui.next;
    view._ReloadBtn = *ui.reload;
    view._Model = *world.pot;
    view._ModelAttachments = world.attachments;
    view._Camera = *world.camera;
    view._Score = *ui.score;

    auto& feedback = ui.hud->add_component<GameViews::ShapingFeedback>();
    feedback._Model = *world.pot;
    feedback._Progress = *ui.progress;
    feedback._CupPath = *ui.cup_path;
    feedback._Hint = *ui.shaping_hint;
    feedback._NextBtn = ui.next->scene_object();

    auto& save = ui.save_picture->scene_object().add_component<GameViews::SavePicture>();
    save._Button = *ui.save_picture;
    // Looked up on the pot, so build_world has to have attached the snapshot already.
    save._Snapshot = world.pot->get_component<GameViews::ViewUtils::ObjectSnapshot>();

    auto& sound = ui.sound->scene_object().add_component<GameSound::SoundToggle>();
    sound._Button = *ui.sound;
    sound._Label = *ui.sound_label;
    GameSound::StudioSound::Instance();  // made once; it hears every scene loaded after

    // The lock screen takes no gestures.
    Gestures::set_enabled(false);

    SceneObject::create("GameManager").add_component<GameManager>();
}

}  // namespace

// May be called repeatedly: a name already registered keeps its builder, and the name is returned
// either way.
const char* register_pottery_scene() {
    if (!Scenes::is_registered(kPotteryScene)) Scenes::register_scene(kPotteryScene, build);
    return kPotteryScene;
}

}  // namespace scenes
