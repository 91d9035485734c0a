#pragma once

// BigDecimal: an exact decimal of unbounded size, an arbitrary-precision mantissa and a count
// of decimal places; the value is mantissa x 10^-decimalCount. The representation is not
// unique (1.5 may be (15, 1) or (150, 2)): operations keep the places they produce, equality
// is by representation and comparison by value. Addition, subtraction and multiplication
// are exact; division is exact up to 100 decimal places and cut off (not rounded) after
// them. Values never change; every operation returns a new value.
//
// The decimal count is a 32-bit number, so a value as small as (1, 2000000000) has an
// exact sum, quotient or text billions of digits long. No operation makes a number (or
// text) more than a million digits longer than its operands: past that it raises
// OverflowError at once. Comparison, the whole part, the remainder and the conversions
// never need to: their cost is bounded by the operands themselves.

#include <any>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/numeric/big_integer.h"
#include "engine/numeric/decimal128.h"
#include "engine/data/named_values.h"

namespace Patterns {

class BigDecimal {
public:
    // Zero.
    BigDecimal() = default;
    // Exact conversions from integers: (value, 0).
    BigDecimal(const engine::BigInteger& value);  // NOLINT: converts implicitly
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    BigDecimal(T value) : _bigIntValue(value) {}  // NOLINT
    // The exact value of the double, cut off after 100 decimal places. ArgumentError
    // "Argument is not a number" / "Argument is infinity" (argument "value").
    BigDecimal(double value);  // NOLINT
    BigDecimal(float value) : BigDecimal(static_cast<double>(value)) {}  // NOLINT
    // The decimal's exact mantissa and scale; ArgumentError "invalid Decimal" for a
    // malformed flags word.
    BigDecimal(const engine::Decimal128& value);  // NOLINT
    // Reads "BigIntValue" and "DecimalCount"; ArgumentAbsentError naming "info" for none.
    explicit BigDecimal(const engine::NamedValues* info);

    // A representation given directly: (mantissa, decimalCount), decimalCount 0 or more.
    static BigDecimal FromParts(const engine::BigInteger& mantissa, std::int32_t decimalCount);

    static const BigDecimal& Zero();
    static const BigDecimal& One();
    static const BigDecimal& MinusOne();

    const engine::BigInteger& BigIntValue() const { return _bigIntValue; }
    std::int32_t DecimalCount() const { return _decimalCount; }
    int Sign() const { return _bigIntValue.sign(); }

    // The value truncated toward zero, and what is left: -1.5 gives -1 and (-5, 1).
    engine::BigInteger GetWholePart() const;
    BigDecimal GetDecimals() const;
    BigDecimal Clone() const { return *this; }

    // The mantissa's digits with the current culture's decimal separator before the last
    // decimalCount of them, and '-' before a negative value: (5, 3) is "0.005".
    // OverflowError when that takes more than a million zeros before the digits.
    std::string ToString() const;
    // The culture's integer form with its decimal separator anywhere: the mantissa is the
    // text without separators, the decimal count what follows the first separator (trailing
    // white space aside). FormatError for anything else.
    static BigDecimal Parse(std::string_view value);

    // At the larger decimal count: the operand with fewer places is scaled, within the
    // growth limit (OverflowError).
    static BigDecimal Add(const BigDecimal& x, const BigDecimal& y);
    static BigDecimal Subtract(const BigDecimal& x, const BigDecimal& y);
    // At the summed decimal count; OverflowError when that passes the 32-bit range.
    static BigDecimal Multiply(const BigDecimal& x, const BigDecimal& y);
    // Exact with the fewest places when the quotient ends within 100 places, otherwise cut
    // off after 100. DivisionByZeroError for a zero divisor; OverflowError for a quotient
    // past the growth limit.
    static BigDecimal Divide(const BigDecimal& dividend, const BigDecimal& divisor);
    // The remainder of the truncating division, with the dividend's sign, at the larger of
    // the operands' trimmed decimal counts: 5.5 % 2 is 1.5.
    static BigDecimal Remainder(const BigDecimal& dividend, const BigDecimal& divisor);
    static BigDecimal Negate(const BigDecimal& bd);
    static BigDecimal Abs(const BigDecimal& bd);
    // ArgumentError "cannot raise zero to a negative power" (argument "baseValue"); a
    // negative exponent divides One by the base first (at most 100 places). OverflowError
    // for more places than a 32-bit count or a mantissa past the growth limit.
    static BigDecimal Pow(const BigDecimal& baseValue, const engine::BigInteger& exponent);
    // The sign of r1 - r2: by value, so 1.5 and 1.50 compare equal.
    static int Compare(const BigDecimal& r1, const BigDecimal& r2);

