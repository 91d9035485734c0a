#pragma once

// Decimal128: the 128-bit decimal number. A 96-bit unsigned mantissa in three 32-bit words
// (lo, mid, hi) and a flags word holding the scale (0 to 28) in bits 16 to 23 and the sign
// in bit 31; the value is mantissa / 10^scale, negative when the sign bit is set. Trailing
// zeros are kept: 1.5 and 1.50 are different representations of one value.

#include <array>
#include <cstdint>
#include <string>

#include "engine/numeric/big_integer.h"

namespace engine {

class Decimal128 {
public:
    static constexpr std::uint32_t kScaleMask = 0x00FF0000u;
    static constexpr std::uint32_t kSignMask = 0x80000000u;
    static constexpr int kMaxScale = 28;

    // Zero.
    constexpr Decimal128() = default;
    // The four words as they are, unchecked: a malformed flags word can be represented.
    constexpr Decimal128(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, std::uint32_t flags)
        : lo_(lo), mid_(mid), hi_(hi), flags_(flags) {}
    // Whole numbers at scale 0.
    Decimal128(std::int64_t value);   // NOLINT: integers convert implicitly
    Decimal128(std::uint64_t value);  // NOLINT
    Decimal128(std::int32_t value) : Decimal128(static_cast<std::int64_t>(value)) {}  // NOLINT

    // A mantissa of any sign at a scale; OverflowError when its magnitude needs more than
    // 96 bits, ArgumentError for a scale outside 0 to 28.
    static Decimal128 from_big_integer(const BigInteger& mantissa, int scale = 0);
    // The largest value, 2^96 - 1 at scale 0.
    static Decimal128 max_value();

    std::uint32_t lo() const { return lo_; }
    std::uint32_t mid() const { return mid_; }
    std::uint32_t hi() const { return hi_; }
    std::uint32_t flags() const { return flags_; }
    std::array<std::uint32_t, 4> words() const { return {lo_, mid_, hi_, flags_}; }
    int scale() const { return static_cast<int>((flags_ & kScaleMask) >> 16); }
    bool is_negative() const { return (flags_ & kSignMask) != 0; }
    // At any scale, with either sign.
    bool is_zero() const { return lo_ == 0 && mid_ == 0 && hi_ == 0; }

    // The unsigned 96-bit mantissa, and the signed one.
    BigInteger magnitude() const;
    BigInteger signed_mantissa() const;

    // The exact quotient at the smallest scale that holds it; a quotient that no scale up
    // to 28 holds is rounded half to even at the largest scale whose mantissa fits 96
    // bits; OverflowError "Value was either too large or too small for a Decimal." when not
    // even scale 0 fits; DivisionByZeroError for a zero divisor.
    friend Decimal128 operator/(const Decimal128& dividend, const Decimal128& divisor);

    // Equal values compare equal whatever their scales (1.5 == 1.50).
    friend bool operator==(const Decimal128& a, const Decimal128& b);
    bool same_representation(const Decimal128& other) const { return words() == other.words(); }

    // Plain digits with '.' before the last `scale` of them and '-' for a negative value.
    std::string to_string() const;

private:
    std::uint32_t lo_ = 0;
    std::uint32_t mid_ = 0;
    std::uint32_t hi_ = 0;
    std::uint32_t flags_ = 0;
};

}  // namespace engine
