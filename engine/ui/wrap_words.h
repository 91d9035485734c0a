#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// `text` broken into lines of at most `columns` characters at spaces, for a Text, which breaks
// only at '\n'. Its own line breaks stay; a word longer than a line keeps a line of its own.
std::string wrap_words(std::string_view text, std::size_t columns);

}  // namespace engine
