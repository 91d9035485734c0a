/*
 * Fills lines greedily in one pass, measuring a word before adding it. Runs of spaces shrink to
 * one and leading spaces vanish, since empty words add nothing.
 */
#include "engine/ui/wrap_words.h"

namespace engine {

std::string wrap_words(std::string_view text, std::size_t columns) {
    std::string out;
    std::size_t line = 0;  // characters on the line being filled
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = text.find_first_of(" \n", at);
        const std::string_view word = text.substr(at, end == std::string_view::npos ? text.npos : end - at);
        if (!word.empty()) {
            // With 5 columns, "aa bb cc" gives 2 + 1 + 2 = 5, which fits, then 5 + 1 + 2 = 8,
            // which breaks.
            if (line > 0 && line + 1 + word.size() > columns) {
                out += '\n';
                line = 0;
            } else if (line > 0) {
                out += ' ';
                ++line;
            }
            out += word;
            line += word.size();
        }
        if (end == std::string_view::npos) break;
        if (text[end] == '\n') {
            out += '\n';
            line = 0;
        }
        at = end + 1;
    }
    return out;
}

}  // namespace engine
