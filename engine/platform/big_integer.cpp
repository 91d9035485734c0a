/*
 * Integers of any size, as a thin layer over GMP: operators hand value_ to an mpz call and return
 * a new number or update in place. Division rounds toward zero, while a right shift rounds down,
 * so the two differ for negative numbers. Divisors are checked before GMP sees them. The 64-bit
 * conversions do no range check, so fits_int64 or fits_uint64 has to be asked first. pow10 hands
 * out references to shared, cached numbers.
 */
#include "engine/platform/big_integer.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "engine/core/errors.h"

namespace engine {

namespace {

// GMP's division functions trap on a zero divisor, which could not be caught as an exception, so
// this must run before them.
void require_nonzero(const BigInteger& divisor) {
    if (divisor.is_zero()) throw DivisionByZeroError("Attempted to divide by zero.");
}

}  // namespace

// Takes an optional minus and at least one decimal digit; "", "-", "+5" and " 5" all raise
// FormatError.
BigInteger BigInteger::parse(std::string_view text) {
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start == text.size()) throw FormatError("The text is not an integer.");
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') throw FormatError("The text is not an integer.");
    BigInteger out;
    // The result code can be ignored because the digits were checked above. The copy supplies the
    // terminating null that a string_view need not have.
    mpz_set_str(out.value_.get_mpz_t(), std::string(text).c_str(), 10);
    return out;
}

const BigInteger& BigInteger::pow10(int n) {
    if (n < 0) throw ArgumentError("The power of ten must not be negative.", "n");
    // The powers decimals use are made at start; larger ones only as asked for, since a table
    // of every power below n would grow with n squared. Map nodes never move, so references
    // stay valid while it grows.
    static const std::array<BigInteger, 64> small = [] {
        std::array<BigInteger, 64> out;
        for (std::size_t i = 0; i < out.size(); ++i)
            mpz_ui_pow_ui(out[i].value_.get_mpz_t(), 10, i);
        return out;
    }();
    // Powers 0 to 63 are read without the lock, since the array never changes once built.
    if (static_cast<std::size_t>(n) < small.size()) return small[static_cast<std::size_t>(n)];
    static std::mutex lock;
    static std::map<int, BigInteger> large;
    std::lock_guard<std::mutex> guard(lock);
    auto [it, added] = large.try_emplace(n);
    // try_emplace has just put a zero here; it is filled in under the same lock, so no other
    // thread can see it unfinished.
    if (added) mpz_ui_pow_ui(it->second.value_.get_mpz_t(), 10, static_cast<unsigned long>(n));
    return it->second;
}

// Any base to the power 0 gives 1, 0 included.
BigInteger BigInteger::pow(const BigInteger& base, unsigned long exponent) {
    BigInteger out;
    mpz_pow_ui(out.value_.get_mpz_t(), base.value_.get_mpz_t(), exponent);
    return out;
}

BigInteger BigInteger::abs() const {
    BigInteger out;
    mpz_abs(out.value_.get_mpz_t(), value_.get_mpz_t());
    return out;
}

BigInteger BigInteger::operator-() const {
    BigInteger out;
    mpz_neg(out.value_.get_mpz_t(), value_.get_mpz_t());
    return out;
}

BigInteger operator+(const BigInteger& a, const BigInteger& b) {
    BigInteger out;
    mpz_add(out.value_.get_mpz_t(), a.value_.get_mpz_t(), b.value_.get_mpz_t());
    return out;
}

BigInteger operator-(const BigInteger& a, const BigInteger& b) {
    BigInteger out;
    mpz_sub(out.value_.get_mpz_t(), a.value_.get_mpz_t(), b.value_.get_mpz_t());
    return out;
}

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
    BigInteger out;
    mpz_mul(out.value_.get_mpz_t(), a.value_.get_mpz_t(), b.value_.get_mpz_t());
    return out;
}

// Rounds toward zero: -7 / 2 is -3, and the matching -7 % 2 is -1, so a == (a / b) * b + a % b
// holds.
BigInteger operator/(const BigInteger& a, const BigInteger& b) {
    require_nonzero(b);
    BigInteger out;
    mpz_tdiv_q(out.value_.get_mpz_t(), a.value_.get_mpz_t(), b.value_.get_mpz_t());
    return out;
}

