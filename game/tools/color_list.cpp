/*
 * Ties eight buttons to their colours through the message bus: a click only publishes, and the
 * subscribed handler moves the markers, whoever published the colour.
 */
#include "game/tools/color_list.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "framework/bus/message_bus.h"
#include "game/tools/messages.h"

namespace GameView {

using MessageBus::Messages::BMChangeColor;
using MessageBus::Messages::PaintColor;

void ColorList::on_first_frame() {
    btnPairsDict = {
        {PaintColor::Yellow, _BtnYellow}, {PaintColor::Green, _BtnGreen}, {PaintColor::Cyan, _BtnCyan},
        {PaintColor::Indiego, _BtnIndiego}, {PaintColor::Red, _BtnRed}, {PaintColor::Purple, _BtnPurple},
        {PaintColor::Brown, _BtnBrown}, {PaintColor::Blue, _BtnBlue},
    };
    for (const auto& [color, pair] : btnPairsDict) {
        // Each handler holds its own copy of the colour for later clicks.
        pair[0]->get_component<engine::Button>()->on_click.add([color = color] {
            MessageBus::MessageBus::Instance().Publish(BMChangeColor(color), std::nullopt);
        });
    }
    MessageBus::MessageBus::Instance().Subscribe<BMChangeColor>(
        this, [this](const BMChangeColor& msg, const std::optional<std::string>&) { OnColorChanged(msg.Color); });
}

void ColorList::OnColorChanged(PaintColor color) {
    // Visiting every pair clears the previous choice without having to remember it.
    for (const auto& [c, pair] : btnPairsDict) {
        const bool selected = c == color;
        // The marker is found by position, so it must stay the button's first child.
        pair[0]->transform().child(0).scene_object().set_active(selected);
        pair[1]->set_active(selected);
    }
}

}  // namespace GameView
