/*
 * Switches the panel's own object on or off, and separately swaps the lock screen's parts for the
 * reward part, so callers make both choices.
 */
#include "game/pot/mask_bg.h"

#include "engine/core/scene_object.h"

namespace GameViews {

void MaskBG::Show() { scene_object().set_active(true); }

void MaskBG::Hide() { scene_object().set_active(false); }

void MaskBG::LockScreen() {
    _StartBtn->set_active(true);
    _RewardPanel->set_active(false);
    _ClickToStart->set_active(true);
}

void MaskBG::RewardScreen() {
    _StartBtn->set_active(false);
    _RewardPanel->set_active(true);
    _ClickToStart->set_active(false);
}

}  // namespace GameViews
