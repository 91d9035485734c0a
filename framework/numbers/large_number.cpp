#include "framework/numbers/large_number.h"

#include <algorithm>
#include <limits>

#include "engine/core/errors.h"
#include "engine/numeric/culture.h"
#include "framework/numbers/detail/growth_limit.h"

namespace Patterns {

using engine::BigInteger;

namespace {

const BigDecimal& thousand() {
    static const BigDecimal value(1000);
    return value;
}

// 1000^steps by the decimal power (exact for negative steps too: 0.001^-steps).
BigDecimal thousand_to(std::int64_t steps) { return BigDecimal::Pow(thousand(), BigInteger(steps)); }

std::int32_t checked_steps(std::int64_t steps) {
    if (steps < std::numeric_limits<std::int32_t>::min() || steps > std::numeric_limits<std::int32_t>::max())
        throw engine::OverflowError("The power of a thousand would pass the range of a 32-bit integer.");
    return static_cast<std::int32_t>(steps);
}

// `steps` divisions of x by 1000, each by the decimal rule, in one. The value after each is
// the exact quotient cut off after 100 places, and cut-offs nest (cutting x / 1000^(i-1)
// and then dividing and cutting again is cutting x / 1000^i), so the first steps - 1 of
// them leave x / 1000^(steps-1) cut after 100 places. The last is made as the rule makes
// it: it alone decides whether the quotient is exact, and so how many places it keeps.
BigDecimal divided_by_thousands(const BigDecimal& x, std::int64_t steps) {
    if (steps == 1) return x / thousand();
    std::int64_t shift = 100 - static_cast<std::int64_t>(x.DecimalCount()) - 3 * (steps - 1);
    const BigInteger& m = x.BigIntValue();
    BigInteger cut = shift >= 0 ? m.times_pow10(static_cast<std::uint64_t>(shift))
                                : m.divide_pow10(static_cast<std::uint64_t>(-shift));
    return BigDecimal::FromParts(cut, 100) / thousand();
}

// `steps` multiplications by 1000, which keep the places: (m 10^(3 steps), count).
BigDecimal multiplied_by_thousands(const BigDecimal& x, std::int64_t steps) {
    const BigInteger& m = x.BigIntValue();
    double digits = static_cast<double>(m.decimal_digits_bound());
    detail::require_growth_within_limit(digits + 3 * static_cast<double>(steps), digits);
    return BigDecimal::FromParts(m.times_pow10(static_cast<std::uint64_t>(3 * steps)), x.DecimalCount());
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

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

LargeNumber::LargeNumber(double n, std::int32_t d) : number(n) { Normalize(d); }

LargeNumber::LargeNumber(std::string_view raw) {
    // The run of ASCII letters at the end is the suffix.
    std::size_t start = raw.size();
    while (start > 0 && is_ascii_letter(raw[start - 1])) --start;
    std::int32_t steps = 0;
    if (start < raw.size()) {
        std::string_view suffix = raw.substr(start);
        const auto& table = NOTATIONS();
        auto found = std::find(table.begin() + 1, table.end(), suffix);
        if (found == table.end())
            throw engine::FormatError("\"" + std::string(suffix) + "\" is not a known suffix.");
        number = BigDecimal::Parse(raw.substr(0, start));
        steps = static_cast<std::int32_t>(found - table.begin());
    } else {
        number = BigDecimal::Parse(raw);
    }
    Normalize(steps);
}

LargeNumber::LargeNumber(const engine::NamedValues* info) {
    if (info == nullptr)
        throw engine::ArgumentAbsentError("The serialisation record is missing.", "info");
    engine::NamedValues record = info->get_record("number");
    number = BigDecimal(&record);
    Normalize(info->get_int32("digits"));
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

void LargeNumber::Normalize(std::int64_t steps) {
    if (number.Sign() != 0) {
        // 10^order <= |number| < 10^(order + 1). Dividing while |number| >= 1000 and
        // multiplying while it is below 1 take these many steps (a value cut off after 100
        // places is 1000 or more exactly when the value before the cut is).
        std::int64_t order = static_cast<std::int64_t>(number.BigIntValue().decimal_digits()) - 1 -
                             number.DecimalCount();
        if (order >= 3) {
            std::int64_t k = order / 3;
            number = divided_by_thousands(number, k);
            steps += k;
        } else if (order < 0) {
            std::int64_t k = (2 - order) / 3;
            number = multiplied_by_thousands(number, k);
            steps -= k;
        }
    }
    digits = checked_steps(steps);
}

BigDecimal LargeNumber::ToDecimal() const { return number * thousand_to(digits); }

// The steps are counted in 64 bits and checked once normalised: a sum past the 32-bit range
// may come back into it (500 x 1000^(2^31 - 1) is 0.5 x 1000^2^31).

LargeNumber LargeNumber::Plus(const LargeNumber& opr) const {
    LargeNumber c = *this;
    std::int64_t delta = static_cast<std::int64_t>(c.digits) - opr.digits;
    std::int64_t steps = c.digits;
    if (delta == 0) {
        c.number = c.number + opr.number;
    } else if (delta > 0) {
        c.number = c.number + opr.number * thousand_to(-delta);
    } else {
        c.number = opr.number + number * thousand_to(delta);
        steps = opr.digits;
    }
    c.Normalize(steps);
    return c;
}

LargeNumber LargeNumber::Minus(const LargeNumber& opr) const {
    LargeNumber c = *this;
    std::int64_t delta = static_cast<std::int64_t>(c.digits) - opr.digits;
    std::int64_t steps = c.digits;
    if (delta == 0) {
        c.number = c.number - opr.number;
    } else if (delta > 0) {
        c.number = c.number - opr.number * thousand_to(-delta);
    } else {
        c.number = number * thousand_to(delta) - opr.number;
        steps = opr.digits;
    }
    c.Normalize(steps);
    return c;
}

LargeNumber LargeNumber::Multiply(const LargeNumber& opr) const {
    LargeNumber c = *this;
    c.number = c.number * opr.number;
    c.Normalize(static_cast<std::int64_t>(c.digits) + opr.digits);
    return c;
}

LargeNumber LargeNumber::Divide(const LargeNumber& opr) const {
    LargeNumber c = *this;
    c.number = c.number / opr.number;
    c.Normalize(static_cast<std::int64_t>(c.digits) - opr.digits);
    return c;
}

LargeNumber LargeNumber::Modulo(const LargeNumber& opr) const {
    LargeNumber c = *this;
    c.number = ToDecimal() % opr.ToDecimal();
    c.Normalize(0);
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
        if (digits != other.digits) return digits < other.digits ? 1 : -1;
        return number.CompareTo(other.number);
    }
    return other.IsPositive() ? -1 : (other.IsNegative() ? 1 : 0);
}

bool LargeNumber::Equals(const LargeNumber& opr) const {
    return digits == opr.digits && number.Equals(opr.number);
}

bool LargeNumber::Equals(const std::any& obj) const {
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
    if (digits < 0 || IsZero()) {
        // Zero, or below 1000 x 1000^-109 = 10^-324 in magnitude: the nearest double is a
        // zero (the smallest one is 4.9e-324), reached without a power of 1000^digits.
        if (IsZero() || digits < -108) return culture.format("{0:0.00;-0.00}", IsNegative() ? -0.0 : 0.0);
        return culture.format("{0:0.00;-0.00}", static_cast<double>(ToDecimal()));
    }

    // Past the table: d.dd e<power of ten>, the leading digit taken from the leading part.
    BigDecimal magnitude = BigDecimal::Abs(number);
    int shift = magnitude >= BigDecimal(100) ? 2 : (magnitude >= BigDecimal(10) ? 1 : 0);
    std::int64_t exponent = 3 * static_cast<std::int64_t>(digits) + shift;
    double lead = static_cast<double>(number / BigDecimal(shift == 2 ? 100 : (shift == 1 ? 10 : 1)));
    std::string shown = culture.format("{0:0.00;-0.00}", lead);
    if (shown.find("10") == (lead < 0 ? 1u : 0u)) {  // 9.995 and up round to 10.00
        shown = culture.format("{0:0.00;-0.00}", lead / 10.0);
        ++exponent;
    }
    return shown + "e" + std::to_string(exponent);
}

void LargeNumber::GetObjectData(engine::NamedValues* info) const {
    if (info == nullptr)
        throw engine::ArgumentAbsentError("The serialisation record is missing.", "info");
    engine::NamedValues record;
    number.GetObjectData(&record);
    info->add("number", record);
    info->add("digits", digits);
}

}  // namespace Patterns
