// BigInteger: truncating division, flooring shifts, powers of ten, parsing, the nearest
// double, decimal digits and trailing zeros, the size limit, the 64-bit range and hashing.

#include "engine/numeric/big_integer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/errors.h"
#include "engine/numeric/detail/gmp_memory.h"

namespace engine {
namespace {

// Exact for exponents far past 64 bits, which lets the tests name values at and around powers of
// two.
BigInteger two_to(unsigned long n) {
    return BigInteger(1) << n;
}

TEST(BigIntegerDivision, TruncatesAndTheRemainderTakesTheDividendsSign) {
    struct Case {
        BigInteger a, b, quotient, remainder;
    };
    const BigInteger ten15 = BigInteger::pow10(15);
    // -7 / 2 tells the two roundings apart: truncation gives -3 with remainder -1, where flooring
    // would give -4 with remainder 1. The last two rows repeat the sign rule with numbers wider
    // than 64 bits.
    const std::vector<Case> cases = {
        {7, 2, 3, 1},
        {-7, 2, -3, -1},
        {7, -2, -3, 1},
        {-7, -2, 3, -1},
        {6, -3, -2, 0},
        {0, -5, 0, 0},
        {1, 2, 0, 1},
        {-1, 2, 0, -1},
        {-(BigInteger::pow10(30) + 7), ten15, -BigInteger::pow10(15), -7},
        {BigInteger::pow10(30) + 7, -ten15, -BigInteger::pow10(15), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.to_string() + " / " + c.b.to_string());
        EXPECT_EQ(c.a / c.b, c.quotient);
        EXPECT_EQ(c.a % c.b, c.remainder);
        BigInteger q, r;
        BigInteger::divide(c.a, c.b, q, r);
        EXPECT_EQ(q, c.quotient);
        EXPECT_EQ(r, c.remainder);
        // Ties the two results together: the quotient times the divisor plus the remainder must
        // rebuild the dividend, for instance -3 * 2 + -1 = -7.
        EXPECT_EQ(q * c.b + r, c.a);
    }
}

TEST(BigIntegerDivision, AZeroDivisorRaises) {
    const BigInteger zero;
    BigInteger q, r;
    EXPECT_THROW(BigInteger(5) / zero, DivisionByZeroError);
    EXPECT_THROW(BigInteger(5) % zero, DivisionByZeroError);
    EXPECT_THROW(BigInteger::divide(5, zero, q, r), DivisionByZeroError);
    // A zero dividend is no exception: asking whether 0 is divisible by 0 raises and does not
    // answer true.
    EXPECT_THROW(BigInteger(0).divisible_by(zero), DivisionByZeroError);
}

TEST(BigIntegerArithmetic, ShiftsMultiplyAndFloor) {
    EXPECT_EQ(BigInteger(7) >> 1, 3);
    // -3.5 floors to -4, whereas -7 / 2 truncates to -3, so for negative values a shift cannot
    // stand in for a division by a power of two.
    EXPECT_EQ(BigInteger(-7) >> 1, -4);
    // Flooring never brings a negative value up to 0: it stops at -1, while a positive value below
    // ends at 0.
    EXPECT_EQ(BigInteger(-1) >> 100, -1);
    EXPECT_EQ(BigInteger(1) >> 100, 0);
    EXPECT_EQ(BigInteger(-3) << 100, -3 * two_to(100));
    EXPECT_EQ((BigInteger(-3) << 100) >> 100, -3);
}

TEST(BigIntegerArithmetic, PowersSignsAndCompoundAssignment) {
    // -(2^63) is the smallest int64, one further from zero than the largest.
    EXPECT_EQ(BigInteger::pow(-2, 63), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(BigInteger::pow(0, 0), 1);
    EXPECT_EQ(BigInteger::pow(10, 40), BigInteger::pow10(40));
    EXPECT_EQ(BigInteger::pow10(0), 1);

    EXPECT_EQ(BigInteger(-5).sign(), -1);
    EXPECT_EQ(BigInteger(0).sign(), 0);
    EXPECT_EQ(two_to(200).sign(), 1);
    EXPECT_EQ((-two_to(200)).abs(), two_to(200));
    EXPECT_EQ(-BigInteger(0), 0);

    BigInteger x = 10;
    x += 5;
    x *= -3;
    x -= two_to(70);
    // Worked step by step: (10 + 5) * -3 = -45, then 2^70 is taken away, which carries the value
    // past 64 bits in place.
    EXPECT_EQ(x, -45 - two_to(70));

    EXPECT_TRUE(two_to(100).divisible_by(two_to(99)));
    EXPECT_FALSE(two_to(100).divisible_by(3));
    EXPECT_TRUE(BigInteger(-12).divisible_by(-4));
}

TEST(BigIntegerPowersOfTen, AreExactAndOnlyTheSmallOnesAreKept) {
    // The exponents run from powers that come out of the kept table to 5000, which is made afresh,
    // so both ways are compared with pow.
    for (int n : {0, 1, 3, 63, 64, 1023, 1024, 1025, 5000}) {
        EXPECT_EQ(BigInteger::pow10(n), BigInteger::pow(10, static_cast<unsigned long>(n))) << n;
    }
    // Compared with text too, so the check doesn't rest on pow and pow10 agreeing with each other.
    EXPECT_EQ(BigInteger::pow10(5000).to_string(), "1" + std::string(5000, '0'));
    EXPECT_THROW(BigInteger::pow10(-1), ArgumentError);

    // Powers past the kept table are the caller's alone: once they are dropped, GMP holds
    // what it held before, however many were made.
    (void)BigInteger::pow10(0);  // the table itself is made on first use
    // Measured after the table exists, or its own memory would count as growth in the comparison
    // below.
    const std::int64_t before = detail::gmp_bytes_held();
    // 134 different exponents, so keeping even some of these powers would show as bytes still held
    // at the end.
    for (int n = 2000; n < 2400; n += 3) {
        (void)BigInteger::pow10(n);
        (void)BigInteger(7).times_pow10(static_cast<std::uint64_t>(n) * 10);
        (void)BigInteger::pow10(n * 10).divide_pow10(static_cast<std::uint64_t>(n));
    }
    EXPECT_EQ(detail::gmp_bytes_held(), before);
}

TEST(BigIntegerPowersOfTen, ScaleUpAndDownTruncatingTowardZero) {
    struct Case {
        BigInteger value;
        std::uint64_t n;
    };
    // The digit count sets the cases at the end of the list: dividing by 10^3380 leaves a single
    // digit, while 10^3381 and anything larger leave 0.
    const BigInteger big = BigInteger::pow(7, 4000) + 12345;  // 3381 digits
    const std::vector<Case> cases = {
        {0, 5},      {0, 5000},    {1, 0},       {-1, 1},       {123456, 3},  {-123456, 3},
        {123456, 6}, {123456, 7},  {-999, 1023}, {big, 1023},   {-big, 1024}, {big, 3000},
        {big, 3380}, {-big, 3381}, {big, 3382},  {big, 100000},
    };
    for (const Case& c : cases) {
        // Names the value by its bit length, since thousands of digits would swamp the message.
        SCOPED_TRACE(std::to_string(c.value.bit_length()) + "-bit value, n " + std::to_string(c.n));
        const BigInteger power = BigInteger::pow(10, static_cast<unsigned long>(c.n));
        // Plain multiplication and division by the full power serve as the reference. -123456 over
        // 10^3 must give -123, not -124, because the division truncates.
        EXPECT_EQ(c.value.times_pow10(c.n), c.value * power);
        EXPECT_EQ(c.value.divide_pow10(c.n), c.value / power);
    }
}

TEST(BigIntegerDigits, CountsDecimalDigitsExactlyAndBoundsThemCheaply) {
    struct Case {
        BigInteger value;
        std::size_t digits;
    };
    // Zero counts as having no digits, although it prints as "0". The pairs around powers of ten
    // are where an estimate from the bit length would be off by one: 10^1023 - 1 has 1023 digits
    // and 10^1023 has 1024.
    const std::vector<Case> cases = {
        {0, 0},
        {1, 1},
        {-9, 1},
        {10, 2},
        {99, 2},
        {100, 3},
        {-999, 3},
        {std::numeric_limits<std::uint64_t>::max(), 20},
        {BigInteger::pow10(1023) - 1, 1023},
        {BigInteger::pow10(1023), 1024},
        {-(BigInteger::pow10(5000) - 1), 5000},
        {BigInteger::pow10(5000), 5001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value.bit_length()) + "-bit value");
        EXPECT_EQ(c.value.decimal_digits(), c.digits);
        // The bound may be one too high but never too low, so it can be used to reserve room for
        // the digits.
        EXPECT_GE(c.value.decimal_digits_bound(), c.digits);
        EXPECT_LE(c.value.decimal_digits_bound(), c.digits + 1);
    }
    EXPECT_EQ(BigInteger(0).log10_abs(), -std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(BigInteger(1).log10_abs(), 0.0);
    EXPECT_DOUBLE_EQ(BigInteger(-1000).log10_abs(), 3.0);
    // 10^400 is past the largest double, so the logarithm cannot come from converting the whole
    // value first.
    EXPECT_NEAR(BigInteger::pow10(400).log10_abs(), 400.0, 1e-10);
    EXPECT_NEAR(BigInteger::pow(2, 100000).log10_abs(), 100000 * std::log10(2.0), 1e-8);
}

TEST(BigIntegerArithmetic, PowerModuloIsTheRemainderOfThePower) {
    struct Case {
        BigInteger base;
        unsigned long exponent;
        BigInteger modulus;
    };
    const std::vector<Case> cases = {
        {10, 5, 7},       {10, 0, 7}, {10, 3, 1},
        {10, 300, -9973}, {0, 4, 5},  {10, 2000, BigInteger::pow(3, 200)},
    };
    for (const Case& c : cases) {
        // The sign of the modulus does not matter: -9973 gives the same remainder as 9973. A
        // modulus of 1 gives 0, and an exponent of 0 gives 1 for modulus 7.
        BigInteger expected = BigInteger::pow(c.base, c.exponent) % c.modulus.abs();
        EXPECT_EQ(BigInteger::pow_mod(c.base, c.exponent, c.modulus), expected)
            << c.base.to_string() << "^" << c.exponent << " mod " << c.modulus.to_string();
    }
    // A power far too large to make still has its remainder.
    EXPECT_EQ(BigInteger::pow_mod(10, std::uint64_t{1} << 60, 1000), 0);
    // 10 leaves 1 when divided by 3, and so does every power of it. Modulo 1000 the answer is 0,
    // since 1000 divides 10^n once n is 3 or more.
    EXPECT_EQ(BigInteger::pow_mod(10, std::uint64_t{1} << 60, 3), 1);
    EXPECT_THROW(BigInteger::pow_mod(10, 2, 0), DivisionByZeroError);
}

TEST(BigIntegerLimits, AResultPastWhatGmpCanHoldIsRefusedBeforeItStarts) {
    const std::string message =
        "The result would have more than " + std::to_string(BigInteger::kMaxBits) +
        " bits, the most a big integer can hold.";
    const BigInteger three(3);
    const std::vector<std::pair<const char*, std::function<BigInteger()>>> cases = {
        {"shift by 2^40 bits", [&] { return three << (std::uint64_t{1} << 40); }},
        {"3 to the 2^40", [&] { return BigInteger::pow(three, std::uint64_t{1} << 40); }},
        {"times 10^(2^40)", [&] { return three.times_pow10(std::uint64_t{1} << 40); }},
    };
    for (const auto& [what, operation] : cases) {
        // Only OverflowError is caught, so an operation that started and ran out of memory would
        // let std::bad_alloc escape and fail the test.
        try {
            operation();
            ADD_FAILURE() << what << " was not refused";
        } catch (const OverflowError& e) {
            EXPECT_EQ(e.what(), message) << what;
        }
    }
    // The size of the result decides, not that of the exponent: powers of 1 and -1 stay one bit
    // long. The exponent below is odd, so the sign stays negative.
    EXPECT_EQ(BigInteger::pow(1, std::uint64_t{1} << 40), 1) << "a power that does not grow is no trouble";
    EXPECT_EQ(BigInteger::pow(-1, (std::uint64_t{1} << 40) + 1), -1);
}

TEST(BigIntegerOrder, ComparesBySignedValue) {
    const std::vector<BigInteger> ascending = {-two_to(100),
                                               std::numeric_limits<std::int64_t>::min(),
                                               -1,
                                               0,
                                               1,
                                               std::numeric_limits<std::uint64_t>::max(),
                                               two_to(100)};
    // All 49 ordered pairs are compared. The list ascends strictly, so the order of the indices is
    // the expected order of the values, and equality may hold only on the diagonal.
    for (std::size_t i = 0; i < ascending.size(); ++i)
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            EXPECT_EQ(ascending[i] <=> ascending[j], i <=> j) << i << " vs " << j;
            EXPECT_EQ(ascending[i] == ascending[j], i == j);
        }
}

TEST(BigIntegerText, ParsesPlainDigitsWithAnOptionalMinus) {
    // A minus before zero and leading zeros are accepted and leave no trace in the value. The last
    // two texts are 2^64 and -(2^100), past what a 64-bit conversion could read.
    const std::vector<std::pair<const char*, BigInteger>> valid = {
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"-42", -42},
        {"18446744073709551616", two_to(64)},
        {"-1267650600228229401496703205376", -two_to(100)},
    };
    for (const auto& [text, value] : valid)
        EXPECT_EQ(BigInteger::parse(text), value) << text;

