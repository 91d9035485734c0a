#pragma once

// FileCatchData: what a file operation of FileManager hands back instead of an error. A new
// record is a success with no message and no payload.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class FileCatchData {
public:
    // Absent, the text of ReadAllText, or the bytes of ReadAllBytes.
    using Payload = std::variant<std::monostate, std::string, std::vector<std::uint8_t>>;

    bool state = true;
    // The caught error's message; empty on success and on a failed precondition.
    std::string message;
    Payload data;

    bool operator==(const FileCatchData&) const = default;
};
