#pragma once

// Extension operations on texts that may be absent.

#include <optional>
#include <string>

namespace GameUtils::Extension {

inline bool IsNullOrEmpty(const std::optional<std::string>& str) {
    return !str.has_value() || str->empty();
}

}  // namespace GameUtils::Extension
