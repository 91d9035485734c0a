// Decimal128: the word layout, construction limits, text, equality across scales, and
// division: exact where a scale holds the quotient, rounded half to even where none does.

#include "engine/numeric/decimal128.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"

namespace engine {
namespace {

// Checks a decimal number held as a 96-bit mantissa, a sign and a scale from 0 to 28 that counts
// the decimal places, from its four 32-bit words up to division. The helper here builds values
// from mantissa digits and a scale, so "150" at scale 2 is 1.50. Equality ignores the scale, so
// tests that care about it compare the words, the representation or the printed text, which shows
// each place. Division is checked by table, with overflow and zero divisors apart from it.
Decimal128 dec(std::string_view mantissa, int scale = 0) {
    return Decimal128::from_big_integer(BigInteger::parse(mantissa), scale);
}

// It has 29 digits, so a 28-digit mantissa always fits but a 29-digit one may not.
const char* const kMax = "79228162514264337593543950335";  // 2^96 - 1

TEST(Decimal128Layout, WordsHoldMantissaScaleAndSign) {
    // Each mantissa word gets its own number, so swapped words would show: the order is low word
    // first, 1, 2, 3. In the fourth word 0x80050000, the top bit is the sign and the 5 from bit 16
    // up is the scale.
    const BigInteger mantissa = (BigInteger(3) << 64) + (BigInteger(2) << 32) + 1;
    const Decimal128 d = Decimal128::from_big_integer(-mantissa, 5);
    EXPECT_EQ(d.words(), (std::array<std::uint32_t, 4>{1, 2, 3, 0x80050000u}));
    EXPECT_EQ(d.scale(), 5);
    EXPECT_TRUE(d.is_negative());
    // Both accessors leave the scale out: they give the integer before it is divided by 10^5.
    EXPECT_EQ(d.magnitude(), mantissa);
    EXPECT_EQ(d.signed_mantissa(), -mantissa);

    const Decimal128 raw(7, 0, 0, (28u << 16) | Decimal128::kSignMask);
    EXPECT_EQ(raw.to_string(), "-0.0000000000000000000000000007");
}

TEST(Decimal128Layout, IntegersConvertExactlyAtScaleZero) {
    // The magnitude 2^63 has no positive counterpart in a signed 64-bit integer, so plain negation
    // would overflow. It sets the top bit of the middle word, and the second 0x80000000 is the
    // sign.
    const Decimal128 min(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(min.words(), (std::array<std::uint32_t, 4>{0, 0x80000000u, 0, 0x80000000u}));
    EXPECT_EQ(Decimal128(std::numeric_limits<std::uint64_t>::max()).to_string(),
              "18446744073709551615");
    EXPECT_EQ(Decimal128(std::int32_t{-150}).to_string(), "-150");
    EXPECT_EQ(Decimal128(std::int64_t{0}).words(), Decimal128().words());
}

TEST(Decimal128Layout, FromBigIntegerChecksMantissaAndScale) {
    // 2^96 is the first magnitude that needs a 97th bit. The sign is stored apart, so the limit is
    // the same on both sides of zero, unlike in two's complement.
    const BigInteger limit = BigInteger(1) << 96;
    EXPECT_TRUE(
        Decimal128::from_big_integer(limit - 1).same_representation(Decimal128::max_value()));
    EXPECT_EQ(Decimal128::from_big_integer(1 - limit, 28).to_string(),
              "-7.9228162514264337593543950335");
    EXPECT_THROW(Decimal128::from_big_integer(limit), OverflowError);
    EXPECT_THROW(Decimal128::from_big_integer(-limit), OverflowError);
    // The nearest values outside the range 0 to 28.
    for (int scale : {-1, 29}) {
        try {
            Decimal128::from_big_integer(1, scale);
            ADD_FAILURE() << "scale " << scale << " was accepted";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.param_name(), "scale");
        }
    }
}

TEST(Decimal128Layout, MaxValueIsTheLargestMantissaAtScaleZero) {
    const Decimal128 max = Decimal128::max_value();
    EXPECT_EQ(max.words(), (std::array<std::uint32_t, 4>{~0u, ~0u, ~0u, 0}));
    EXPECT_EQ(max.to_string(), kMax);
}

TEST(Decimal128Value, ZeroAtAnyScaleWithEitherSign) {
    // Only the mantissa decides whether a value is zero: here the fourth word holds a scale of 28,
    // then a sign with a scale of 3.
    for (const Decimal128& zero : {Decimal128(), Decimal128(0, 0, 0, 28u << 16),
                                   Decimal128(0, 0, 0, Decimal128::kSignMask | (3u << 16))}) {
        EXPECT_TRUE(zero.is_zero());
        EXPECT_EQ(zero, Decimal128());
    }
    // A bit in the high word alone, 2^64, and the smallest positive value, 10^-28, must both count
    // as nonzero.
    EXPECT_FALSE(Decimal128(0, 0, 1, 0).is_zero());
    EXPECT_FALSE(dec("1", 28).is_zero());
}

TEST(Decimal128Value, PrintsEveryScaleDigit) {
    // When the mantissa has no more digits than the scale, zeros are filled in on the left: -5 at
    // scale 3 prints as -0.005. Trailing zeros stay, and a zero with the sign bit set prints
    // without a minus.
    const std::vector<std::pair<Decimal128, const char*>> cases = {
        {dec("150", 2), "1.50"},
        {dec("-5", 3), "-0.005"},
        {dec("0", 2), "0.00"},
        {dec("1", 28), "0.0000000000000000000000000001"},
        {dec(kMax, 28), "7.9228162514264337593543950335"},
        {dec("-123456", 6), "-0.123456"},
        {Decimal128(0, 0, 0, Decimal128::kSignMask), "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(value.to_string(), text);
}

TEST(Decimal128Value, EqualityIsByValueAndRepresentationIsSeparate) {
    EXPECT_EQ(dec("15", 1), dec("150", 2));
    // 15 times 10^26 at scale 27 is again 1.5, so values whose scales lie 26 places apart must
    // still compare equal.
    EXPECT_EQ(dec("-15", 1), dec("-1500000000000000000000000000", 27));
    EXPECT_EQ(dec(kMax), Decimal128::max_value());
    EXPECT_NE(dec("15", 1), dec("151", 2));
    EXPECT_NE(dec("15", 1), dec("-15", 1));
    EXPECT_FALSE(dec("15", 1).same_representation(dec("150", 2)));
    EXPECT_TRUE(dec("15", 1).same_representation(dec("15", 1)));
    EXPECT_EQ(Decimal128(std::int32_t{3}), dec("3000", 3));
}

struct DivisionCase {
    Decimal128 dividend, divisor;
    const char* quotient;  // its text shows the scale too
};

TEST(Decimal128Division, ExactAtTheSmallestScaleOrRoundedHalfToEven) {
    // Among the rounded rows, 10^20 / 3 has 20 whole digits and keeps 9 places, for 29 digits in
    // all. The row with 7.92... over 0.99... stops at 27 places, because 28 would need a mantissa
    // ending in 343, just above the maximum ending in 335. Maximum / 2 ends in 167.5 and goes to
    // the even 168.
    const std::vector<DivisionCase> cases = {
        // Exact: the fewest places that hold the quotient.
        {dec("150"), dec("100"), "1.5"},
        {dec("1"), dec("8"), "0.125"},
        {dec("-1"), dec("8"), "-0.125"},
        {dec("1"), dec("-8"), "-0.125"},
        {dec("-1"), dec("-8"), "0.125"},
        {dec("7"), dec("-2"), "-3.5"},
        {dec("100", 2), dec("25", 2), "4"},
        {dec("75", 1), dec("25", 1), "3"},
        {dec("1"), dec("1048576"), "0.00000095367431640625"},
        {dec(kMax, 28), dec("1"), "7.9228162514264337593543950335"},
        {dec("-" + std::string(kMax)), dec("3"), "-26409387504754779197847983445"},
        {dec("1"), dec("1", 28), "10000000000000000000000000000"},
        {dec(kMax), dec(kMax, 28), "10000000000000000000000000000"},
        {dec("0", 5), dec("7"), "0"},
        // Rounded at scale 28.
        {dec("1"), dec("3"), "0.3333333333333333333333333333"},
        {dec("2"), dec("3"), "0.6666666666666666666666666667"},
        {dec("1", 1), dec("3", 1), "0.3333333333333333333333333333"},
        {dec("1"), dec("7"), "0.1428571428571428571428571429"},
        {dec("1"), dec("1073741824"), "0.0000000009313225746154785156"},  // 2^-30 needs 30
        // Ties at scale 28 go to the even neighbour.
        {dec("1", 28), dec("2"), "0.0000000000000000000000000000"},
        {dec("3", 28), dec("2"), "0.0000000000000000000000000002"},
        {dec("5", 28), dec("2"), "0.0000000000000000000000000002"},
        {dec("-3", 28), dec("2"), "-0.0000000000000000000000000002"},
        // Rounded at the largest scale whose mantissa fits in 96 bits.
        {dec("100000000000000000000"), dec("3"), "33333333333333333333.333333333"},
        {dec("200000000000000000000"), dec("3"), "66666666666666666666.666666667"},
        {dec("1000000000000000000000"), dec("3"), "333333333333333333333.33333333"},
        {dec(kMax, 28), dec("9999999999999999999999999999", 28), "7.922816251426433759354395034"},
        // Exact at scale 1 but too large there: rounded at scale 0, a tie to even.
        {Decimal128::max_value(), dec("2"), "39614081257132168796771975168"},
        // Too small for scale 28.
        {dec("1", 28), dec("10000000000000000000000000000"), "0.0000000000000000000000000000"},
        {dec("1"), Decimal128::max_value(), "0.0000000000000000000000000000"},
    };
    for (const DivisionCase& c : cases) {
        SCOPED_TRACE(c.dividend.to_string() + " / " + c.divisor.to_string());
        // Text is compared because 4 and 4.00 are equal as values, and the scale of the quotient
        // is part of what is promised.
        EXPECT_EQ((c.dividend / c.divisor).to_string(), c.quotient);
    }
}

TEST(Decimal128Division, MaxValueOverOneIsItself) {
    EXPECT_TRUE((Decimal128::max_value() / dec("1")).same_representation(Decimal128::max_value()));
    // A negative divisor may change the sign bit and nothing else.
    EXPECT_TRUE((Decimal128::max_value() / dec("-1"))
                    .same_representation(Decimal128(~0u, ~0u, ~0u, Decimal128::kSignMask)));
}

TEST(Decimal128Division, OverflowsWhenNotEvenScaleZeroFits) {
    // 10 / 10^-28 is 10^29, above the maximum of about 7.9 * 10^28, whereas 1 / 10^-28 still fits
    // in the table above. In the third row a divisor just under 1 lifts the largest magnitude by
    // about 8, which is already too much.
    const std::vector<std::pair<Decimal128, Decimal128>> cases = {
        {Decimal128::max_value(), dec("5", 1)},
        {Decimal128::max_value(), dec("-5", 1)},
        {dec("-" + std::string(kMax)), dec("9999999999999999999999999999", 28)},
        {dec("10"), dec("1", 28)},
        {dec("10000000000000000000000000000"), dec("1", 28)},
    };
    for (const auto& [dividend, divisor] : cases) {
        SCOPED_TRACE(dividend.to_string() + " / " + divisor.to_string());
        try {
            (void)(dividend / divisor);
            ADD_FAILURE() << "no overflow";
        } catch (const OverflowError& e) {
            EXPECT_STREQ(e.what(), "Value was either too large or too small for a Decimal.");
        }
    }
}

TEST(Decimal128Division, AZeroDivisorRaisesAtAnyScaleOrSign) {
    // The divisor must be judged by its mantissa: the second and third zeros have a fourth word
    // that is not zero.
    for (const Decimal128& zero :
         {Decimal128(), Decimal128(0, 0, 0, 3u << 16), Decimal128(0, 0, 0, Decimal128::kSignMask)})
        EXPECT_THROW(dec("1") / zero, DivisionByZeroError);
}

}  // namespace
}  // namespace engine