    int CompareTo(const BigDecimal& other) const { return Compare(*this, other); }
    // 1 for an empty object; ArgumentError "Argument must be of type BigDecimal" (argument
    // "obj") for another kind of object.
    int CompareTo(const std::any& obj) const;
    // By representation: the same mantissa and the same decimal count.
    bool Equals(const BigDecimal& other) const;
    bool Equals(const std::any& obj) const;
    std::size_t GetHashCode() const;
    // Writes "BigIntValue" and "DecimalCount"; ArgumentAbsentError naming "info" for none.
    void GetObjectData(engine::NamedValues* info) const;

    // The integer part (truncated toward zero), range-checked: OverflowError outside the
    // target's range.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    explicit operator T() const {
        engine::BigInteger whole = GetWholePart();
        if (whole < engine::BigInteger(std::numeric_limits<T>::min()) ||
            whole > engine::BigInteger(std::numeric_limits<T>::max()))
            throw engine::OverflowError(OverflowMessage(sizeof(T) * 8, std::is_signed_v<T>));
        return static_cast<T>(std::is_signed_v<T> ? static_cast<T>(whole.to_int64())
                                                  : static_cast<T>(whole.to_uint64()));
    }
    explicit operator engine::BigInteger() const { return GetWholePart(); }
    // The nearest double where the parts convert directly, otherwise scaled into range;
    // an infinity past the largest double, a signed zero below the smallest.
    explicit operator double() const;
    explicit operator float() const { return static_cast<float>(static_cast<double>(*this)); }
    // OverflowError "Value was either too large or too small for a Decimal." when no scale
    // holds the value; digits beyond scale 28 are cut off.
    explicit operator engine::Decimal128() const;

    friend BigDecimal operator+(const BigDecimal& x, const BigDecimal& y) { return Add(x, y); }
    friend BigDecimal operator-(const BigDecimal& x, const BigDecimal& y) { return Subtract(x, y); }
    friend BigDecimal operator*(const BigDecimal& x, const BigDecimal& y) { return Multiply(x, y); }
    friend BigDecimal operator/(const BigDecimal& x, const BigDecimal& y) { return Divide(x, y); }
    friend BigDecimal operator%(const BigDecimal& x, const BigDecimal& y) {
        return Remainder(x, y);
    }
    friend BigDecimal operator-(const BigDecimal& x) { return Negate(x); }
    friend BigDecimal operator+(const BigDecimal& x) { return x; }
    BigDecimal& operator++() { return *this = *this + One(); }
    BigDecimal& operator--() { return *this = *this - One(); }
    BigDecimal operator++(int) {
        BigDecimal before = *this;
        ++*this;
        return before;
    }
    BigDecimal operator--(int) {
        BigDecimal before = *this;
        --*this;
        return before;
    }
    friend bool operator<(const BigDecimal& x, const BigDecimal& y) { return Compare(x, y) < 0; }
    friend bool operator<=(const BigDecimal& x, const BigDecimal& y) { return Compare(x, y) <= 0; }
    friend bool operator>(const BigDecimal& x, const BigDecimal& y) { return Compare(x, y) > 0; }
    friend bool operator>=(const BigDecimal& x, const BigDecimal& y) { return Compare(x, y) >= 0; }
    friend bool operator==(const BigDecimal& x, const BigDecimal& y) { return x.Equals(y); }
    friend bool operator!=(const BigDecimal& x, const BigDecimal& y) { return !x.Equals(y); }

private:
    BigDecimal(engine::BigInteger value, std::int32_t decimals)
        : _bigIntValue(std::move(value)), _decimalCount(decimals) {}

    static std::string DecimalSeparator();
    static std::string OverflowMessage(std::size_t bits, bool is_signed);
    BigDecimal TrimDecimals() const;

    engine::BigInteger _bigIntValue;
    std::int32_t _decimalCount = 0;
};

}  // namespace Patterns

template <>
struct std::hash<Patterns::BigDecimal> {
    std::size_t operator()(const Patterns::BigDecimal& value) const {
        return value.GetHashCode();
    }
};
