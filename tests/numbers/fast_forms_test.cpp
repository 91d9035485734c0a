// The division and the power are computed in fast forms. Here are the slow forms, step by
// step as the rules state them, to show over thousands of random operands that both give
// the same mantissa and the same decimal count.

#include <gtest/gtest.h>

#include <random>

#include "number_test_helpers.h"

namespace {

using engine::BigInteger;
using numbers_test::show;
using Patterns::BigDecimal;

// The value is mantissa / 10^decimals. The slow division works on this pair so that it does not
// lean on the BigDecimal division it is checking.
struct Parts {
    BigInteger mantissa;
    int decimals;
};

Parts parts(const BigDecimal& v) { return {v.BigIntValue(), v.DecimalCount()}; }

// Removes trailing zeros only while there are decimals to give up: (1500, 2) becomes (15, 0), but
// (1500, 0) stays. Zero is divisible by ten, so it ends with no decimals.
Parts trim(Parts p) {
    const BigInteger ten(10);
    while (p.decimals > 0 && p.mantissa.divisible_by(ten)) {
        p.mantissa = p.mantissa / ten;
        --p.decimals;
    }
    return p;
}

Parts times_ten(Parts p) {
    if (p.decimals > 0) return {p.mantissa, p.decimals - 1};
    return {p.mantissa * BigInteger(10), 0};
}

// Both operands are multiplied by ten until they are whole, which leaves the quotient unchanged.
// Then the dividend grows until the division is exact: 1.5 / 0.4 becomes 15 / 4, then 1500 / 4,
// giving (375, 2). The divisor must not be zero.
BigDecimal slow_divide(const BigDecimal& x, const BigDecimal& y) {
    Parts a = trim(parts(x)), b = trim(parts(y));
    while (a.decimals > 0 || b.decimals > 0) {
        a = times_ten(a);
        b = times_ten(b);
    }
    BigInteger n = a.mantissa, d = b.mantissa;
    int k = 0;
    // A quotient such as 1 / 3 never becomes exact, so the loop stops at 100 places and the
    // integer division below cuts off the rest.
    while (!n.divisible_by(d) && k < 100) {
        n = n * BigInteger(10);
        ++k;
    }
    return BigDecimal::FromParts(n / d, k);
}

BigDecimal slow_pow(BigDecimal base, long exponent) {
    if (exponent == 0) return BigDecimal::One();
    if (exponent < 0) {
        // The reciprocal is taken first, so its cut at 100 places is carried through the
        // multiplications. Dividing one by the finished power could give other digits.
        base = slow_divide(BigDecimal::One(), base);
        exponent = -exponent;
    }
    BigDecimal result = base;
    for (long i = 1; i < exponent; ++i) result = result * base;
    return result;
}

// Mantissas of up to 60 digits, often ending in zeros, with up to 20 places.
BigDecimal random_operand(std::mt19937_64& rng, bool nonzero) {
    std::uniform_int_distribution<int> length(1, 60), digit(0, 9), places(0, 20), zeros(0, 6);
    std::string digits;
    int n = length(rng);
    for (int i = 0; i < n; ++i) digits += static_cast<char>('0' + digit(rng));
    // The count is drawn twice: the first draw decides whether zeros are added, the second how
    // many, which can still be none.
    digits.append(static_cast<std::size_t>(zeros(rng) > 3 ? zeros(rng) : 0), '0');
    BigInteger mantissa = BigInteger::parse(digits);
    if (nonzero && mantissa.is_zero()) mantissa = BigInteger(7);
    if (rng() % 2) mantissa = -mantissa;
    return BigDecimal::FromParts(mantissa, places(rng));
}

TEST(FastForms, DivisionMatchesTheStepByStepRule) {
    std::mt19937_64 rng(20261223);
    for (int i = 0; i < 4000; ++i) {
        BigDecimal x = random_operand(rng, false);
        BigDecimal y = random_operand(rng, true);
        // Every fifth divisor is a power of two up to 2^63. With at most 20 places in the
        // dividend, the quotient ends within 83, so the exact branch is tested as well as the cut.
        if (i % 5 == 0) y = BigDecimal::FromParts(BigInteger(1) << static_cast<unsigned>(i % 64), 0);
        BigDecimal fast = x / y, slow = slow_divide(x, y);
        ASSERT_EQ(show(fast), show(slow)) << show(x) << " / " << show(y);
    }
}

TEST(FastForms, PowerBySquaringMatchesRepeatedMultiplication) {
    std::mt19937_64 rng(7);
    // The range takes in negative exponents, zero and one. The base is kept nonzero because a
    // negative exponent divides by it.
    std::uniform_int_distribution<long> exponent(-6, 14);
    for (int i = 0; i < 2000; ++i) {
        BigDecimal base = random_operand(rng, true);
        // Small bases from 1 to 13 mix reciprocals that end, as for 8, with ones that do not, as
        // for 7.
        if (i % 3 == 0) base = BigDecimal::FromParts(BigInteger(static_cast<int>(rng() % 13) + 1), static_cast<int>(rng() % 4));
        long e = exponent(rng);
        BigDecimal fast = BigDecimal::Pow(base, BigInteger(e)), slow = slow_pow(base, e);
        ASSERT_EQ(show(fast), show(slow)) << show(base) << " ^ " << e;
    }
}

}  // namespace
