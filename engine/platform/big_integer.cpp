#include "engine/platform/big_integer.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/errors.h"

namespace engine {

namespace {

void require_nonzero(const BigInteger& divisor) {
    if (divisor.is_zero()) throw DivisionByZeroError("Attempted to divide by zero.");
}

}  // namespace

BigInteger BigInteger::parse(std::string_view text) {
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start == text.size()) throw FormatError("The text is not an integer.");
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') throw FormatError("The text is not an integer.");
    BigInteger out;
    mpz_set_str(out.value_.get_mpz_t(), std::string(text).c_str(), 10);
    return out;
}

const BigInteger& BigInteger::pow10(int n) {
    if (n < 0) throw ArgumentError("The power of ten must not be negative.", "n");
    // Each power lives on its own, so references stay valid while the table grows.
    static std::vector<std::unique_ptr<BigInteger>> table;
    while (static_cast<int>(table.size()) <= n) {
        auto next = std::make_unique<BigInteger>();
        mpz_ui_pow_ui(next->value_.get_mpz_t(), 10, table.size());
        table.push_back(std::move(next));
    }
    return *table[static_cast<std::size_t>(n)];
}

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

void BigInteger::divide(const BigInteger& a, const BigInteger& b, BigInteger& quotient,
                        BigInteger& remainder) {
    require_nonzero(b);
    mpz_tdiv_qr(quotient.value_.get_mpz_t(), remainder.value_.get_mpz_t(), a.value_.get_mpz_t(),
                b.value_.get_mpz_t());
}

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
    return is_zero() ? 0 : mpz_sizeinbase(value_.get_mpz_t(), 2);
}

int BigInteger::trailing_decimal_zeros(int cap) const {
    if (cap <= 0) return 0;
    if (is_zero()) return cap;
    // A decimal zero needs a factor 2: the binary zeros bound the answer.
    mp_bitcnt_t twos = mpz_scan1(value_.get_mpz_t(), 0);
    int bound = twos < static_cast<mp_bitcnt_t>(cap) ? static_cast<int>(twos) : cap;
    if (bound == 0) return 0;
    // Only the last `bound` digits matter.
    mpz_class tail;
    mpz_tdiv_r(tail.get_mpz_t(), value_.get_mpz_t(), pow10(bound).value_.get_mpz_t());
    if (tail == 0) return bound;
    // tail is not zero and has fewer than `bound` trailing zeros: search for the count.
    int low = 0, high = bound - 1;  // low zeros are known to be there
    while (low < high) {
        int mid = (low + high + 1) / 2;
        if (mpz_divisible_p(tail.get_mpz_t(), pow10(mid).value_.get_mpz_t()))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

std::string BigInteger::to_string() const { return value_.get_str(10); }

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
    mpz_setbit(half.get_mpz_t(), shift - 1);
    int c = mpz_cmp(rest.get_mpz_t(), half.get_mpz_t());
    if (c > 0 || (c == 0 && mpz_odd_p(top.get_mpz_t()))) top += 1;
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

std::int64_t BigInteger::to_int64() const {
    static_assert(sizeof(long) == 8, "GMP's long is 64 bits on the platforms we build for");
    return static_cast<std::int64_t>(mpz_get_si(value_.get_mpz_t()));
}

std::uint64_t BigInteger::to_uint64() const {
    return static_cast<std::uint64_t>(mpz_get_ui(value_.get_mpz_t()));
}

std::size_t BigInteger::hash() const {
    // FNV-1a over the limbs and the sign: equal values hash alike.
    const mpz_srcptr z = value_.get_mpz_t();
    std::size_t h = 1469598103934665603ull ^ static_cast<std::size_t>(sign() + 1);
    std::size_t limbs = mpz_size(z);
    for (std::size_t i = 0; i < limbs; ++i) {
        h ^= static_cast<std::size_t>(mpz_getlimbn(z, static_cast<mp_size_t>(i)));
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace engine
