#pragma once

// The two halves of the pottery scene's builder: the 3D world (camera, light, wheel, pot,
// tools) and the screen's UI. pottery_scene.cpp joins them with the game's components.

#include <vector>

#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/pot/object_snapshot.h"
#include "game/pot/pottery_prototype.h"
#include "game/tools/tools_control.h"

namespace scenes::pottery {

struct World {
    engine::Camera* camera = nullptr;
    GameViews::PotteryPrototype* pot = nullptr;
    GameViews::ViewUtils::ObjectSnapshot* snapshot = nullptr;  // the pot's pictures, from a still holder
    GameUtils::Control::ToolsControl* rig = nullptr;  // all but its start mask
    std::vector<engine::Ref<engine::SceneObject>> attachments;  // hidden in the kiln
};

struct Ui {
    engine::SceneObject* mask_bg = nullptr;  // start button, tap prompt, reward panel
    engine::SceneObject* start_button = nullptr;
    engine::SceneObject* click_to_start = nullptr;
    engine::SceneObject* reward_panel = nullptr;
    engine::Text* score = nullptr;
    engine::SceneObject* model_upper_canvas = nullptr;
    engine::Slider* progress = nullptr;
    engine::Button* reset = nullptr;
    engine::Button* next = nullptr;
    engine::Button* reload = nullptr;
    engine::Button* save_picture = nullptr;  // keeps a picture of the finished pot
    engine::Text* gallery_message = nullptr;  // why the fired pot was not kept, when it was not
    engine::Button* export_pot = nullptr;      // EXPORT on the reward screen
    engine::Button* open_gallery = nullptr;    // GALLERY on the lock screen
    // The gallery's screen: the grid of a page of tiles, and the viewer over the wheel.
    struct GalleryTile {
        engine::Button* button = nullptr;
        engine::Image* picture = nullptr;
        engine::Text* label = nullptr;
        engine::SceneObject* mark = nullptr;
    };
    struct Gallery {
        engine::SceneObject* screen = nullptr;
        engine::SceneObject* grid = nullptr;
        std::vector<GalleryTile> tiles;
        engine::Text* page_text = nullptr;
        engine::Button *prev = nullptr, *next = nullptr, *back = nullptr;
        engine::SceneObject* viewer = nullptr;
        engine::Text* viewer_text = nullptr;
        engine::Button *export_pot = nullptr, *delete_pot = nullptr, *viewer_back = nullptr;
        engine::SceneObject* confirm = nullptr;
        engine::Button *yes = nullptr, *no = nullptr;
    } gallery;
    engine::Button* sound = nullptr;         // the lock screen's sound on/off
    engine::Text* sound_label = nullptr;
    engine::SceneObject* tool_mask = nullptr;  // the rig's start mask
    engine::SceneObject* blur_baking = nullptr;
    engine::SceneObject* cup_path = nullptr;
    engine::SceneObject* color_list = nullptr;
    engine::SceneObject* paints = nullptr;
    engine::SceneObject* hud = nullptr;
    engine::SceneObject* shaping_hint = nullptr;  // shown with the cup's outline
    engine::SceneObject* hand_mark = nullptr;     // the hand, drawn at the finger while it shapes
    engine::SceneObject* shaping_tools = nullptr;  // the clamp-or-hand toggle
    engine::Button* clamp_button = nullptr;
    engine::Button* hand_button = nullptr;
    engine::Button* undo = nullptr;  // beside RESET, with the palette
    std::vector<engine::Ref<engine::Button>> brush_sizes;  // small, medium, large
    // For each colour: its button (child 0 the marker) and its name label.
    std::vector<engine::Ref<engine::SceneObject>> color_pairs[8];
};

World build_world();
// The camera places the cup's outline over the pot.
Ui build_ui(engine::Camera& camera);

}  // namespace scenes::pottery
