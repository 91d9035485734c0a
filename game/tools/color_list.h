#pragma once

// ColorList: the palette of eight colour buttons. A click announces the colour on the typed
// bus; the palette hears it too and marks the chosen colour (the button's first child and
// the colour's second object), and the tool rig puts the colour on the brush tip.

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/tools/messages.h"

namespace GameView {

class ColorList : public engine::Component {
public:
    using Pair = std::vector<engine::Ref<engine::SceneObject>>;

    // Scene data: for each colour, element 0 its button (child 0 the selection marker) and
    // element 1 a second object shown while the colour is chosen.
    Pair _BtnYellow;
    Pair _BtnGreen;
    Pair _BtnCyan;
    Pair _BtnIndiego;
    Pair _BtnRed;
    Pair _BtnPurple;
    Pair _BtnBrown;
    Pair _BtnBlue;
    // Made on the first frame, in the order of the colours.
    std::map<MessageBus::Messages::PaintColor, Pair> btnPairsDict;

protected:
    void on_first_frame() override;

private:
    void OnColorChanged(MessageBus::Messages::PaintColor color);
};

}  // namespace GameView
