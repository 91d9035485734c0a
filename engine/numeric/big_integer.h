#pragma once

// BigInteger: the arbitrary-precision signed integer, on GMP. Division truncates toward
// zero and the remainder takes the sign of the dividend; both raise DivisionByZeroError
// for a zero divisor (GMP itself would raise a signal). When memory runs out an operation
// raises std::bad_alloc and leaves its operands as they were (GMP itself would abort), and
// one whose result would pass GMP's size limit (kMaxBits) raises OverflowError before it
// starts.

#include <gmpxx.h>

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class BigInteger {
public:
    BigInteger() = default;
    // Integers convert implicitly and exactly. GMP's own setters take a long, which is 32 bits
    // on some targets (wasm32), so wider integers go through their bytes.
    template <std::signed_integral T>
    BigInteger(T value) {  // NOLINT
        if constexpr (sizeof(T) <= sizeof(long))
            mpz_set_si(value_.get_mpz_t(), static_cast<long>(value));
        else
            assign_int64(static_cast<std::int64_t>(value));
    }
    template <std::unsigned_integral T>
    BigInteger(T value) {  // NOLINT
        if constexpr (sizeof(T) <= sizeof(unsigned long))
            mpz_set_ui(value_.get_mpz_t(), static_cast<unsigned long>(value));
        else
            assign_uint64(static_cast<std::uint64_t>(value));
    }
    explicit BigInteger(mpz_class value) : value_(std::move(value)) {}

    // GMP counts a number's limbs in an int: 2^31 - 1 limbs (about 16 GiB with 64-bit limbs).
    static constexpr std::uint64_t kMaxBits = std::uint64_t{GMP_NUMB_BITS} * 2147483647ull;
    // The powers of ten below 10^kKeptPowersOfTen are made once, on first use, and kept
    // (about 230 KB); larger ones are made each time they are needed and kept by no one.
    static constexpr int kKeptPowersOfTen = 1024;

    // Plain decimal digits with an optional leading '-'; FormatError otherwise.
    static BigInteger parse(std::string_view text);
    // 10^n for n >= 0.
    static BigInteger pow10(int n);
    static BigInteger pow(const BigInteger& base, std::uint64_t exponent);
    // base^exponent modulo |modulus|, from 0 to |modulus| - 1, for a base of 0 or more;
    // DivisionByZeroError for a zero modulus.
    static BigInteger pow_mod(const BigInteger& base, std::uint64_t exponent,
                              const BigInteger& modulus);

    int sign() const { return mpz_sgn(value_.get_mpz_t()); }
    bool is_zero() const { return sign() == 0; }
    BigInteger abs() const;

    BigInteger operator-() const;
    friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
    // Truncates toward zero.
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b);
    // The sign of the dividend.
    friend BigInteger operator%(const BigInteger& a, const BigInteger& b);
    // Quotient and remainder of one truncating division.
    static void divide(const BigInteger& a, const BigInteger& b, BigInteger& quotient,
                       BigInteger& remainder);
    // The truncated quotient alone; returns whether the division was exact. Cheaper than
    // divide(): an inexact division nearly always shows in the lowest limb of quotient x
    // divisor, so the remainder is worked out only when that limb agrees.
    static bool divide_truncated(const BigInteger& a, const BigInteger& b, BigInteger& quotient);
    BigInteger& operator+=(const BigInteger& b);
    BigInteger& operator-=(const BigInteger& b);
    BigInteger& operator*=(const BigInteger& b);

    // Multiplies by 2^bits, and divides by it rounding toward minus infinity.
    BigInteger operator<<(std::uint64_t bits) const;
    BigInteger operator>>(std::uint64_t bits) const;
    // Multiplies by 10^n, and divides by it truncating toward zero, for n >= 0.
    BigInteger times_pow10(std::uint64_t n) const;
    BigInteger divide_pow10(std::uint64_t n) const;

    friend bool operator==(const BigInteger& a, const BigInteger& b) {
        return mpz_cmp(a.value_.get_mpz_t(), b.value_.get_mpz_t()) == 0;
    }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
        int c = mpz_cmp(a.value_.get_mpz_t(), b.value_.get_mpz_t());
        return c < 0 ? std::strong_ordering::less
                     : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

    // The order of |a| and |b|: -1, 0 or 1.
    static int compare_abs(const BigInteger& a, const BigInteger& b) {
        int c = mpz_cmpabs(a.value_.get_mpz_t(), b.value_.get_mpz_t());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    bool divisible_by(const BigInteger& divisor) const;
    // Number of bits of the magnitude (0 for zero).
    std::size_t bit_length() const;
    // Number of decimal digits of the magnitude (0 for zero). The bound is that number or
    // one more and costs nothing; the exact count may have to make a power of ten.
    std::size_t decimal_digits() const;
    std::size_t decimal_digits_bound() const;
    // log10 of the magnitude, to about 15 significant digits; minus infinity for zero.
    double log10_abs() const;
    // How many decimal zeros the number ends in, counting at most `cap` (zero has `cap`).
    // Finds them from the binary trailing zeros and one remainder, without dividing by ten
    // over and over.
    int trailing_decimal_zeros(int cap) const;

    // Decimal digits, with '-' before a negative number.
    std::string to_string() const;
    // The nearest double, ties to even; an infinity past the largest double.
    double to_double() const;
    bool fits_int64() const;
    bool fits_uint64() const;
    std::int64_t to_int64() const;    // only when fits_int64()
    std::uint64_t to_uint64() const;  // only when fits_uint64()
    std::size_t hash() const;

    const mpz_class& mpz() const { return value_; }

private:
    friend struct BigIntegerAccess;  // big_integer.cpp writes results in place

    void assign_int64(std::int64_t value);
    void assign_uint64(std::uint64_t value);

    mpz_class value_;
};

}  // namespace engine

template <>
struct std::hash<engine::BigInteger> {
    std::size_t operator()(const engine::BigInteger& value) const { return value.hash(); }
};
