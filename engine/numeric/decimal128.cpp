/*
 * Converts, divides, compares and prints decimals by lifting the 96-bit mantissa into BigInteger,
 * where intermediate results cannot overflow. Results come back through
 * Decimal128::from_big_integer, which checks the range and packs the words. Equality and division
 * work on signed mantissas brought together by powers of ten, so the operands' scales need not
 * match.
 */
#include "engine/numeric/decimal128.h"

#include "engine/core/errors.h"

namespace engine {

namespace {

const char* const kOverflow = "Value was either too large or too small for a Decimal.";

// The first magnitude that no longer fits three words, so the checks against it are strict.
const BigInteger& mantissa_limit() {  // 2^96
    static const BigInteger limit = BigInteger(1) << 96;
    return limit;
}

// Rounds numerator / denominator (denominator > 0) to the nearest integer, ties to even.
BigInteger round_half_even(const BigInteger& numerator, const BigInteger& denominator) {
    BigInteger quotient, remainder;
    BigInteger::divide(numerator, denominator, quotient, remainder);
    if (remainder.is_zero()) return quotient;
    BigInteger twice = remainder.abs() << 1;
    auto order = twice <=> denominator;
    bool odd = !quotient.divisible_by(2);
    // The quotient is cut toward zero, so rounding steps away from it: -7/2 is -3 with remainder
    // -1, a tie on an odd quotient, giving -4, while 5/2 stays 2. The sign comes from the
    // numerator because the quotient may be zero, as in -2/3.
    if (order > 0 || (order == 0 && odd)) quotient += BigInteger(numerator.sign() < 0 ? -1 : 1);
    return quotient;
}

}  // namespace

Decimal128::Decimal128(std::int64_t value) {
    // Negated as unsigned, since the lowest int64 has no positive counterpart. It yields 2^63
    // here.
    std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    lo_ = static_cast<std::uint32_t>(magnitude);
    mid_ = static_cast<std::uint32_t>(magnitude >> 32);
    flags_ = value < 0 ? kSignMask : 0;
}

Decimal128::Decimal128(std::uint64_t value)
    : lo_(static_cast<std::uint32_t>(value)), mid_(static_cast<std::uint32_t>(value >> 32)) {}

Decimal128 Decimal128::from_big_integer(const BigInteger& mantissa, int scale) {
    if (scale < 0 || scale > kMaxScale)
        throw ArgumentError("A decimal's scale is a number from 0 to 28.", "scale");
    BigInteger magnitude = mantissa.abs();
    if (magnitude >= mantissa_limit()) throw OverflowError(kOverflow);
    const mpz_class& m = magnitude.mpz();
    // Shifts the wanted word down and keeps its low 32 bits. It reads the magnitude, and the sign
    // goes into the flags alone.
    auto word = [&](unsigned long shift) {
        mpz_class part;
        mpz_fdiv_q_2exp(part.get_mpz_t(), m.get_mpz_t(), shift);
        mpz_fdiv_r_2exp(part.get_mpz_t(), part.get_mpz_t(), 32);
        return static_cast<std::uint32_t>(mpz_get_ui(part.get_mpz_t()));
    };
    std::uint32_t flags = static_cast<std::uint32_t>(scale) << 16;
    // A zero mantissa has sign 0, so no negative zero is made here.
    if (mantissa.sign() < 0) flags |= kSignMask;
    return Decimal128(word(0), word(32), word(64), flags);
}

Decimal128 Decimal128::max_value() {
    return Decimal128(~0u, ~0u, ~0u, 0);
}

BigInteger Decimal128::magnitude() const {
    return (BigInteger(hi_) << 64) + (BigInteger(mid_) << 32) + BigInteger(lo_);
}

BigInteger Decimal128::signed_mantissa() const {
    BigInteger m = magnitude();
    return is_negative() ? -m : m;
}

// The first loop looks for the smallest exact scale: 1/8 stops at scale 3 with mantissa 125. A
// quotient such as 1/3 never divides evenly and falls to the second loop, which rounds.
Decimal128 operator/(const Decimal128& dividend, const Decimal128& divisor) {
    if (divisor.is_zero()) throw DivisionByZeroError("Attempted to divide by zero.");
    // The exact quotient as a fraction: (a / 10^sa) / (b / 10^sb) = a 10^sb / (b 10^sa).
    BigInteger numerator = dividend.signed_mantissa() * BigInteger::pow10(divisor.scale());
    BigInteger denominator = divisor.signed_mantissa() * BigInteger::pow10(dividend.scale());
    // round_half_even needs a positive denominator, so a negative divisor's sign moves to the
    // numerator.
    if (denominator.sign() < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    if (numerator.is_zero()) return Decimal128();
    for (int scale = 0; scale <= Decimal128::kMaxScale; ++scale) {
        BigInteger scaled = numerator * BigInteger::pow10(scale);
        if (!scaled.divisible_by(denominator)) continue;
        BigInteger exact = scaled / denominator;
        if (exact.abs() < mantissa_limit()) return Decimal128::from_big_integer(exact, scale);
        break;  // exact from here on, but too large at every larger scale too
    }
    // Going down from 28 keeps the most decimals that fit: 200/3 needs about 6.7e29 at scale 28,
    // above 2^96 (about 7.9e28), and fits at 27. Each try rounds the exact fraction afresh, never
    // an already rounded value, and the limit is tested after rounding because that can carry up
    // to it.
    for (int scale = Decimal128::kMaxScale; scale >= 0; --scale) {
        BigInteger rounded = round_half_even(numerator * BigInteger::pow10(scale), denominator);
        if (rounded.abs() < mantissa_limit()) return Decimal128::from_big_integer(rounded, scale);
    }
    throw OverflowError(kOverflow);
}

bool operator==(const Decimal128& a, const Decimal128& b) {
    // Cross-multiplying avoids division: 1.5 and 1.50 compare 15 * 100 with 150 * 10. Zeros are
    // equal whatever their sign or scale.
    return a.signed_mantissa() * BigInteger::pow10(b.scale()) ==
           b.signed_mantissa() * BigInteger::pow10(a.scale());
}

std::string Decimal128::to_string() const {
    std::string digits = magnitude().to_string();
    int places = scale();
    if (places > 0) {
        // Mantissa 5 at scale 2 is padded to "005" and becomes "0.05".
        if (static_cast<int>(digits.size()) < places + 1)
            digits.insert(0, static_cast<std::size_t>(places + 1) - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(places), 1, '.');
    }
    // A zero with its sign bit set prints without '-', but keeps its decimals.
    if (is_negative() && !is_zero()) digits.insert(0, 1, '-');
    return digits;
}

}  // namespace engine
