#pragma once

// TextEncoding: the Unicode encodings FileManager writes text in, and the decoding it reads
// text with. Texts in the program are UTF-8; bytes that are not well-formed UTF-8 (in a text
// or in a file) become U+FFFD on the way through, as a decoder must treat them.
//
// The UTF-16 and UTF-32 encodings always carry their byte-order mark, so that a file written
// in any of them reads back as the same text through the default decoding, which only knows
// a file's encoding by its mark.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TextEncoding {
public:
    enum Value { Utf8, Utf8Bom, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

    constexpr TextEncoding(Value value) : value_(value) {}

    // The converter's name ("UTF-16LE").
    std::string_view Name() const;
    // The bytes a file in this encoding starts with; none for Utf8.
    std::vector<std::uint8_t> ByteOrderMark() const;
    // text in this encoding, without the byte-order mark.
    std::vector<std::uint8_t> Encode(std::string_view text) const;
    // bytes read in this encoding; a byte-order mark among them is kept as the character
    // U+FEFF.
    std::string Decode(std::span<const std::uint8_t> bytes) const;

    // The default decoding of a file: the Unicode encoding its byte-order mark names (UTF-8,
    // UTF-16 or UTF-32 of either byte order), without the mark; UTF-8 when there is none.
    static std::string DecodeFile(std::span<const std::uint8_t> bytes);

    friend constexpr bool operator==(TextEncoding, TextEncoding) = default;

private:
    Value value_;
};
