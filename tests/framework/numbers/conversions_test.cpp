// The bridges between the exact decimal and the machine numbers: doubles in with their exact
// binary value, the 128-bit decimal both ways, and integers out with range checks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "number_test_helpers.h"

namespace {

using engine::BigInteger;
using engine::Decimal128;
using numbers_test::rep;
using Patterns::BigDecimal;

// A finite double is a whole number times a power of two, so its decimal expansion ends. Once
// reduced to an odd number over 2^k it needs exactly k places: 0.5 needs one and 0.1 needs 55.
TEST(DecimalConversions, ADoubleEntersWithItsExactBinaryValue) {
    EXPECT_REP(BigDecimal(0.1), "1000000000000000055511151231257827021181583404541015625", 55);
    EXPECT_REP(BigDecimal(0.5), "5", 1);
    EXPECT_REP(BigDecimal(3.0), "3", 0);
    EXPECT_REP(BigDecimal(-2.5), "-25", 1);
    EXPECT_REP(BigDecimal(-0.0), "0", 0);
    // When the cut leaves nothing, the count stays at 100: the result is (0, 100), not the (0, 0)
    // that a double zero gives.
    EXPECT_REP(BigDecimal(1e-120), "0", 100);
    EXPECT_REP(BigDecimal(0x1p60), "1152921504606846976", 0);
    EXPECT_REP(BigDecimal(1.5f), "15", 1);
    // The smallest subnormal needs 1074 places: cut off after 100.
    EXPECT_REP(BigDecimal(std::numeric_limits<double>::denorm_min()), "0", 100);
    // The largest finite double is (2^53 - 1) * 2^971, built here in integers so that no rounding
    // enters the expected value.
    EXPECT_EQ(BigDecimal(std::numeric_limits<double>::max()).BigIntValue(),
              (BigInteger((std::uint64_t{1} << 53) - 1) << 971));
}

TEST(DecimalConversions, NotANumberAndInfinityAreRefused) {
    try {
        BigDecimal value(std::nan(""));
        FAIL();
    } catch (const engine::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Argument is not a number");
        EXPECT_EQ(e.param_name(), "value");
    }
    try {
        BigDecimal value(-std::numeric_limits<double>::infinity());
        FAIL();
    } catch (const engine::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Argument is infinity");
        EXPECT_EQ(e.param_name(), "value");
    }
}

TEST(DecimalConversions, IntegersEnterExactly) {
    // This maximum doesn't fit a signed 64-bit integer, so a constructor that passed through one
    // would turn it into -1.
    EXPECT_REP(BigDecimal(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615", 0);
    EXPECT_REP(BigDecimal(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808", 0);
    EXPECT_REP(BigDecimal(std::int8_t{-7}), "-7", 0);
    EXPECT_REP(BigDecimal(BigInteger::pow10(40)), "1" + std::string(40, '0'), 0);
}

// The fourth word holds the flags: the scale starts at bit 16 and the sign is the top bit, so 2u
// << 16 means two places.
TEST(DecimalConversions, ADecimalEntersWithItsMantissaAndScale) {
    EXPECT_REP(BigDecimal(Decimal128(150, 0, 0, 2u << 16)), "150", 2);
    // A negative zero with scale 2 enters as plain (0, 0), losing both its sign and its scale,
    // whereas 1.50 above keeps its two places.
    EXPECT_REP(BigDecimal(Decimal128(0, 0, 0, (2u << 16) | Decimal128::kSignMask)), "0", 0);
    EXPECT_REP(BigDecimal(Decimal128::max_value()), "79228162514264337593543950335", 0);
    EXPECT_REP(BigDecimal(Decimal128(5, 0, 0, (3u << 16) | Decimal128::kSignMask)), "-5", 3);
    // Three kinds of bad flags: a scale of 29, one above the limit of 28, a stray low bit, and a
    // stray bit just below the sign.
    for (std::uint32_t bad : {29u << 16, 1u, 0x40000000u}) {
        try {
            BigDecimal value(Decimal128(1, 0, 0, bad));
            FAIL() << "flags " << bad;
        } catch (const engine::ArgumentError& e) {
            EXPECT_STREQ(e.what(), "invalid Decimal");
            EXPECT_EQ(e.param_name(), "value");
        }
    }
}

// The fraction is dropped toward zero before the range check, so 1.5 gives 1 and -1.5 gives -1. A
// whole part outside the target throws instead of wrapping.
TEST(DecimalConversions, IntegerTargetsTakeTheWholePartWithARangeCheck) {
    EXPECT_EQ(static_cast<std::int32_t>(rep("15", 1)), 1);
    EXPECT_EQ(static_cast<std::int32_t>(rep("-15", 1)), -1);
    EXPECT_EQ(static_cast<std::int32_t>(rep("5", 0)), 5);
    EXPECT_EQ(static_cast<std::uint8_t>(rep("255", 0)), 255);
    EXPECT_THROW((void)static_cast<std::uint8_t>(rep("300", 0)), engine::OverflowError);
    EXPECT_THROW((void)static_cast<std::uint32_t>(rep("-1", 0)), engine::OverflowError);
    EXPECT_EQ(static_cast<std::int64_t>(BigDecimal(std::numeric_limits<std::int64_t>::min())),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(static_cast<std::uint64_t>(BigDecimal(std::numeric_limits<std::uint64_t>::max())),
              std::numeric_limits<std::uint64_t>::max());
    // The exact power of ten, however many places: 1 held as (10^30, 30) is 1, and a small
    // value with 400 places is 0, not an overflow.
    EXPECT_EQ(static_cast<std::int32_t>(rep("1" + std::string(30, '0'), 30)), 1);
    EXPECT_EQ(static_cast<std::int32_t>(rep("7", 400)), 0);
    // There are 51 nines and ten of them are decimals, so 41 remain. Rounding instead of cutting
    // would give -10^41.
    EXPECT_EQ(static_cast<BigInteger>(rep("-9" + std::string(50, '9'), 10)),
              BigInteger::parse("-9" + std::string(40, '9')));
}

TEST(DecimalConversions, DoublesComeBackNearestOrScaledIntoRange) {
    EXPECT_EQ(static_cast<double>(rep("1", 1)), 0.1);
    EXPECT_EQ(static_cast<double>(rep("15", 1)), 1.5);
    double tiny = static_cast<double>(rep("1", 400));
    EXPECT_EQ(tiny, 0.0);
    // 0.0 and -0.0 compare equal, so only signbit can show that a vanishing value keeps the sign
    // of its source.
    EXPECT_FALSE(std::signbit(tiny));
    double negative_tiny = static_cast<double>(rep("-1", 400));
    EXPECT_EQ(negative_tiny, 0.0);
    EXPECT_TRUE(std::signbit(negative_tiny));
    // Too large a value becomes infinity here, unlike the integer targets, which throw.
    EXPECT_EQ(static_cast<double>(rep("1" + std::string(400, '0'), 0)),
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(static_cast<double>(rep("-1" + std::string(400, '0'), 0)),
              -std::numeric_limits<double>::infinity());
    // A value whose mantissa is too large for a double but whose value is not.
    double scaled = static_cast<double>(rep("12345" + std::string(400, '0'), 400));
    // A tolerance is used because scaling the value into range may round along the way.
    EXPECT_NEAR(scaled, 12345.0, 1e-9);
    EXPECT_EQ(static_cast<float>(rep("15", 1)), 1.5f);
    EXPECT_EQ(static_cast<double>(BigDecimal(1e300)), 1e300);
}

// The result has at most 28 places and a mantissa below 2^96. Surplus places are cut without an
// error, but a whole part that doesn't fit is an overflow.
TEST(DecimalConversions, DecimalsComeBackExactOrCutAtScaleTwentyEight) {
    auto words = [](const Decimal128& d) { return d.words(); };
    Decimal128 one_and_a_half = static_cast<Decimal128>(rep("150", 2));
    // The last zero of 1.50 is not kept on the way out, although the decimal count was 2.
    EXPECT_EQ(one_and_a_half.to_string(), "1.5");
    EXPECT_EQ(static_cast<Decimal128>(rep("123456789", 30)).to_string(),
              "0." + std::string(21, '0') + "1234567");  // the last two digits cut off
    EXPECT_EQ(static_cast<Decimal128>(rep("123456789", 30)).scale(), 28);
    // Comparing the raw words checks mantissa, scale and sign together, where equality by value
    // could miss a different scale.
    EXPECT_EQ(words(static_cast<Decimal128>(rep("1" + std::string(28, '0'), 0))),
              words(Decimal128::from_big_integer(BigInteger::pow10(28), 0)));
    try {
        (void)static_cast<Decimal128>(rep("1" + std::string(30, '0'), 0));
        FAIL();
    } catch (const engine::OverflowError& e) {
        EXPECT_STREQ(e.what(), "Value was either too large or too small for a Decimal.");
    }
    // 10^-40 lies below the smallest step of 10^-28, so it becomes zero and doesn't throw.
    EXPECT_TRUE(static_cast<Decimal128>(rep("1", 40)).is_zero());
    EXPECT_EQ(static_cast<Decimal128>(rep("-25", 1)).to_string(), "-2.5");
    EXPECT_EQ(static_cast<Decimal128>(BigDecimal(Decimal128::max_value())).to_string(),
              "79228162514264337593543950335");
}

}  // namespace
