#pragma once

// NamedValues: the serialised form of an object, a record of named, typed values in the
// order they were added, with a JSON text form. A big integer is written as its decimal
// digits in a JSON string (JSON numbers lose precision past 2^53); a double that JSON has
// no number for is the string "NaN", "Infinity" or "-Infinity"; a nested record is a JSON
// object.
//
//   engine::NamedValues info;
//   info.add("BigIntValue", mantissa);
//   info.add("DecimalCount", 2);
//   info.to_json();   // {"BigIntValue":"150","DecimalCount":2}

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/numeric/big_integer.h"

namespace engine {

class NamedValues {
public:
    // The most levels a record nests, itself the first: a nested record or a JSON array
    // inside it is the second. Nothing deeper is built, so nothing deeper is copied,
    // compared, written or destroyed.
    static constexpr int kMaxDepth = 64;

    NamedValues();
    ~NamedValues();
    NamedValues(const NamedValues& other);
    NamedValues& operator=(const NamedValues& other);
    NamedValues(NamedValues&&) noexcept;
    NamedValues& operator=(NamedValues&&) noexcept;

    // Each add raises DuplicateKeyError when the name is already in the record, and
    // ArgumentError when the name or a text value is not valid UTF-8, or when a nested
    // record would take the record past kMaxDepth.
    void add(std::string_view name, std::int32_t value);
    void add(std::string_view name, std::int64_t value);
    void add(std::string_view name, double value);
    void add(std::string_view name, bool value);
    void add(std::string_view name, std::string_view value);
    void add(std::string_view name, const char* value) { add(name, std::string_view(value)); }
    void add(std::string_view name, const BigInteger& value);
    void add(std::string_view name, const NamedValues& value);

    bool contains(std::string_view name) const;
    // The names in the order they were added.
    std::vector<std::string> names() const;

    // Each get raises ArgumentError (naming "name") when the record has no such value, and
    // FormatError when the value is not of the asked type (or, for the integers, out of
    // its range).
    std::int32_t get_int32(std::string_view name) const;
    std::int64_t get_int64(std::string_view name) const;
    double get_double(std::string_view name) const;
    bool get_bool(std::string_view name) const;
    std::string get_string(std::string_view name) const;
    BigInteger get_big_integer(std::string_view name) const;
    NamedValues get_record(std::string_view name) const;

    // Compact JSON, names in the order added.
    std::string to_json() const;
    // Raises FormatError for text that is not a JSON object, or nests deeper than kMaxDepth
    // (found while reading, before a deeper value is built).
    static NamedValues from_json(std::string_view json);

    bool operator==(const NamedValues& other) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