BigInteger operator%(const BigInteger& a, const BigInteger& b) {
    require_nonzero(b);
    BigInteger out;
    mpz_tdiv_r(out.value_.get_mpz_t(), a.value_.get_mpz_t(), b.value_.get_mpz_t());
    return out;
}

// Both results from one division. GMP requires quotient and remainder to be different objects.
void BigInteger::divide(const BigInteger& a, const BigInteger& b, BigInteger& quotient,
                        BigInteger& remainder) {
    require_nonzero(b);
    mpz_tdiv_qr(quotient.value_.get_mpz_t(), remainder.value_.get_mpz_t(), a.value_.get_mpz_t(),
                b.value_.get_mpz_t());
}

// Sets the quotient, rounded toward zero, and returns whether the division was exact. The quotient
// must not be the same object as a or b, as both are read again after it is written.
bool BigInteger::divide_truncated(const BigInteger& a, const BigInteger& b, BigInteger& quotient) {
    require_nonzero(b);
    mpz_srcptr n = a.value_.get_mpz_t();
    mpz_srcptr d = b.value_.get_mpz_t();
    mpz_tdiv_q(quotient.value_.get_mpz_t(), n, d);
    if (mpz_sgn(n) == 0) return true;
    // Exact means |q| |d| = |n|, so their lowest limbs agree (arithmetic modulo the limb).
    mp_limb_t low = mpz_getlimbn(quotient.value_.get_mpz_t(), 0) * mpz_getlimbn(d, 0);
    // A cheap way out for most inexact divisions: 7 / 2 gives 3, and 3 * 2 is not 7. Agreement
    // proves nothing, so the full test follows: 2^64 / 2^65 gives 0 and, with 64-bit limbs, both
    // low limbs are 0.
    if (low != mpz_getlimbn(n, 0)) return false;
    return mpz_divisible_p(n, d) != 0;
}

