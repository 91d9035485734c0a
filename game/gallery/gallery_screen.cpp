/*
 * Runs the gallery as two views over one canvas, the grid and the viewer, with button handlers
 * moving between them. Open sets aside the clay on the wheel and what was visible, and builds the
 * page list; the other steps work on that list, and Close gives both back and drops it. shownEntry
 * ties the viewer together: ShowPot or ShowUnreadable sets it, Export and Delete act on it, and
 * BackToGrid clears it.
 */
#include "game/gallery/gallery_screen.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/sprite.h"
#include "engine/ui/wrap_words.h"
#include "game/gallery/export_files.h"
#include "game/gallery/gallery_keeper.h"

namespace Gallery {

namespace {

void show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->set_active(shown);
}
// For components, whose scene object is what gets switched. A SceneObject ref matches both
// overloads, and the plain one wins over the template. Unset refs are skipped in either.
template <class C>
void show(const engine::Ref<C>& component, bool shown) {
    if (component) component->scene_object().set_active(shown);
}
void on_click(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    if (button) button->on_click.add(std::move(handler));
}

}  // namespace

void GalleryScreen::on_first_frame() {
    on_click(_OpenBtn, [this] { Open(); });
    // Without the check, page - 1 would wrap round at 0 to a huge number, which ShowPage would
    // clamp to the last page.
    on_click(_PrevBtn, [this] { if (page > 0) ShowPage(page - 1); });
    on_click(_NextBtn, [this] { ShowPage(page + 1); });
    on_click(_BackBtn, [this] { Close(); });
    on_click(_ExportBtn, [this] { Export(); });
    on_click(_DeleteBtn, [this] { AskToDelete(); });
    on_click(_ViewerBackBtn, [this] { BackToGrid(); });
    on_click(_YesBtn, [this] { Delete(); });
    on_click(_NoBtn, [this] { show(_Confirm, false); });
    // The handler holds the slot's index, not an entry, because the same tile stands for another
    // pot on another page.
    for (std::size_t i = 0; i < _Tiles.size(); ++i) on_click(_Tiles[i].button, [this, i] { ShowPot(i); });
}

void GalleryScreen::Open() {
    // Only the names now; a page's pictures when it is shown.
    pages_.emplace(GalleryFolder::OfTheDataFolder(), _Tiles.size());
    // Read before a kept pot can replace the clay on the wheel; Close puts this state back.
    freshPot_ = _Pot->ReadState();
    if (_MaskBG) _MaskBG->Hide();
    wereShown_.clear();
    for (const auto& object : _HideWhileOpen) {
        // The state is noted before hiding, in step with _HideWhileOpen; an unset ref is noted as
        // hidden to keep the indexes aligned.
        wereShown_.push_back(object && object->active_self());
        show(object, false);
    }
    engine::Gestures::set_enabled(false);
    show(_Screen, true);
    show(_Confirm, false);
    BackToGrid();
    ShowPage(0);
}

void GalleryScreen::ShowPage(std::size_t wanted) {
    if (!pages_) return;
    const std::size_t pages = pages_->PageCount();
    // Clamps to the last page, which also covers a page that has just gone: with 7 pots at 6 a
    // page, deleting the one on page index 1 leaves one page, so min(1, 0) shows index 0. The test
    // for 0 pages keeps pages - 1 from wrapping.
    page = pages == 0 ? 0 : std::min(wanted, pages - 1);
    const std::vector<Tile>& tiles = pages_->Page(page);
    for (std::size_t i = 0; i < _Tiles.size(); ++i) {
        TileSlot& slot = _Tiles[i];
        const bool used = i < tiles.size();
        show(slot.button, used);
        if (!used) continue;
        const Tile& tile = tiles[i];
        show(slot.mark, !tile.pot);
        if (tile.pot) {
            slot.picture->set_sprite(engine::Sprite::whole(tile.name, tile.pot->picture));
            slot.picture->set_color(engine::Color::white());
            slot.label->set_text(MadeDayText(tile.pot->madeUnixMs));  // the viewer says the time too
        } else {
            slot.picture->set_sprite(nullptr);
            slot.picture->set_color({0.55f, 0.50f, 0.46f, 1.0f});
            slot.label->set_text("cannot be read");
        }
    }
    if (_PageText) {
        _PageText->set_text(pages == 0 ? std::string("No pots yet: fire one!")
                                       : fmt::format("{} pot{}  -  page {} of {}", pages_->Count(),
                                                     pages_->Count() == 1 ? "" : "s", page + 1, pages));
    }
    show(_PrevBtn, page > 0);
    // Written as page + 1 < pages so that an empty gallery gives 1 < 0 and hides the button.
    show(_NextBtn, page + 1 < pages);
}

