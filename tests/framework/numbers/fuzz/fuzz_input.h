#pragma once

// How both fuzzers read their input: the first byte picks the culture the text is read and
// printed in (modulo 3, so a seed starting with '0', '1' or '2' is en-US, de-DE or fr-FR)
// and the remaining bytes are the text.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace numbers_fuzz {

inline const char* culture_of(std::uint8_t selector) {
    static const char* const kCultures[] = {"en-US", "de-DE", "fr-FR"};
    return kCultures[selector % 3];
}

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data + 1), size - 1};
}

}  // namespace numbers_fuzz
