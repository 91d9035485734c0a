#pragma once

// Painting: what the game asks of mesh painting outside the brush itself. Undo-all takes
// back every paint stroke made so far, on every paintable surface; undo-last takes back the
// last stroke alone. A stroke is what the brush lays from a press to its lift, on any
// surface; the surfaces register how they undo.

#include <functional>

namespace engine {

class Painting {
public:
    using UndoAll = std::function<void()>;
    using Handle = int;
    // A surface's strokes: the id of the last one it holds (-1 for none), and taking one back.
    struct Strokes {
        std::function<int()> last;
        std::function<void(int stroke)> undo;
    };

    static void undo_all();
    // Takes back the newest stroke any surface holds, on every surface; false when none holds
    // one.
    static bool undo_last();

    // The brush begins a stroke when a press first lays paint; paint laid meanwhile belongs to
    // it. Paint laid before any stroke was begun belongs to stroke 0.
    static int begin_stroke();
    static int current_stroke();

    // A surface's way of taking back its strokes; remove it when the surface goes.
    static Handle add_surface(UndoAll undo);
    static Handle add_surface(UndoAll undo, Strokes strokes);
    static void remove_surface(Handle handle);
};

}  // namespace engine