void GalleryScreen::ShowPot(std::size_t slot) {
    if (!pages_) return;
    const std::vector<Tile>& tiles = pages_->Page(page);
    if (slot >= tiles.size()) return;
    const std::string name = tiles[slot].name;
    if (!tiles[slot].pot) {
        // Nothing to show on the wheel nor to export, but it can go, after the same question.
        ShowUnreadable(name, tiles[slot].problem);
        return;
    }
    try {
        // The whole entry is read here, so damage the summary's cheap look missed can still turn
        // up. The viewer opens after both the read and the restore succeed; otherwise the grid
        // stays and is redrawn with the tile marked.
        const KeptPot pot = pages_->Folder().Read(name);
        _Pot->RestoreState(pot.state);
        shownEntry = name;
        show(_Grid, false);
        show(_Viewer, true);
        if (_ViewerText) _ViewerText->set_text(fmt::format("Made {} UTC", MadeText(pot.madeUnixMs)));
    } catch (const std::exception& error) {
        pages_->MarkDamaged(name, error.what());
        ShowPage(page);
    }
}

void GalleryScreen::ShowUnreadable(const std::string& name, const std::string& problem) {
    // Set for a damaged entry too, as Delete does nothing without it. The export button hidden
    // below comes back in BackToGrid.
    shownEntry = name;
    show(_Grid, false);
    show(_Viewer, true);
    show(_ExportBtn, false);
    if (_ViewerText)
        _ViewerText->set_text(engine::wrap_words("This pot cannot be read: " + problem, GalleryKeeper::kMessageColumns));
}

void GalleryScreen::Export() {
    if (!shownEntry) return;
    try {
        const std::vector<std::string> paths = ExportIntoTheDataFolder(*shownEntry);
        for (const std::string& path : paths) engine::Log::info("Exported the pot: {}", path);
        if (_ViewerText) _ViewerText->set_text("Exported as .glb and .stl\n" + WhereTheExportWent());
    } catch (const std::exception& error) {
        engine::Log::error("The pot {} was not exported: {}", *shownEntry, error.what());
        if (_ViewerText) _ViewerText->set_text(std::string("Not exported:\n") + error.what());
    }
}

void GalleryScreen::AskToDelete() {
    if (shownEntry) show(_Confirm, true);
}

void GalleryScreen::Delete() {
    show(_Confirm, false);
    if (!shownEntry || !pages_) return;
    // A copy, because BackToGrid resets shownEntry.
    const std::string name = *shownEntry;
    try {
        // Folder() gives a const reference and Delete is not const, so a second GalleryFolder on
        // the same root does the work. The name is forgotten after the removal succeeds; on
        // failure the list still has it and the viewer stays open with the reason.
        GalleryFolder(pages_->Folder().Root()).Delete(name);
        engine::Log::info("Deleted the pot {} from the gallery", name);
        pages_->Forget(name);
    } catch (const std::exception& error) {
        engine::Log::error("The pot {} was not deleted: {}", name, error.what());
        if (_ViewerText) _ViewerText->set_text(std::string("Not deleted:\n") + error.what());
        return;
    }
    BackToGrid();
    ShowPage(page);
}

// Leaves the last viewed pot on the wheel; the fresh clay returns in Close.
void GalleryScreen::BackToGrid() {
    shownEntry.reset();
    show(_Viewer, false);
    show(_ExportBtn, true);
    show(_Confirm, false);
    show(_Grid, true);
}

void GalleryScreen::Close() {
    BackToGrid();
    show(_Screen, false);
    if (freshPot_) _Pot->RestoreState(*freshPot_);
    freshPot_.reset();
    pages_.reset();
    // Bounded by both sizes, so nothing is switched if Open has not run and wereShown_ is still
    // empty.
    for (std::size_t i = 0; i < _HideWhileOpen.size() && i < wereShown_.size(); ++i) show(_HideWhileOpen[i], wereShown_[i]);
    if (_MaskBG) {
        _MaskBG->Show();
        _MaskBG->LockScreen();
    }
}

}  // namespace Gallery
