/*
 * Keeps each surface's undo callback in a map under a rising handle, so undo-all runs them in the
 * order they were registered.
 */
#include "engine/paint/painting.h"

#include <map>

namespace engine {

namespace {
std::map<Painting::Handle, Painting::UndoAll>& surfaces() {
    static std::map<Painting::Handle, Painting::UndoAll> registered;
    return registered;
}
// Starts at 1, so removing the 0 of a surface not yet registered erases nothing.
Painting::Handle g_next = 1;
}  // namespace

void Painting::undo_all() {
    auto copy = surfaces();  // a surface may remove itself while undoing
    for (auto& [handle, undo] : copy) undo();
}

Painting::Handle Painting::add_surface(UndoAll undo) {
    Handle handle = g_next++;
    surfaces().emplace(handle, std::move(undo));
    return handle;
}

void Painting::remove_surface(Handle handle) { surfaces().erase(handle); }

}  // namespace engine
