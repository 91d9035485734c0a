/*
 * Connects undo requests to the surfaces through callbacks held by handle, and hands out the
 * stroke numbers that tie paint on different surfaces to one press. Both counters only go up, so a
 * later stroke has the higher number.
 */
#include "engine/paint/painting.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
struct Surface {
    Painting::UndoAll undo_all;
    Painting::Strokes strokes;
};
std::map<Painting::Handle, Surface>& surfaces() {
    static std::map<Painting::Handle, Surface> registered;
    return registered;
}
Painting::Handle g_next = 1;
int g_stroke = 0;
}  // namespace

void Painting::undo_all() {
    auto copy = surfaces();  // a surface may remove itself while undoing
    for (auto& [handle, surface] : copy) surface.undo_all();
}

// Asks twice: first for the highest stroke number, then for its removal everywhere, since one
// stroke can cross surfaces. Answers of 3, 5 and -1 undo stroke 5. Surfaces registered without
// stroke callbacks are skipped.
bool Painting::undo_last() {
    auto copy = surfaces();
    int newest = -1;
    for (auto& [handle, surface] : copy)
        if (surface.strokes.last) newest = std::max(newest, surface.strokes.last());
    if (newest < 0) return false;
    for (auto& [handle, surface] : copy)
        if (surface.strokes.undo) surface.strokes.undo(newest);
    return true;
}

int Painting::begin_stroke() { return ++g_stroke; }
int Painting::current_stroke() { return g_stroke; }

Painting::Handle Painting::add_surface(UndoAll undo) { return add_surface(std::move(undo), {}); }

Painting::Handle Painting::add_surface(UndoAll undo, Strokes strokes) {
    Handle handle = g_next++;
    surfaces().emplace(handle, Surface{std::move(undo), std::move(strokes)});
    return handle;
}

void Painting::remove_surface(Handle handle) { surfaces().erase(handle); }

}  // namespace engine
