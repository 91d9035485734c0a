#pragma once

// FileUtils: the path conversion ReadAllText applies before it looks for a file.

#include <optional>
#include <string>

class FileUtils {
public:
    // s with every backslash turned into a forward slash; absent for an absent or empty s.
    static std::optional<std::string> Replace(const std::optional<std::string>& s);
};
