#pragma once

// GalleryScreen: the kept pots, opened from the lock screen. A grid of their pictures, newest
// first, a page at a time (a page's pictures are read when it is shown, so thousands of pots
// cost the lock screen nothing); a damaged entry's tile is marked. Tapping a pot shows it on
// the wheel, spinning and lit as fired, with EXPORT, DELETE (asked again) and BACK; tapping a
// damaged one says why it cannot be read, with DELETE (asked again) and BACK. BACK from
// the grid gives the lock screen back with the fresh clay on the wheel.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gallery/gallery_pages.h"
#include "game/pot/mask_bg.h"
#include "game/pot/pot_state.h"
#include "game/pot/pottery_prototype.h"

namespace Gallery {

class GalleryScreen : public engine::Component {
public:
    struct TileSlot {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> picture;
        engine::Ref<engine::Text> label;          // when the pot was made, or "cannot be read"
        engine::Ref<engine::SceneObject> mark;    // shown on a damaged entry's tile
    };

    // Scene data.
    engine::Ref<engine::Button> _OpenBtn;         // GALLERY, on the lock screen
    engine::Ref<GameViews::MaskBG> _MaskBG;
    engine::Ref<GameViews::PotteryPrototype> _Pot;
    std::vector<engine::Ref<engine::SceneObject>> _HideWhileOpen;  // the HUD, the idle tools
    engine::Ref<engine::SceneObject> _Screen;     // the gallery's whole canvas
    engine::Ref<engine::SceneObject> _Grid;       // the backdrop, the tiles and the paging
    std::vector<TileSlot> _Tiles;                 // one page's worth
    engine::Ref<engine::Text> _PageText;
    engine::Ref<engine::Button> _PrevBtn;
    engine::Ref<engine::Button> _NextBtn;
    engine::Ref<engine::Button> _BackBtn;
    engine::Ref<engine::SceneObject> _Viewer;     // over the pot on the wheel
    engine::Ref<engine::Text> _ViewerText;
    engine::Ref<engine::Button> _ExportBtn;
    engine::Ref<engine::Button> _DeleteBtn;
    engine::Ref<engine::Button> _ViewerBackBtn;
    engine::Ref<engine::SceneObject> _Confirm;    // "Delete this pot?"
    engine::Ref<engine::Button> _YesBtn;
    engine::Ref<engine::Button> _NoBtn;

    // Set by code.
    std::size_t page = 0;
    std::optional<std::string> shownEntry;  // the pot on the wheel

    void Open();
    void ShowPage(std::size_t page);
    // A good entry's pot on the wheel; a damaged one's reason, with DELETE and BACK only.
    void ShowPot(std::size_t slot);
    void Export();
    void AskToDelete();
    void Delete();
    void BackToGrid();
    void Close();

    const GalleryPages* Pages() const { return pages_ ? &*pages_ : nullptr; }

protected:
    void on_first_frame() override;

private:
    void ShowUnreadable(const std::string& name, const std::string& problem);

    std::optional<GalleryPages> pages_;
    std::optional<GameViews::PotState> freshPot_;  // the clay on the wheel when the gallery opened
    std::vector<bool> wereShown_;                  // _HideWhileOpen's, to give back on closing
};

}  // namespace Gallery
