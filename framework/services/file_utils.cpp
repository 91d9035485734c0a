#include "framework/services/file_utils.h"

#include <algorithm>

#include "framework/services/string_extension.h"

std::optional<std::string> FileUtils::Replace(const std::optional<std::string>& s) {
    if (GameUtils::Extension::IsNullOrEmpty(s)) return std::nullopt;
    std::string replaced = *s;
    std::replace(replaced.begin(), replaced.end(), '\\', '/');
    return replaced;
}