// GMP lets the result overlap its operands, so the in-place operators also work with the number
// itself, as in a += a.
BigInteger& BigInteger::operator+=(const BigInteger& b) {
    mpz_add(value_.get_mpz_t(), value_.get_mpz_t(), b.value_.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator-=(const BigInteger& b) {
    mpz_sub(value_.get_mpz_t(), value_.get_mpz_t(), b.value_.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator*=(const BigInteger& b) {
    mpz_mul(value_.get_mpz_t(), value_.get_mpz_t(), b.value_.get_mpz_t());
    return *this;
}

BigInteger BigInteger::operator<<(unsigned long bits) const {
    BigInteger out;
    mpz_mul_2exp(out.value_.get_mpz_t(), value_.get_mpz_t(), bits);
    return out;
}

// Rounds down, not toward zero: -5 >> 1 is -3, though -5 / 2 is -2.
BigInteger BigInteger::operator>>(unsigned long bits) const {
    BigInteger out;
    mpz_fdiv_q_2exp(out.value_.get_mpz_t(), value_.get_mpz_t(), bits);
    return out;
}

bool BigInteger::divisible_by(const BigInteger& divisor) const {
    require_nonzero(divisor);
    return mpz_divisible_p(value_.get_mpz_t(), divisor.value_.get_mpz_t()) != 0;
}

std::size_t BigInteger::bit_length() const {
    // mpz_sizeinbase says 1 for zero, hence the separate case. The sign is not counted: 255 and
    // -255 both give 8.
    return is_zero() ? 0 : mpz_sizeinbase(value_.get_mpz_t(), 2);
}

// Counts the zeros at the decimal end, up to cap; zero itself, divisible by every power of ten,
// gives cap. For 12000 and cap 10 there are 5 factors 2, so bound is 5; 12000 mod 3125 is 2625 =
// 21 * 125, which gives 3.
int BigInteger::trailing_decimal_zeros(int cap) const {
    if (cap <= 0) return 0;
    if (is_zero()) return cap;
    // Each decimal zero takes a factor 2 and a factor 5: the binary zeros bound the count,
    // and only that many factors 5 need looking for.
    mp_bitcnt_t twos = mpz_scan1(value_.get_mpz_t(), 0);
    int bound = twos < static_cast<mp_bitcnt_t>(cap) ? static_cast<int>(twos) : cap;
    if (bound == 0) return 0;
    mpz_class fives, tail;
    mpz_ui_pow_ui(fives.get_mpz_t(), 5, static_cast<unsigned long>(bound));
    mpz_tdiv_r(tail.get_mpz_t(), value_.get_mpz_t(), fives.get_mpz_t());
    if (tail == 0) return bound;
    // Fewer than `bound` factors 5: the remainder has exactly as many as the number.
    mpz_class five(5), rest;
    return static_cast<int>(mpz_remove(rest.get_mpz_t(), tail.get_mpz_t(), five.get_mpz_t()));
}

std::string BigInteger::to_string() const {
    return value_.get_str(10);
}

// Rounds by hand because mpz_get_d cuts the extra bits off. For 2^53 + 1 the shift is 1 and the
// rest is exactly half; top is even, so the result is 2^53. For 2^53 + 3 top is odd and goes up,
// giving 2^53 + 4.
double BigInteger::to_double() const {
    std::size_t bits = bit_length();
    if (bits <= 53) return mpz_get_d(value_.get_mpz_t());  // exact
    // Keep 53 bits and round the rest to nearest, ties to even.
    mpz_class magnitude;
    mpz_abs(magnitude.get_mpz_t(), value_.get_mpz_t());
    unsigned long shift = static_cast<unsigned long>(bits - 53);
    mpz_class top, rest;
    mpz_fdiv_q_2exp(top.get_mpz_t(), magnitude.get_mpz_t(), shift);
    mpz_fdiv_r_2exp(rest.get_mpz_t(), magnitude.get_mpz_t(), shift);
    mpz_class half;
    // Half of the last kept bit's worth; shift is at least 1 here, since bits is above 53.
    mpz_setbit(half.get_mpz_t(), shift - 1);
    int c = mpz_cmp(rest.get_mpz_t(), half.get_mpz_t());
    if (c > 0 || (c == 0 && mpz_odd_p(top.get_mpz_t()))) top += 1;
    // Rounding up can make top 2^53, which a double still holds exactly. A number beyond the
    // double range comes out as infinity.
    double out = std::ldexp(mpz_get_d(top.get_mpz_t()), static_cast<int>(shift));
    return sign() < 0 ? -out : out;
}

bool BigInteger::fits_int64() const {
    static const BigInteger low(std::numeric_limits<std::int64_t>::min());
    static const BigInteger high(std::numeric_limits<std::int64_t>::max());
    return low <= *this && *this <= high;
}

bool BigInteger::fits_uint64() const {
    static const BigInteger high(std::numeric_limits<std::uint64_t>::max());
    return sign() >= 0 && *this <= high;
}

// Meaningful only when fits_int64 holds; a larger number loses its high bits.
std::int64_t BigInteger::to_int64() const {
    static_assert(sizeof(long) == 8, "GMP's long is 64 bits on the platforms we build for");
    return static_cast<std::int64_t>(mpz_get_si(value_.get_mpz_t()));
}

// Meaningful only when fits_uint64 holds: mpz_get_ui ignores the sign and returns the low bits of
// the magnitude.
std::uint64_t BigInteger::to_uint64() const {
    return static_cast<std::uint64_t>(mpz_get_ui(value_.get_mpz_t()));
}

std::size_t BigInteger::hash() const {
    // FNV-1a over the limbs and the sign: equal values hash alike.
    const mpz_srcptr z = value_.get_mpz_t();
    // The limbs hold the magnitude alone, so the sign goes into the start value to tell 5 from -5.
    std::size_t h = 1469598103934665603ull ^ static_cast<std::size_t>(sign() + 1);
    std::size_t limbs = mpz_size(z);
    for (std::size_t i = 0; i < limbs; ++i) {
        h ^= static_cast<std::size_t>(mpz_getlimbn(z, static_cast<mp_size_t>(i)));
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace engine
