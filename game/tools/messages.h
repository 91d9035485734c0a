#pragma once

// The messages of the typed bus: the colour the player picks and the pot's shaping progress.

#include <cstdint>

#include "framework/bus/bus_message.h"

namespace MessageBus::Messages {

enum class BusMessageNames : std::int32_t { UpdateProgress = 0 };

// The eight paint colours; the values index the brush-tip materials and key the palette.
enum class PaintColor : std::int32_t {
    Yellow = 0,
    Green = 1,
    Cyan = 2,
    Indiego = 3,
    Red = 4,
    Purple = 5,
    Brown = 6,
    Blue = 7,
};

inline constexpr int kPaintColorCount = 8;

// The base of the game's messages; only its derived messages are ever made.
struct BaseBusMessage : IBusMessage {
    BusMessageNames name = BusMessageNames::UpdateProgress;
    ~BaseBusMessage() override = 0;
};
inline BaseBusMessage::~BaseBusMessage() = default;

struct BMChangeColor final : BaseBusMessage {
    BMChangeColor() = default;
    explicit BMChangeColor(PaintColor color) : Color(color) {}
    PaintColor Color = PaintColor::Yellow;
};

struct BMUpdateProgress final : BaseBusMessage {
    BMUpdateProgress() = default;
    explicit BMUpdateProgress(float progress) : Progress(progress) {}
    // The pot's shaping progress; never above 1, possibly negative.
    float Progress = 0.0f;
};

}  // namespace MessageBus::Messages
