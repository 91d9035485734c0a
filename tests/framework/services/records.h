#pragma once

// Expected FileCatchData records, spelled out.

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "framework/services/file_catch_data.h"

namespace services_test {

inline FileCatchData Failed(std::string message = {}, FileCatchData::Payload data = {}) {
    FileCatchData record;
    record.state = false;
    record.message = std::move(message);
    record.data = std::move(data);
    return record;
}

inline FileCatchData Succeeded(FileCatchData::Payload data = {}) {
    FileCatchData record;
    record.data = std::move(data);
    return record;
}

}  // namespace services_test

// Shows a record as {state, "message", data} in failure messages.
inline void PrintTo(const FileCatchData& record, std::ostream* out) {
    *out << "{" << (record.state ? "true" : "false") << ", \"" << record.message << "\", ";
    if (const auto* text = std::get_if<std::string>(&record.data)) {
        *out << "text \"" << *text << "\"";
    } else if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&record.data)) {
        *out << bytes->size() << " bytes";
    } else {
        *out << "no data";
    }
    *out << "}";
}
