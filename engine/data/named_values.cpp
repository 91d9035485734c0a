/*
 * Keeps a record's values in one insertion-ordered JSON object and converts them to and from C++
 * types. The adds go through insert, which checks the name and refuses a duplicate before handing
 * back the slot to fill; the typed gets go through lookup and then check the stored JSON type. Big
 * integers and non-finite doubles are stored as strings, which get_big_integer and get_double turn
 * back into numbers. The nesting limit is enforced in two places, when a record is added to
 * another and while text is parsed.
 */
#include "engine/data/named_values.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/errors.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Defined here so that the JSON library stays out of the header. The object is ordered_json, which
// keeps insertion order; the plain json type would sort the names.
struct NamedValues::Impl {
    Json object = Json::object();
};

namespace {

// What a moved-from record reads as. A named object, so lookups never point into a temporary.
const Json& empty_object() {
    static const Json empty = Json::object();
    return empty;
}

// Being [[noreturn]], it can end a getter such as get_double without a return value after it.
[[noreturn]] void wrong_type(std::string_view name, const char* type) {
    throw FormatError("The value \"" + std::string(name) + "\" is not " + type + ".");
}

// JSON has no number for these; they are written as strings.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kNegativeInfinity = "-Infinity";

// JSON text is UTF-8: caught here, a bad string would otherwise only fail in to_json.
std::string utf8(std::string_view text, const char* param) {
    // Serialising a JSON string is what validates it: dump() in its default strict mode throws
    // type_error on malformed UTF-8. The dumped text itself is discarded.
    std::string out(text);
    try {
        (void)Json(out).dump();
    } catch (const Json::type_error&) {
        throw ArgumentError("The text is not valid UTF-8.", param);
    }
    return out;
}

// Levels of nesting in `value`: 0 for a plain value, 1 for an object or array of plain
// values. Walked with a list rather than by recursion, though a record never nests deeper
// than kMaxDepth.
int depth_of(const Json& value) {
    int deepest = 0;
    // The level belongs to the container, so the root starts at 1. For {"a":{"b":[7]}} the objects
    // count 1 and 2 and the array 3; the 7, queued at level 4, is skipped as a plain value, and
    // the result is 3. An empty object still counts as 1.
    std::vector<std::pair<const Json*, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        auto [item, level] = pending.back();
        pending.pop_back();
        if (!item->is_structured()) continue;
        deepest = std::max(deepest, level);
        for (const Json& child : *item)
            pending.emplace_back(&child, level + 1);
    }
    return deepest;
}

std::string too_deep_message() {
    return "The record nests deeper than " + std::to_string(NamedValues::kMaxDepth) + " levels.";
}

}  // namespace