    for (std::string text : {"", "-", "+5", " 5", "5 ", "1.5", "1e3", "--5", "5-", "0x10", "12a",
                             "1,000", "\xd9\xa3" /* ARABIC-INDIC DIGIT THREE */})
        EXPECT_THROW(BigInteger::parse(text), FormatError) << '"' << text << '"';
    // The length of 3 keeps the NUL inside the text, so a parser that stopped there would wrongly
    // read 1. The literal is split because "\02" would be a single octal escape.
    EXPECT_THROW(BigInteger::parse(std::string("1\0"
                                               "2",
                                               3)),
                 FormatError);
}

TEST(BigIntegerText, PrintsDigitsAndRoundTrips) {
    EXPECT_EQ(BigInteger(0).to_string(), "0");
    EXPECT_EQ(BigInteger(std::numeric_limits<std::int64_t>::min()).to_string(),
              "-9223372036854775808");
    EXPECT_EQ(BigInteger(std::numeric_limits<std::uint64_t>::max()).to_string(),
              "18446744073709551615");
    // A negative value of 239 digits, so the sign and the digits must both survive the trip.
    const BigInteger huge = -(BigInteger::pow(3, 500) + 1);
    EXPECT_EQ(BigInteger::parse(huge.to_string()), huge);
}

TEST(BigIntegerToDouble, RoundsToNearestTiesToEven) {
    struct Case {
        const char* what;
        BigInteger value;
        double expected;
    };
    // Doubles from 2^53 up are 2 apart, and from 2^54 up 4 apart, so these are the first places
    // where an integer can fall between two of them.
    const double p53 = std::ldexp(1.0, 53), p54 = std::ldexp(1.0, 54);
    const double max = std::numeric_limits<double>::max();  // (2^53 - 1) * 2^971
    const double inf = std::numeric_limits<double>::infinity();
    // The largest double as an exact integer. The next step up would be 2^971 more, so 2^970 more
    // is the halfway point, where rounding to even goes to infinity; one less still rounds down.
    const BigInteger max_big = (two_to(53) - 1) << 971;
    // A tie goes to the neighbour with an even significand: 2^53 + 1 goes down to 2^53, but 2^53 +
    // 3 goes up to 2^53 + 4. The 2^100 rows need the lowest bits too: a single 1 at the very
    // bottom turns a tie into a rounding up.
    const std::vector<Case> cases = {
        {"zero", 0, 0.0},
        {"2^53 - 1", two_to(53) - 1, p53 - 1},
        {"2^53", two_to(53), p53},
        {"2^53 + 1, a tie, to even", two_to(53) + 1, p53},
        {"2^53 + 2", two_to(53) + 2, p53 + 2},
        {"2^53 + 3, a tie, to even", two_to(53) + 3, p53 + 4},
        {"2^54 + 1, below half", two_to(54) + 1, p54},
        {"2^54 + 2, a tie, to even", two_to(54) + 2, p54},
        {"2^54 + 3, above half", two_to(54) + 3, p54 + 4},
        {"2^54 + 6, a tie, to even", two_to(54) + 6, p54 + 8},
        {"-(2^54 + 6)", -(two_to(54) + 6), -(p54 + 8)},
        {"2^100 + 2^47, a tie, to even", two_to(100) + two_to(47), std::ldexp(1.0, 100)},
        {"2^100 + 2^47 + 1, just above half", two_to(100) + two_to(47) + 1,
         std::ldexp(1.0, 100) + std::ldexp(1.0, 48)},
        {"2^100 + 3 * 2^47, a tie, to even", two_to(100) + 3 * two_to(47),
         std::ldexp(1.0, 100) + std::ldexp(1.0, 49)},
        {"the largest double", max_big, max},
        {"below the halfway point past it", max_big + two_to(970) - 1, max},
        {"the halfway point past it", max_big + two_to(970), inf},
        {"2^1024", two_to(1024), inf},
        {"-10^400", -BigInteger::pow10(400), -inf},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.to_double(), c.expected) << c.what;
}

TEST(BigIntegerTrailingZeros, CountsDecimalZerosUpToTheCap) {
    struct Case {
        BigInteger value;
        int cap;
        int expected;
    };
    // Zero has no last nonzero digit to stop at, so it returns the cap. Otherwise the count is the
    // smaller of the numbers of factors 2 and 5: 128000 = 2^10 * 5^3 has three zeros, and 2^300000
    // has none.
    const std::vector<Case> cases = {
        {0, 5, 5},
        {0, 0, 0},
        {7, 28, 0},
        {1000, 28, 3},
        {1000, 2, 2},
        {-1000, 28, 3},
        {128000, 28, 3},                                           // 2^10 * 5^3
        {BigInteger::pow10(50) << 5, 100, 50},                     // more twos than fives
        {BigInteger::pow10(50) * BigInteger::pow(5, 7), 100, 50},  // more fives than twos
        {BigInteger::pow10(40) * 7, 39, 39},
        {BigInteger::pow10(40) * 7, 40, 40},
        {two_to(64), 100, 0},
        {BigInteger::pow(5, 30), 100, 0},
        {BigInteger::pow10(5000) * 3, INT_MAX, 5000},
        {two_to(300000), INT_MAX, 0},  // many binary zeros, no decimal one
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.trailing_decimal_zeros(c.cap), c.expected)
            << c.value.bit_length() << "-bit value, cap " << c.cap;
}

TEST(BigIntegerBits, BitLengthOfTheMagnitude) {
    // Zero has no bits, and the sign is not counted. 255 fills 8 bits, 256 needs a ninth, and
    // 2^100 takes 101.
    EXPECT_EQ(BigInteger(0).bit_length(), 0u);
    EXPECT_EQ(BigInteger(1).bit_length(), 1u);
    EXPECT_EQ(BigInteger(-1).bit_length(), 1u);
    EXPECT_EQ(BigInteger(255).bit_length(), 8u);
    EXPECT_EQ(BigInteger(256).bit_length(), 9u);
    EXPECT_EQ((-two_to(100)).bit_length(), 101u);
}

TEST(BigIntegerRange, FitsAndConvertsAtThe64BitEdges) {
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t umax = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        BigInteger value;
        bool fits_int64, fits_uint64;
    };
    // Each limit is paired with the value one past it. Values between the int64 and uint64 maxima
    // fit only the unsigned type, negative ones at best the signed type.
    const std::vector<Case> cases = {
        {min, true, false},  {BigInteger(min) - 1, false, false},
        {max, true, true},   {BigInteger(max) + 1, false, true},
        {umax, false, true}, {BigInteger(umax) + 1, false, false},
        {-1, true, false},   {0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.to_string());
        EXPECT_EQ(c.value.fits_int64(), c.fits_int64);
        EXPECT_EQ(c.value.fits_uint64(), c.fits_uint64);
        // Converted only where the value fits; what to_int64 does beyond its range is not tested
        // here.
        if (c.fits_int64) {
            EXPECT_EQ(BigInteger(c.value.to_int64()), c.value);
        }
        if (c.fits_uint64) {
            EXPECT_EQ(BigInteger(c.value.to_uint64()), c.value);
        }
    }
}

