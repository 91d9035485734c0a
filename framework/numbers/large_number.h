#pragma once

// LargeNumber: a very large quantity in suffix notation, a BigDecimal between 1 and 1000 in
// magnitude times a power of a thousand ("1.50K", "2.25M", "7.00aa"). Every constructor and
// operation normalises the pair, and none changes its operands. A result whose power of a
// thousand would pass the 32-bit range raises OverflowError.

#include <any>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/named_values.h"
#include "framework/numbers/big_decimal.h"

namespace Patterns {

class LargeNumber {
public:
    // Zero.
    LargeNumber() = default;
    // The exact value of n times 1000^d.
    LargeNumber(double n, std::int32_t d);
    // Suffix notation: a number in the current culture followed by an optional suffix of
    // NOTATIONS ("1.5K"). FormatError for a number that does not parse or a suffix that is
    // not in the table.
    explicit LargeNumber(std::string_view raw);
    // Reads "number" (a BigDecimal record) and "digits", and normalises them like every other
    // constructor; ArgumentAbsentError naming "info".
    explicit LargeNumber(const engine::NamedValues* info);

    static LargeNumber Parse(std::string_view raw) { return LargeNumber(raw); }
    // True when the object holds a LargeNumber itself (not a type derived from it).
    static bool IsLargeNumber(const std::any& instance);

    static const LargeNumber& Zero();
    static const LargeNumber& One();
    static const LargeNumber& MinusOne();

    const BigDecimal& Number() const { return number; }
    std::int32_t Digits() const { return digits; }

    static LargeNumber Sum(const LargeNumber& opr1, const LargeNumber& opr2) { return opr1.Plus(opr2); }
    static LargeNumber Difference(const LargeNumber& opr1, const LargeNumber& opr2) {
        return opr1.Minus(opr2);
    }
    static LargeNumber Product(const LargeNumber& opr1, const LargeNumber& opr2) {
        return opr1.Multiply(opr2);
    }
    static LargeNumber Quotient(const LargeNumber& opr1, const LargeNumber& opr2) {
        return opr1.Divide(opr2);
    }

    // Aligned on the larger of the two powers, the smaller operand scaled down exactly.
    LargeNumber Plus(const LargeNumber& opr) const;
    LargeNumber Minus(const LargeNumber& opr) const;
    LargeNumber Multiply(const LargeNumber& opr) const;
    // DivisionByZeroError for a zero divisor; the quotient has at most 100 places.
    LargeNumber Divide(const LargeNumber& opr) const;
    // The remainder of the plain values.
    LargeNumber Modulo(const LargeNumber& opr) const;

    int CompareTo(const LargeNumber& other) const;
    // The same powers and the same representation of the leading part: 1.5K and 1.50K are
    // not equal, though they compare as equal.
    bool Equals(const LargeNumber& opr) const;
    bool Equals(const std::any& obj) const;
    // Agrees with Equals.
    std::size_t GetHashCode() const;

    bool IsPositive() const { return number.Sign() > 0; }
    bool IsNegative() const { return number.Sign() < 0; }
    bool IsZero() const { return number.Sign() == 0; }
    LargeNumber Clone() const { return *this; }

    // Two decimals and the suffix in the current culture ("1.50K"), a whole number without a
    // suffix ("42"). Past the table (1000^83 and more) the leading digits with two decimals
    // and a power of ten ("1.50e249"); below 1 in magnitude the plain value with two
    // decimals ("0.50").
    std::string ToString() const;
    void GetObjectData(engine::NamedValues* info) const;

    friend LargeNumber operator+(const LargeNumber& a, const LargeNumber& b) { return Sum(a, b); }
    friend LargeNumber operator-(const LargeNumber& a, const LargeNumber& b) {
        return Difference(a, b);
    }
    friend LargeNumber operator*(const LargeNumber& a, const LargeNumber& b) { return Product(a, b); }
    friend LargeNumber operator/(const LargeNumber& a, const LargeNumber& b) {
        return Quotient(a, b);
    }
    friend LargeNumber operator%(const LargeNumber& a, const LargeNumber& b) { return a.Modulo(b); }
    LargeNumber& operator++() { return *this = Sum(*this, One()); }
    LargeNumber& operator--() { return *this = Difference(*this, One()); }
    LargeNumber operator++(int) {
        LargeNumber before = *this;
        ++*this;
        return before;
    }
    LargeNumber operator--(int) {
        LargeNumber before = *this;
        --*this;
        return before;
    }
    friend bool operator<(const LargeNumber& a, const LargeNumber& b) { return a.CompareTo(b) < 0; }
    friend bool operator<=(const LargeNumber& a, const LargeNumber& b) { return a.CompareTo(b) <= 0; }
    friend bool operator>(const LargeNumber& a, const LargeNumber& b) { return a.CompareTo(b) > 0; }
    friend bool operator>=(const LargeNumber& a, const LargeNumber& b) { return a.CompareTo(b) >= 0; }
    friend bool operator==(const LargeNumber& a, const LargeNumber& b) { return a.Equals(b); }
    friend bool operator!=(const LargeNumber& a, const LargeNumber& b) { return !a.Equals(b); }

protected:
    // The suffixes by power of a thousand: "", "K", "M", "B", "T", "a".."z", "aa".."zz",
    // "aaa".."zzz".
    static const std::array<std::string, 83>& NOTATIONS();

private:
    LargeNumber(BigDecimal n, std::int32_t d) : number(std::move(n)), digits(d) {}
    // number x 1000^steps into the normalised pair; OverflowError when the steps of the
    // result pass the 32-bit range, or the growth limit of the decimal is passed.
    void Normalize(std::int64_t steps);
    BigDecimal ToDecimal() const;

    BigDecimal number;
    std::int32_t digits = 0;
};

}  // namespace Patterns

template <>
struct std::hash<Patterns::LargeNumber> {
    std::size_t operator()(const Patterns::LargeNumber& value) const { return value.GetHashCode(); }
};
