#include "framework/services/file_manager_text_encoding.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <memory>

#include <fmt/format.h>

#include "engine/core/errors.h"

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenConverter(const char* name) {
    UErrorCode error = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &error));
    if (U_FAILURE(error))
        throw engine::Error(fmt::format("No text converter for {}: {}", name, u_errorName(error)));
    return converter;
}

// Converts through a small pivot so that no text needs a UTF-16 copy of itself, and in steps
// of at most kStep bytes of source and of target, as ICU refuses any call whose spans do not
// fit its 32-bit counts. Ill-formed input becomes U+FFFD (the converters' default
// substitution).
std::string Convert(const char* to_name, const char* from_name, std::string_view source) {
    constexpr std::size_t kStep = std::size_t{1} << 30;
    if (source.empty()) return {};  // ICU takes no null source, which an empty array may give
    Converter to = OpenConverter(to_name);
    Converter from = OpenConverter(from_name);
    std::string out(source.size() + 16, '\0');
    std::size_t written = 0;
    const char* next = source.data();
    const char* const end = source.data() + source.size();
    std::array<UChar, 1024> pivot;
    UChar* pivot_source = pivot.data();
    UChar* pivot_target = pivot.data();
    bool reset = true;
    for (;;) {
        if (written == out.size()) out.resize(out.size() * 2);
        char* target = out.data() + written;
        char* const target_limit = target + std::min(out.size() - written, kStep);
        const char* const source_limit =
            next + std::min(static_cast<std::size_t>(end - next), kStep);
        const bool last = source_limit == end;
        UErrorCode error = U_ZERO_ERROR;
        ucnv_convertEx(to.get(), from.get(), &target, target_limit, &next, source_limit,
                       pivot.data(), &pivot_source, &pivot_target, pivot.data() + pivot.size(),
                       reset, last, &error);
        reset = false;
        written = static_cast<std::size_t>(target - out.data());
        if (error == U_BUFFER_OVERFLOW_ERROR) continue;  // this step's target is full
        if (U_FAILURE(error))
            throw engine::Error(fmt::format("Could not convert text from {} to {}: {}", from_name,
                                            to_name, u_errorName(error)));
        if (last) break;
    }
    out.resize(written);
    return out;
}

std::vector<std::uint8_t> ToBytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string_view AsChars(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

constexpr std::string_view kByteOrderMarkCharacter = "\xEF\xBB\xBF";  // U+FEFF in UTF-8

}  // namespace

std::string_view TextEncoding::Name() const {
    switch (value_) {
        case Utf8:
        case Utf8Bom:
            return "UTF-8";
        case Utf16Le:
            return "UTF-16LE";
        case Utf16Be:
            return "UTF-16BE";
        case Utf32Le:
            return "UTF-32LE";
        case Utf32Be:
            return "UTF-32BE";
    }
    return "UTF-8";
}

std::vector<std::uint8_t> TextEncoding::ByteOrderMark() const {
    if (value_ == Utf8) return {};
    return Encode(kByteOrderMarkCharacter);
}

std::vector<std::uint8_t> TextEncoding::Encode(std::string_view text) const {
    return ToBytes(Convert(Name().data(), "UTF-8", text));
}

std::string TextEncoding::Decode(std::span<const std::uint8_t> bytes) const {
    return Convert("UTF-8", Name().data(), AsChars(bytes));
}

std::string TextEncoding::DecodeFile(std::span<const std::uint8_t> bytes) {
    // ICU also knows the marks of encodings that are not Unicode's own (UTF-7, SCSU, ...);
    // a UTF-8 file that happens to start like one of them ("+/v8") is still UTF-8.
    static constexpr std::array<Value, 5> kMarked = {Utf8Bom, Utf16Le, Utf16Be, Utf32Le, Utf32Be};
    int32_t mark_length = 0;
    UErrorCode error = U_ZERO_ERROR;
    const std::string_view chars = AsChars(bytes);
    const char* named = ucnv_detectUnicodeSignature(
        chars.data(), static_cast<int32_t>(std::min<std::size_t>(chars.size(), 8)), &mark_length,
        &error);
    if (U_SUCCESS(error) && named != nullptr) {
        for (Value value : kMarked) {
            const TextEncoding encoding(value);
            if (encoding.Name() == named)
                return encoding.Decode(bytes.subspan(static_cast<std::size_t>(mark_length)));
        }
    }
    return TextEncoding(Utf8).Decode(bytes);
}
