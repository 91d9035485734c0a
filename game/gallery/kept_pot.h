#pragma once

// KeptPot: one fired pot as the gallery keeps it: the pot's state (its shape, paint and
// finish), when it was made, and its small picture.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/errors.h"
#include "engine/render/texture.h"
#include "game/pot/pot_state.h"

namespace Gallery {

struct KeptPot {
    GameViews::PotState state;
    std::int64_t madeUnixMs = 0;  // when it was fired: milliseconds since 1970 (UTC)
    std::shared_ptr<engine::Texture> picture;
};

// What a tile of the gallery needs: when the pot was made and its picture.
struct KeptPotSummary {
    std::int64_t madeUnixMs = 0;
    std::shared_ptr<engine::Texture> picture;
};

// An entry that cannot be read (a file missing, cut short or malformed, a format this game
// does not know) or a name that names no entry; the message says which and why.
class EntryError : public engine::FormatError {
public:
    using engine::FormatError::FormatError;
};

// "2027-01-02 14:30" in UTC, for people to read.
std::string MadeText(std::int64_t madeUnixMs);
// "2027-01-02": the day alone, which fits under a tile's picture at a size a phone can read.
std::string MadeDayText(std::int64_t madeUnixMs);

}  // namespace Gallery
