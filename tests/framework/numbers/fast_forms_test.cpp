// The division, remainder, comparison, power, conversions and the large number's
// normalisation are computed in fast forms. Here are the slow forms, step by step as the
// rules state them, to show over thousands of random operands that both give the same
// mantissa and the same decimal count (or the same bits).

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <random>

#include "engine/core/bit_cast.h"
#include "engine/numeric/culture.h"
#include "number_test_helpers.h"
#include "framework/numbers/large_number.h"

namespace {

using engine::BigInteger;
using numbers_test::show;
using Patterns::BigDecimal;
using Patterns::LargeNumber;

// A bare mantissa and count, standing for mantissa / 10^decimals, so that the slow rules can
// change either one without going through BigDecimal's arithmetic.
struct Parts {
    BigInteger mantissa;
    int decimals;
};

Parts parts(const BigDecimal& v) { return {v.BigIntValue(), v.DecimalCount()}; }

// Drops trailing zeros only while there are places to give up: (150, 2) becomes (15, 1), but (100,
// 0) stays. Zero is always divisible by ten, so it ends at (0, 0) through the check on decimals.
Parts trim(Parts p) {
    const BigInteger ten(10);
    while (p.decimals > 0 && p.mantissa.divisible_by(ten)) {
        p.mantissa = p.mantissa / ten;
        --p.decimals;
    }
    return p;
}

// Uses up a decimal place first and grows the mantissa only when none is left, so (15, 1) goes to
// (15, 0) and then to (150, 0).
Parts times_ten(Parts p) {
    if (p.decimals > 0) return {p.mantissa, p.decimals - 1};
    return {p.mantissa * BigInteger(10), 0};
}

// Multiplying both operands by ten leaves the quotient unchanged, so the first loop runs until
// both are whole. The divisor must not be zero. For 1.20 / 0.4 this gives 12 / 4, hence (3, 0).
BigDecimal slow_divide(const BigDecimal& x, const BigDecimal& y) {
    Parts a = trim(parts(x)), b = trim(parts(y));
    while (a.decimals > 0 || b.decimals > 0) {
        a = times_ten(a);
        b = times_ten(b);
    }
    BigInteger n = a.mantissa, d = b.mantissa;
    int k = 0;
    // Stopping at the first exact division gives the fewest places: for 1 / 4 the numerator goes
    // 1, 10, 100, so k is 2 and the mantissa 25. At k = 100 the final integer division cuts off
    // the rest.
    while (!n.divisible_by(d) && k < 100) {
        n = n * BigInteger(10);
        ++k;
    }
    return BigDecimal::FromParts(n / d, k);
}

// Unlike a quotient, a remainder grows with the scaling, so k counts the steps and becomes the
// result's decimal count. 7 % 2.5 takes one step: 70 % 25 = 20, held as (20, 1).
BigDecimal slow_remainder(const BigDecimal& x, const BigDecimal& y) {
    Parts a = trim(parts(x)), b = trim(parts(y));
    int k = 0;
    while (a.decimals > 0 || b.decimals > 0) {
        a = times_ten(a);
        b = times_ten(b);
        ++k;
    }
    return BigDecimal::FromParts(a.mantissa % b.mantissa, k);
}

// The sign of x - y at the larger count.
int slow_compare(const BigDecimal& x, const BigDecimal& y) {
    int k = std::max(x.DecimalCount(), y.DecimalCount());
    BigInteger a = x.BigIntValue() * BigInteger::pow10(k - x.DecimalCount());
    BigInteger b = y.BigIntValue() * BigInteger::pow10(k - y.DecimalCount());
    return (a - b).sign();
}

bool safe(const BigInteger& value, const BigInteger& limit) { return value.abs() <= limit; }

double slow_to_double(const BigDecimal& x) {
    // The largest finite double as an integer; anything beyond it is not converted directly.
    static const BigInteger max = BigInteger((std::uint64_t{1} << 53) - 1) << 971;
    const BigInteger den = BigInteger::pow10(x.DecimalCount());
    // Both sides must be finite as doubles, or the quotient could be infinity over infinity.
    // 10^308 still fits, so a count of up to 308 can take this path.
    if (safe(x.BigIntValue(), max) && safe(den, max)) return x.BigIntValue().to_double() / den.to_double();
    // The value times 10^308, cut to a whole number. If nothing is left, the result is a zero with
    // the sign of x.
    BigInteger s = x.BigIntValue() * BigInteger::pow10(308) / den;
    if (s.is_zero()) return x.Sign() < 0 ? -0.0 : 0.0;
    double r = 0.0;
    bool taken = false;
    // The 308 passes undo the factor 10^308. Until s fits, a pass takes a ten from s; from the
    // pass where it fits onward, including that one, the ten comes off r. If s never fits, the
    // value is infinite.
    for (int pass = 0; pass < 308; ++pass) {
        if (!taken) {
            if (safe(s, max)) {
                r = s.to_double();
                taken = true;
            } else {
                s = s / BigInteger(10);
            }
        }
        // Each of these divisions may round, so the order and number of the steps affect the last
        // bits, which the conversion test compares.
        r /= 10.0;
    }
    if (taken) return r;
    return x.Sign() < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

// The decimal's mantissa and scale, or "overflow".
std::string slow_to_decimal(const BigDecimal& x) {
    static const BigInteger max = (BigInteger(1) << 96) - BigInteger(1);
    auto text = [](const engine::Decimal128& d) {
        return d.signed_mantissa().to_string() + " " + std::to_string(d.scale());
    };
    const BigInteger den = BigInteger::pow10(x.DecimalCount());
    // The direct division needs the power of ten to fit 96 bits as well, which holds for counts up
    // to 28.
    if (safe(x.BigIntValue(), max) && safe(den, max))
        return text(engine::Decimal128::from_big_integer(x.BigIntValue()) / engine::Decimal128::from_big_integer(den));
    BigInteger s = x.BigIntValue() * BigInteger::pow10(28) / den;
    if (s.is_zero()) return text(engine::Decimal128());
    // Starts with 28 places and gives up one digit with each step down, so the first fit keeps the
    // largest possible scale. If even scale 0 is too large, the value overflows.
    for (int scale = 28; scale >= 0; --scale) {
        if (safe(s, max)) return text(engine::Decimal128::from_big_integer(s, scale));
        s = s / BigInteger(10);
    }
    return "overflow";
}

// Turns the exception into the same word the slow form returns, so both outcomes can be compared
// as text.
std::string fast_to_decimal(const BigDecimal& x) {
    try {
        engine::Decimal128 d = static_cast<engine::Decimal128>(x);
        return d.signed_mantissa().to_string() + " " + std::to_string(d.scale());
    } catch (const engine::OverflowError&) {
        return "overflow";
    }
}

// The loops of the normalisation, one division or multiplication by 1000 a step.
std::pair<BigDecimal, int> slow_normalize(BigDecimal number, int digits) {
    // Brings the magnitude to at least 1 and below 1000, counting the steps in digits: 12345
    // becomes 12.345 with digits one higher. Zero passes through unchanged, since no
    // multiplication would ever bring it to 1.
    const BigDecimal thousand(1000), minus_thousand(-1000);
    if (number.Sign() > 0) {
        while (number >= thousand) {
            number = number / thousand;
            ++digits;
        }
        // Multiplying keeps the places, so 0.5 becomes 500.0 and not 500. The fast form has to
        // reproduce that count as well.
        while (number < BigDecimal::One()) {
            number = number * thousand;
            --digits;
        }
    } else if (number.Sign() < 0) {
        while (number <= minus_thousand) {
            number = number / thousand;
            ++digits;
        }
        while (number > BigDecimal::MinusOne()) {
            number = number * thousand;
            --digits;
        }
    }
    return {number, digits};
}

// A negative exponent inverts the base once, at the start, so the base must not be zero then. The
// result begins as the base itself, which is why the loop makes one multiplication fewer than the
// exponent.
BigDecimal slow_pow(BigDecimal base, long exponent) {
    if (exponent == 0) return BigDecimal::One();
    if (exponent < 0) {
        base = slow_divide(BigDecimal::One(), base);
        exponent = -exponent;
    }
    BigDecimal result = base;
    for (long i = 1; i < exponent; ++i) result = result * base;
    return result;
}

// Mantissas of up to `max_length` digits, often ending in zeros, with up to `max_places`.
BigDecimal random_operand(std::mt19937_64& rng, bool nonzero, int max_length = 60, int max_places = 20) {
    std::uniform_int_distribution<int> length(1, max_length), digit(0, 9), places(0, max_places), zeros(0, 6);
    std::string digits;
    int n = length(rng);
    for (int i = 0; i < n; ++i) digits += static_cast<char>('0' + digit(rng));
    // Two separate draws: the first decides whether zeros are appended, the second how many, which
    // may again be none.
    digits.append(static_cast<std::size_t>(zeros(rng) > 3 ? zeros(rng) : 0), '0');
    BigInteger mantissa = BigInteger::parse(digits);
    // Callers that divide by the operand ask for a nonzero one; a zero drawn by chance is replaced
    // by 7.
    if (nonzero && mantissa.is_zero()) mantissa = BigInteger(7);
    if (rng() % 2) mantissa = -mantissa;
    return BigDecimal::FromParts(mantissa, places(rng));
}

TEST(FastForms, DivisionMatchesTheStepByStepRule) {
    // The fixed seed makes every run draw the same operands, so a failure can be repeated.
    std::mt19937_64 rng(20261223);
    for (int i = 0; i < 4000; ++i) {
        BigDecimal x = random_operand(rng, false);
        BigDecimal y = random_operand(rng, true);
        // Quotients by a power of two end: at most 63 places on top of the dividend's 20 stay
        // below 100. These cases exercise the exact result, where random divisors mostly reach the
        // cut.
        if (i % 5 == 0) y = BigDecimal::FromParts(BigInteger(1) << static_cast<unsigned>(i % 64), 0);
        BigDecimal fast = x / y, slow = slow_divide(x, y);
        ASSERT_EQ(show(fast), show(slow)) << show(x) << " / " << show(y);
    }
}

TEST(FastForms, PowerBySquaringMatchesRepeatedMultiplication) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<long> exponent(-6, 14);
    for (int i = 0; i < 2000; ++i) {
        // The base must be nonzero because exponents down to -6 are drawn.
        BigDecimal base = random_operand(rng, true);
        if (i % 3 == 0) base = BigDecimal::FromParts(BigInteger(static_cast<int>(rng() % 13) + 1), static_cast<int>(rng() % 4));
        long e = exponent(rng);
        BigDecimal fast = BigDecimal::Pow(base, BigInteger(e)), slow = slow_pow(base, e);
        ASSERT_EQ(show(fast), show(slow)) << show(base) << " ^ " << e;
    }
}

// Counts up to 3000 apart, so that magnitudes decide comparisons and divisions, and the
// remainder takes its power of ten modulo the divisor.
BigDecimal far_operand(std::mt19937_64& rng, bool nonzero) {
    BigDecimal v = random_operand(rng, nonzero);
    int places = static_cast<int>(rng() % 4 == 0 ? rng() % 3000 : rng() % 40);
    // Only the mantissa of the drawn operand is kept; its count is replaced by one that is below
    // 3000 in about a quarter of the draws and below 40 otherwise.
    return BigDecimal::FromParts(v.BigIntValue(), places);
}

TEST(FastForms, FarApartCountsCompareDivideAndRemainAsTheRulesDo) {
    std::mt19937_64 rng(31337);
    for (int i = 0; i < 1500; ++i) {
        BigDecimal x = far_operand(rng, false), y = far_operand(rng, true);
        if (i % 4 == 0) {  // the same magnitude written with more places, nudged or not
            int more = static_cast<int>(rng() % 50);
            // Adds -1, 0 or 1 in the last place, so y equals x or differs by a single unit. Such
            // pairs can't be told apart by magnitude alone.
            BigInteger m = x.BigIntValue() * BigInteger::pow10(more) + BigInteger(static_cast<int>(rng() % 3) - 1);
            // y is a divisor below, so a mantissa that came out as zero is replaced by 1.
            y = BigDecimal::FromParts(m.is_zero() ? BigInteger(1) : m, x.DecimalCount() + more);
        }
        SCOPED_TRACE(show(x) + " and " + show(y));
        ASSERT_EQ(BigDecimal::Compare(x, y), slow_compare(x, y));
        // Swapping the operands must flip the sign, which catches a shortcut that treats its two
        // sides differently.
        ASSERT_EQ(BigDecimal::Compare(y, x), -slow_compare(x, y));
        ASSERT_EQ(show(x / y), show(slow_divide(x, y)));
        ASSERT_EQ(show(x % y), show(slow_remainder(x, y)));
        // x may be zero, and then it can't serve as the divisor.
        if (!x.BigIntValue().is_zero()) {
            ASSERT_EQ(show(y % x), show(slow_remainder(y, x)));
        }
    }
}

TEST(FastForms, ConversionsScaleIntoRangeAsTheRulesDo) {
    std::mt19937_64 rng(2718);
    for (int i = 0; i < 1500; ++i) {
        // Mantissas up to 700 digits and counts up to 1200: direct, scaled, zero and infinite.
        BigDecimal x = random_operand(rng, false, i % 3 == 0 ? 700 : 40, 0);
        int places = static_cast<int>(rng() % 3 == 0 ? rng() % 1200 : rng() % 60);
        x = BigDecimal::FromParts(x.BigIntValue(), places);
        SCOPED_TRACE(show(x));
        // The bit patterns are compared because == would accept 0.0 for -0.0.
        ASSERT_EQ(engine::bit_cast<std::uint64_t>(static_cast<double>(x)), engine::bit_cast<std::uint64_t>(slow_to_double(x)));
        ASSERT_EQ(fast_to_decimal(x), slow_to_decimal(x));
        BigInteger whole = x.BigIntValue() / BigInteger::pow10(places);
        ASSERT_EQ(x.GetWholePart(), whole);
        // The decimals keep the full count of x, as the subtraction does, even when they are zero.
        ASSERT_EQ(show(x.GetDecimals()), show(x - BigDecimal(whole)));
    }
}

TEST(FastForms, NormalisationInOneStepMatchesTheLoops) {
    // The texts are written with a dot, so the culture must be set before any of them is parsed.
    engine::CultureScope culture("en-US");
    std::mt19937_64 rng(1618);
    std::vector<std::string> texts = {
        // A quotient cut off at 100 places, then exact at the next step: (1, 0), not 1.000...
        "1000000." + std::string(102, '0') + "1",
        "-1000000000." + std::string(101, '0') + "7",
        "999.999", "0.000000001", "-0.5", "1000", "12345678901234567890", "0." + std::string(400, '0') + "3",
    };
    for (int i = 0; i < 1500; ++i) {
        std::string text = rng() % 3 == 0 ? "-" : "";
        int whole = static_cast<int>(rng() % 5 == 0 ? rng() % 400 : rng() % 20);
        // A third of the texts get 95 to 154 places, on both sides of the limit of 100 where
        // division starts to cut.
        int places = static_cast<int>(rng() % 3 == 0 ? 95 + rng() % 60 : rng() % 12);
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + rng() % 10);
        if (whole == 0) text += "0";
        text += ".";
        // Mostly zeros, so that a cut quotient often ends in a long run of them and the next step
        // can drop it.
        for (int d = 0; d < places; ++d) text += static_cast<char>('0' + (rng() % 4 == 0 ? rng() % 10 : 0));
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const LargeNumber fast(text);
        const auto [number, digits] = slow_normalize(BigDecimal::Parse(text), 0);
        ASSERT_EQ(show(fast.Number()), show(number));
        ASSERT_EQ(fast.Digits(), digits);
    }
}

}  // namespace
