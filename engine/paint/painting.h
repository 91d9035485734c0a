#pragma once

// Painting: what the game asks of mesh painting outside the brush itself. Undo-all takes
// back every paint stroke made so far, on every paintable surface; the surfaces register
// how they undo.

#include <functional>

namespace engine {

class Painting {
public:
    using UndoAll = std::function<void()>;
    using Handle = int;

    static void undo_all();
    // A surface's way of taking back its strokes; remove it when the surface goes.
    static Handle add_surface(UndoAll undo);
    static void remove_surface(Handle handle);
};

}  // namespace engine