// Checked against text, never against another conversion, so a conversion that loses the
// high half (GMP's long is 32 bits on wasm32) fails here on whatever target runs it.
TEST(BigIntegerRange, SixtyFourBitExtremesConvertBothWaysExactly) {
    // -4294967296 and 4294967296 have a low half of zero, so losing the high half would turn them
    // into 0. The values just past 2^31 would change sign if cut to 32 bits.
    const struct {
        std::int64_t value;
        const char* text;
    } signed_cases[] = {
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {std::numeric_limits<std::int64_t>::min() + 1, "-9223372036854775807"},
        {-4294967296, "-4294967296"},
        {-2147483649, "-2147483649"},
        {2147483648, "2147483648"},
        {4294967296, "4294967296"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
    };
    for (const auto& c : signed_cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BigInteger(c.value).to_string(), c.text);
        EXPECT_EQ(BigInteger::parse(c.text).to_int64(), c.value);
    }
    // 4294967295 fills the low half alone and 4294967296 is the first value that needs the high
    // half. The last two lie past the int64 maximum, so a detour through a signed type would show.
    const struct {
        std::uint64_t value;
        const char* text;
    } unsigned_cases[] = {
        {4294967295u, "4294967295"},
        {4294967296u, "4294967296"},
        {9223372036854775808u, "9223372036854775808"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
    };
    for (const auto& c : unsigned_cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BigInteger(c.value).to_string(), c.text);
        EXPECT_EQ(BigInteger::parse(c.text).to_uint64(), c.value);
    }
}

TEST(BigIntegerHash, EqualValuesHashAlike) {
    const BigInteger made = BigInteger::pow(7, 90) - 1;
    // The same value reached by another route, so the hash may depend on the value only and not on
    // how it was computed or stored.
    const BigInteger parsed = BigInteger::parse(made.to_string());
    EXPECT_EQ(made.hash(), parsed.hash());
    EXPECT_EQ(std::hash<BigInteger>{}(made), parsed.hash());
    // Zero left by a subtraction must hash like a zero made directly.
    EXPECT_EQ(BigInteger(0).hash(), (BigInteger(5) - 5).hash());
    // The sign takes part in the hash. This holds for these two values; unequal values in general
    // may still share a hash.
    EXPECT_NE(BigInteger(5).hash(), BigInteger(-5).hash());

    std::unordered_set<BigInteger> set = {made, 1, -1, two_to(64)};
    // A lookup needs the hash and equality to agree, so finding the parsed copy tests both at
    // once.
    EXPECT_TRUE(set.contains(parsed));
    EXPECT_TRUE(set.contains(BigInteger::parse("18446744073709551616")));
    EXPECT_FALSE(set.contains(two_to(65)));
}

}  // namespace
}  // namespace engine
