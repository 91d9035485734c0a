/*
 * Keeps a quantity as number times 1000^digits, with number scaled to at least 1 and below 1000 in
 * magnitude. Parsing turns a suffix into a power through its index in the table; arithmetic works
 * on a copy, aligns or combines the powers and then calls Normalize. CompareTo relies on that
 * scaling to judge by power first, and ToString maps the power back to a suffix. Zero cannot be
 * scaled, so it keeps the power it has.
 */
#include "numbers/large_number.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/platform/culture.h"

namespace Patterns {

using engine::BigInteger;

namespace {

const BigDecimal& thousand() {
    static const BigDecimal value(1000);
    return value;
}

const BigDecimal& minus_thousand() {
    static const BigDecimal value(-1000);
    return value;
}

// 1000^steps by the decimal power (exact for negative steps too: 0.001^-steps).
BigDecimal thousand_to(std::int32_t steps) { return BigDecimal::Pow(thousand(), BigInteger(steps)); }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// The index is the power of a thousand: "a" is 5, "aa" 31 and "zzz" 82, so parsing and ToString
// both depend on this order.
const std::array<std::string, 83>& LargeNumber::NOTATIONS() {
    static const std::array<std::string, 83> table = [] {
        std::array<std::string, 83> t;
        t[1] = "K";
        t[2] = "M";
        t[3] = "B";
        t[4] = "T";
        for (int letter = 0; letter < 26; ++letter) {
            char c = static_cast<char>('a' + letter);
            t[5 + letter] = std::string(1, c);
            t[31 + letter] = std::string(2, c);
            t[57 + letter] = std::string(3, c);
        }
        return t;
    }();
    return table;
}

// The double's exact binary value is taken, so 0.1 given here differs from "0.1" parsed from text.
LargeNumber::LargeNumber(double n, std::int32_t d) : number(n), digits(d) { Normalize(); }

LargeNumber::LargeNumber(std::string_view raw) {
    // The run of ASCII letters at the end is the suffix.
    std::size_t start = raw.size();
    while (start > 0 && is_ascii_letter(raw[start - 1])) --start;
    if (start < raw.size()) {
        std::string_view suffix = raw.substr(start);
        const auto& table = NOTATIONS();
        // The match is case-sensitive: "T" is power 4 but "t" is 24. Index 0 is left out of the
        // search, yet the power is still counted from begin().
        auto found = std::find(table.begin() + 1, table.end(), suffix);
        if (found == table.end())
            throw engine::FormatError("\"" + std::string(suffix) + "\" is not a known suffix.");
        number = BigDecimal::Parse(raw.substr(0, start));
        digits = static_cast<std::int32_t>(found - table.begin());
    } else {
        number = BigDecimal::Parse(raw);
        digits = 0;
    }
    // The typed number may lie outside the range: "1500K" starts as (1500, 1) and becomes (1.5,
    // 2).
    Normalize();
}

LargeNumber::LargeNumber(const engine::NamedValues* info) {
    if (info == nullptr)
        throw engine::ArgumentAbsentError("The serialisation record is missing.", "info");
    engine::NamedValues record = info->get_record("number");
    number = BigDecimal(&record);
    digits = info->get_int32("digits");
}

bool LargeNumber::IsLargeNumber(const std::any& instance) {
    return instance.has_value() && instance.type() == typeid(LargeNumber);
}

const LargeNumber& LargeNumber::Zero() {
    static const LargeNumber value(BigDecimal(0), 0);
    return value;
}

const LargeNumber& LargeNumber::One() {
    static const LargeNumber value(BigDecimal(1), 0);
    return value;
}

const LargeNumber& LargeNumber::MinusOne() {
    static const LargeNumber value(BigDecimal(-1), 0);
    return value;
}

void LargeNumber::Normalize() {
    // Without this return zero would enter the negative branch and be multiplied by a thousand
    // forever.
    if (number.Sign() == 0) return;
    if (number.Sign() > 0) {
        while (number >= thousand()) {
            number = number / thousand();
            ++digits;
        }
        // Small values take negative powers: 0.5 becomes (500, -1).
        while (number < BigDecimal::One()) {
            number = number * thousand();
            --digits;
        }
    } else {
        // Mirrors the positive branch, bounds included: -1000 becomes -1 one power up, while -1
        // stays.
        while (number <= minus_thousand()) {
            number = number / thousand();
            ++digits;
        }
        while (number > BigDecimal::MinusOne()) {
            number = number * thousand();
            --digits;
        }
    }
}

BigDecimal LargeNumber::ToDecimal() const { return number * thousand_to(digits); }

LargeNumber LargeNumber::Plus(const LargeNumber& opr) const {
    LargeNumber c = *this;
    std::int32_t delta = c.digits - opr.digits;
    if (delta == 0) {
        c.number = c.number + opr.number;
    } else if (delta > 0) {
        // 1.5K + 500 is 1.5 + 500 x 0.001 = 2, still at power 1. Each power of distance adds three
        // decimal places, so operands far apart give long mantissas.
        c.number = c.number + opr.number * thousand_to(-delta);
    } else {
        c.number = opr.number + number * thousand_to(delta);
        c.digits = opr.digits;
    }
    c.Normalize();
    return c;
}

LargeNumber LargeNumber::Minus(const LargeNumber& opr) const {
    LargeNumber c = *this;
    std::int32_t delta = c.digits - opr.digits;
    if (delta == 0) {
        c.number = c.number - opr.number;
    } else if (delta > 0) {
        c.number = c.number - opr.number * thousand_to(-delta);
    } else {
        // The operand order must stay, as only the scaling changes sides: 500 - 1.5K is 0.5 - 1.5
        // = -1 at power 1.
        c.number = number * thousand_to(delta) - opr.number;
        c.digits = opr.digits;
    }
    c.Normalize();
    return c;
}

LargeNumber LargeNumber::Multiply(const LargeNumber& opr) const {
    LargeNumber c = *this;
    // Two scaled parts multiply to less than a million, so Normalize moves the power up by at most
    // one: 20K x 300K is (6000, 2), then (6, 3).
    c.number = c.number * opr.number;
    c.digits = c.digits + opr.digits;
    c.Normalize();
    return c;
}

LargeNumber LargeNumber::Divide(const LargeNumber& opr) const {
    LargeNumber c = *this;
    // The quotient can drop below 1: 1K / 4 is (0.25, 1), which Normalize turns into (250, 0).
    c.number = c.number / opr.number;
    c.digits = c.digits - opr.digits;
    c.Normalize();
    return c;
}

LargeNumber LargeNumber::Modulo(const LargeNumber& opr) const {
    LargeNumber c = *this;
    c.number = ToDecimal() % opr.ToDecimal();
    // The remainder comes from the fully expanded values, so the old power no longer applies.
    c.digits = 0;
    c.Normalize();
    return c;
}

int LargeNumber::CompareTo(const LargeNumber& other) const {
    if (IsPositive()) {
        if (!other.IsPositive()) return 1;
        if (digits != other.digits) return digits < other.digits ? -1 : 1;
        return number.CompareTo(other.number);
    }
    if (IsNegative()) {
        if (!other.IsNegative()) return -1;
        // Below zero the larger power is the smaller value: -2K is less than -500. With equal
        // powers number carries the sign, so its comparison is not reversed.
        if (digits != other.digits) return digits < other.digits ? 1 : -1;
        return number.CompareTo(other.number);
    }
    // Zero is judged by sign alone; its power plays no part.
    return other.IsPositive() ? -1 : (other.IsNegative() ? 1 : 0);
}

bool LargeNumber::Equals(const LargeNumber& opr) const {
    return digits == opr.digits && number.Equals(opr.number);
}

bool LargeNumber::Equals(const std::any& obj) const {
    // The pointer form of any_cast gives null for an empty object or another type, so the result
    // is false, not an exception.
    const auto* other = std::any_cast<LargeNumber>(&obj);
    return other != nullptr && Equals(*other);
}

std::size_t LargeNumber::GetHashCode() const {
    return number.GetHashCode() * 31u ^ static_cast<std::size_t>(static_cast<std::uint32_t>(digits));
}

std::string LargeNumber::ToString() const {
    const engine::Culture& culture = engine::Culture::current();
    if (digits >= 0 && digits < static_cast<std::int32_t>(NOTATIONS().size())) {
        const std::string& suffix = NOTATIONS()[static_cast<std::size_t>(digits)];
        double value = static_cast<double>(number);
        if (suffix.empty()) return culture.format("{0:0;-0}", value);
        return culture.format("{0:0.00;-0.00}", value) + suffix;
    }
    // A negative power means a magnitude below 1, so (500, -1) is expanded and shown as "0.50".
    if (digits < 0 || IsZero()) return culture.format("{0:0.00;-0.00}", static_cast<double>(ToDecimal()));

    // Past the table: d.dd e<power of ten>, the leading digit taken from the leading part.
    BigDecimal magnitude = BigDecimal::Abs(number);
    // Moves the leading part to one digit before the separator: (150, 83) has shift 2, lead 1.5
    // and exponent 3 x 83 + 2 = 251.
    int shift = magnitude >= BigDecimal(100) ? 2 : (magnitude >= BigDecimal(10) ? 1 : 0);
    std::int64_t exponent = 3 * static_cast<std::int64_t>(digits) + shift;
    double lead = static_cast<double>(number / BigDecimal(shift == 2 ? 100 : (shift == 1 ? 10 : 1)));
    std::string shown = culture.format("{0:0.00;-0.00}", lead);
    // The expected position skips the minus sign. As lead is below 10 in magnitude, a leading "10"
    // can only come from rounding.
    if (shown.find("10") == (lead < 0 ? 1u : 0u)) {  // 9.995 and up round to 10.00
        shown = culture.format("{0:0.00;-0.00}", lead / 10.0);
        ++exponent;
    }
    return shown + "e" + std::to_string(exponent);
}

void LargeNumber::GetObjectData(engine::NamedValues* info) const {
    if (info == nullptr)
        throw engine::ArgumentAbsentError("The serialisation record is missing.", "info");
    // number gets a nested record of its own; the reading constructor expects the same two keys.
    engine::NamedValues record;
    number.GetObjectData(&record);
    info->add("number", record);
    info->add("digits", digits);
}

}  // namespace Patterns
