#pragma once

// SafeArea: keeps its rectangle on the part of the screen no notch, rounded corner or system
// bar covers (Screen::safe_area), whatever the screen's size; what is anchored to its edges
// stays whole and reachable. Its parent must cover the screen (a canvas, or a child covering
// it), as its anchors are the safe area's fractions of the screen.

#include "engine/core/component.h"

namespace engine {

class SafeArea : public Component {
public:
    using RequiredComponents = Requires<class UiRect>;

    // Sets the anchors to the safe area's (the layout pass calls it before the rectangle's
    // layout).
    void fit();
};

}  // namespace engine