NamedValues::NamedValues() : impl_(std::make_unique<Impl>()) {}
NamedValues::~NamedValues() = default;
NamedValues::NamedValues(const NamedValues& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
NamedValues& NamedValues::operator=(const NamedValues& other) {
    if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
    return *this;
}
NamedValues::NamedValues(NamedValues&& other) noexcept : impl_(std::move(other.impl_)) {
    other.impl_ = nullptr;
}
// Swaps, so the source ends up with this record's former contents rather than empty, and
// self-assignment changes nothing.
NamedValues& NamedValues::operator=(NamedValues&& other) noexcept {
    std::swap(impl_, other.impl_);
    return *this;
}

// A moved-from record is an empty one.
#define POTTERY_NAMED_VALUES_IMPL (impl_ ? *impl_ : *(impl_ = std::make_unique<Impl>()))

namespace {

// The returned slot already exists in the record as null, so whatever can fail must be done before
// the call. The reference holds until the next insertion, which may move the entries; fill it at
// once.
Json& insert(Json& object, std::string_view name) {
    std::string key = utf8(name, "name");
    if (object.contains(key))
        throw DuplicateKeyError("The record already has a value named \"" + key + "\".", "name");
    return object[key];
}

// Returns a reference into the object, not a copy. An unknown name is an ArgumentError, kept apart
// from the FormatError for a value of the wrong type.
const Json& lookup(const Json& object, std::string_view name) {
    auto it = object.find(std::string(name));
    if (it == object.end())
        throw ArgumentError("The record has no value named \"" + std::string(name) + "\".", "name");
    return *it;
}

}  // namespace

void NamedValues::add(std::string_view name, std::int32_t value) {
    insert(POTTERY_NAMED_VALUES_IMPL.object, name) = value;
}
void NamedValues::add(std::string_view name, std::int64_t value) {
    insert(POTTERY_NAMED_VALUES_IMPL.object, name) = value;
}
void NamedValues::add(std::string_view name, double value) {
    Json& slot = insert(POTTERY_NAMED_VALUES_IMPL.object, name);
    // JSON output would turn a non-finite number into null and lose which one it was, hence the
    // strings.
    if (std::isnan(value))
        slot = kNaN;
    else if (std::isinf(value))
        slot = value > 0 ? kInfinity : kNegativeInfinity;
    else
        slot = value;
}
void NamedValues::add(std::string_view name, bool value) {
    insert(POTTERY_NAMED_VALUES_IMPL.object, name) = value;
}
void NamedValues::add(std::string_view name, std::string_view value) {
    // Checked before insert, so that a bad text leaves no null entry behind under the name.
    std::string text = utf8(value, "value");
    insert(POTTERY_NAMED_VALUES_IMPL.object, name) = std::move(text);
}
void NamedValues::add(std::string_view name, const BigInteger& value) {
    insert(POTTERY_NAMED_VALUES_IMPL.object, name) = value.to_string();
}
void NamedValues::add(std::string_view name, const NamedValues& value) {
    // Copied before the slot is made, so a record can even be added to itself: it gets a snapshot
    // of its earlier contents.
    Json copy = value.impl_ ? value.impl_->object : Json::object();
    // The nested record sits one level down. With a limit of 64, one of depth 63 still fits and
    // one of depth 64 is refused.
    if (depth_of(copy) + 1 > kMaxDepth) throw ArgumentError(too_deep_message(), "value");
    insert(POTTERY_NAMED_VALUES_IMPL.object, name) = std::move(copy);
}

bool NamedValues::contains(std::string_view name) const {
    return impl_ && impl_->object.contains(std::string(name));
}

std::vector<std::string> NamedValues::names() const {
    std::vector<std::string> out;
    if (impl_)
        for (const auto& item : impl_->object.items())
            out.push_back(item.key());
    return out;
}

std::int64_t NamedValues::get_int64(std::string_view name) const {
    const Json& value = lookup(impl_ ? impl_->object : empty_object(), name);
    // Parsed non-negative integers are held as unsigned, so one above 2^63 - 1 must be caught
    // here; the conversion below would wrap it to a negative number.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        wrong_type(name, "a 64-bit integer");
    if (!value.is_number_integer()) wrong_type(name, "an integer");
    return value.get<std::int64_t>();
}

std::int32_t NamedValues::get_int32(std::string_view name) const {
    // Type errors surface in get_int64; the check below adds the narrower range. 3000000000 passes
    // the first and fails the second.
    std::int64_t value = get_int64(name);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        wrong_type(name, "a 32-bit integer");
    return static_cast<std::int32_t>(value);
}

double NamedValues::get_double(std::string_view name) const {
    const Json& value = lookup(impl_ ? impl_->object : empty_object(), name);
    // Integers are accepted too, and are rounded to the nearest double when they are beyond 2^53.
    // The comparisons that follow are false for a value that is not a string, which then ends in
    // wrong_type.
    if (value.is_number()) return value.get<double>();
    if (value == kNaN) return std::numeric_limits<double>::quiet_NaN();
    if (value == kInfinity) return std::numeric_limits<double>::infinity();
    if (value == kNegativeInfinity) return -std::numeric_limits<double>::infinity();
    wrong_type(name, "a number");
}

bool NamedValues::get_bool(std::string_view name) const {
    const Json& value = lookup(impl_ ? impl_->object : empty_object(), name);
    if (!value.is_boolean()) wrong_type(name, "true or false");
    return value.get<bool>();
}

std::string NamedValues::get_string(std::string_view name) const {
    const Json& value = lookup(impl_ ? impl_->object : empty_object(), name);
    if (!value.is_string()) wrong_type(name, "a text");
    return value.get<std::string>();
}

BigInteger NamedValues::get_big_integer(std::string_view name) const {
    const Json& value = lookup(impl_ ? impl_->object : empty_object(), name);
    // Unsigned comes first because is_number_integer is true for unsigned values as well, and
    // those above 2^63 - 1 would not survive the int64 path.
    if (value.is_number_unsigned()) return BigInteger(value.get<std::uint64_t>());
    if (value.is_number_integer()) return BigInteger(value.get<std::int64_t>());
    if (!value.is_string()) wrong_type(name, "an integer");
    try {
        return BigInteger::parse(value.get<std::string>());
    } catch (const FormatError&) {
        // Replaces the parser's error with one that names the value.
        wrong_type(name, "an integer");
    }
}

NamedValues NamedValues::get_record(std::string_view name) const {
    const Json& value = lookup(impl_ ? impl_->object : empty_object(), name);
    if (!value.is_object()) wrong_type(name, "a record");
    NamedValues out;
    // A deep copy: later changes to the returned record do not reach this one.
    out.impl_->object = value;
    return out;
}

std::string NamedValues::to_json() const {
    return impl_ ? impl_->object.dump() : "{}";
}

NamedValues NamedValues::from_json(std::string_view json) {
    // The parser itself keeps its place without recursion, but a value it built deeper
    // would be copied, compared and written by recursion: a hostile text of a few hundred
    // kilobytes would overflow the stack. The depth it reports is that of the enclosing
    // value, 0 for the record itself.
    auto refuse_deep = [](int depth, Json::parse_event_t event, Json&) {
        // Checked as a container opens: depths 0 to 63 pass, and the 65th level, at depth 64, is
        // refused.
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth >= kMaxDepth)
            throw FormatError(too_deep_message());
        return true;
    };
    // With exceptions off, malformed text comes back as a discarded value, tested below. The
    // FormatError thrown by the callback still propagates to the caller.
    Json parsed = Json::parse(json.begin(), json.end(), refuse_deep, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw FormatError("The text is not a JSON object.");
    NamedValues out;
    out.impl_->object = std::move(parsed);
    return out;
}

bool NamedValues::operator==(const NamedValues& other) const {
    // Comparing the text makes order and number kind count: {"a":1,"b":2} differs from
    // {"b":2,"a":1}, and 1 from 1.0. Two NaN values compare equal, since both are the same string.
    return to_json() == other.to_json();
}

#undef POTTERY_NAMED_VALUES_IMPL

}  // namespace engine
