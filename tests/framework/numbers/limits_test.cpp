// Decimals whose count passes their digits by far, as a 45-byte record can make them, and
// powers of a thousand at the edge of the 32-bit range: what can be answered is answered
// without making 10^count, what would be huge fails at once with OverflowError, and no
// count ever wraps.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/numeric/culture.h"
#include "engine/numeric/detail/gmp_memory.h"
#include "engine/data/named_values.h"
#include "number_test_helpers.h"
#include "framework/numbers/large_number.h"

namespace {

using engine::BigInteger;
using numbers_test::rep;
using numbers_test::show;
using Patterns::BigDecimal;
using Patterns::LargeNumber;

// The start of this message is followed by an estimated digit count, so the tests match its fixed
// beginning and this ending instead of the whole text.
const std::string kGrowthMessageEnd = " digits, over the limit of 1000000 digits more than its operands.";
const std::string kStepsMessage = "The power of a thousand would pass the range of a 32-bit integer.";

// The record gives mantissa and count directly, so a count of two billion costs no long text.
BigDecimal from_record(const std::string& json) {
    engine::NamedValues record = engine::NamedValues::from_json(json);
    return BigDecimal(&record);
}

// (1, 2000000000), read from its 45 bytes.
BigDecimal tiny() { return from_record(R"({"BigIntValue":"1","DecimalCount":2000000000})"); }

// Only Error is caught; another exception type leaves the helper and fails the test. When nothing
// is thrown, the placeholder text differs from the expected message, so the comparison fails with
// a readable reason.
template <typename Error>
std::string error_of(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(HugeDecimalCounts, AnswersThatTheMagnitudesDecideComeWithoutThePower) {
    const BigDecimal x = tiny();
    const BigDecimal minus = from_record(R"({"BigIntValue":"-7","DecimalCount":2000000000})");
    // A mantissa of 62 digits, 10^61 + 3, is too long for a 64-bit integer, yet at two billion
    // places the value is still far below one.
    const BigDecimal wide = rep("1" + std::string(60, '0') + "3", 2000000000);
    (void)BigInteger::pow10(0);  // the kept powers are made on first use
    const std::int64_t held = engine::detail::gmp_bytes_held();

    struct Case {
        const char* what;
        std::string got, expected;
    };
    // The answers are computed while this list is built; the loop below only compares strings.
    // (10, count + 1) and (1, count) have their leading digit at the same place, so a single
    // factor of ten aligns them. 7 % (3, count) asks for 7 x 10^2000000000 modulo 3, and as 10
    // leaves 1 the answer is 7 modulo 3, which is 1; for -7 the sign follows the dividend. The
    // minus zero is read with signbit because -0.0 equals 0.0.
    const std::vector<Case> cases = {
        {"x < 1", std::to_string(BigDecimal::Compare(x, BigDecimal::One())), "-1"},
        {"x > 0", std::to_string(BigDecimal::Compare(x, BigDecimal::Zero())), "1"},
        {"x = (10, count + 1)", std::to_string(BigDecimal::Compare(x, rep("10", 2000000001))), "0"},
        {"x > (2, count + 1)", std::to_string(BigDecimal::Compare(x, rep("2", 2000000001))), "1"},
        {"x < (1, count - 1)", std::to_string(BigDecimal::Compare(x, rep("1", 1999999999))), "-1"},
        {"-7 x > -(1, count - 1)", std::to_string(BigDecimal::Compare(minus, rep("-1", 1999999999))), "1"},
        {"wide > x", std::to_string(BigDecimal::Compare(wide, x)), "1"},
        {"x < 10^-40", std::to_string(x.CompareTo(rep("1", 40))), "-1"},
        {"whole part", x.GetWholePart().to_string(), "0"},
        {"whole part of wide", wide.GetWholePart().to_string(), "0"},
        {"decimals", show(x.GetDecimals()), "(1, 2000000000)"},
        {"decimals of -7", show(minus.GetDecimals()), "(-7, 2000000000)"},
        {"to int32", std::to_string(static_cast<std::int32_t>(x)), "0"},
        {"to uint64", std::to_string(static_cast<std::uint64_t>(wide)), "0"},
        {"to double", std::to_string(static_cast<double>(x)), "0.000000"},
        {"to double keeps the sign", std::signbit(static_cast<double>(minus)) ? "-0" : "+0", "-0"},
        {"to float", std::to_string(static_cast<float>(wide)), "0.000000"},
        {"to Decimal128", static_cast<engine::Decimal128>(minus).to_string(), "0"},
        {"x / 3 is cut off to zero", show(x / BigDecimal(3)), "(0, 100)"},
        {"-7 x / x", show(minus / x), "(-7, 0)"},
        {"x % 3 is x", show(x % BigDecimal(3)), "(1, 2000000000)"},
        {"3 % x", show(BigDecimal(3) % x), "(0, 2000000000)"},
        {"7 % (3, count)", show(BigDecimal(7) % rep("3", 2000000000)), "(1, 2000000000)"},
        {"-7 % (3, count)", show(BigDecimal(-7) % rep("3", 2000000000)), "(-1, 2000000000)"},
        {"x * 5", show(x * BigDecimal(5)), "(5, 2000000000)"},
        {"x + x", show(x + x), "(2, 2000000000)"},
        {"-7 x - x", show(minus - x), "(-8, 2000000000)"},
        {"x to the 1", show(BigDecimal::Pow(x, 1)), "(1, 2000000000)"},
        {"equal to itself", x == tiny() ? "true" : "false", "true"},
        {"not equal to (10, count + 1)", x == rep("10", 2000000001) ? "true" : "false", "false"},
        {"hash follows equality", x.GetHashCode() == tiny().GetHashCode() ? "same" : "differs", "same"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    // Nothing made for them stays: the powers of ten past the kept table are not kept (the
    // few bytes allowed are constants made on first use, such as the largest decimal).
    EXPECT_LT(engine::detail::gmp_bytes_held() - held, 4096);
}

TEST(HugeDecimalCounts, AnswersThatWouldBeHugeFailAtOnce) {
    engine::CultureScope culture("en-US");
    const BigDecimal x = tiny();
    // Each entry needs a mantissa far longer than its operands. x + 1 must write 1 as
    // 10^2000000000 to share the count of x, 3 / x is 3 x 10^2000000000, and 1000 to the 10^6 has
    // 3000001 digits. The LargeNumber would have to multiply x by a thousand until it reached one.
    const std::vector<std::pair<const char*, std::function<void()>>> growth = {
        {"x + 1", [&] { (void)(x + BigDecimal::One()); }},
        {"1 - x", [&] { (void)(BigDecimal::One() - x); }},
        {"++x", [&] { BigDecimal y = x; ++y; }},
        {"3 / x", [&] { (void)(BigDecimal(3) / x); }},
        {"1000 to the 10^6", [&] { (void)BigDecimal::Pow(BigDecimal(1000), 1000000); }},
        {"a LargeNumber of x",
         [&] {
             engine::NamedValues number;
             x.GetObjectData(&number);
             engine::NamedValues record;
             record.add("number", number);
             record.add("digits", 0);
             LargeNumber n(&record);
         }},
    };
    for (const auto& [what, operation] : growth) {
        std::string message = error_of<engine::OverflowError>(operation);
        EXPECT_TRUE(message.starts_with("The result would take a number of about ") &&
                    message.ends_with(kGrowthMessageEnd))
            << what << ": " << message;
    }
    EXPECT_EQ(error_of<engine::OverflowError>([&] { (void)x.ToString(); }),
              "The text would have 2000000002 characters, over the limit of 1000000 digits more than "
              "the mantissa has.");
    // Multiplying adds the counts: 4000000000 is past 2147483647, the largest 32-bit count, so it
    // must be refused and not wrapped. Squaring with Pow meets the same limit.
    EXPECT_EQ(error_of<engine::OverflowError>([&] { (void)(x * x); }),
              "The product has more decimal places than a decimal can count.");
    EXPECT_EQ(error_of<engine::OverflowError>([&] { (void)BigDecimal::Pow(x, 2); }),
              "The power has more decimal places than a decimal can count.");
}

TEST(HugeDecimalCounts, TheLimitIsAMillionDigitsBeyondTheOperands) {
    engine::CultureScope culture("en-US");
    // 1 scaled by 10^1000000 is allowed, by one more is not.
    EXPECT_EQ((rep("1", 1000000) + BigDecimal::One()).BigIntValue().decimal_digits(), 1000001u);
    EXPECT_THROW(rep("1", 1000001) + BigDecimal::One(), engine::OverflowError);
    // A minus sign, "0." and a million places make 1000003 characters.
    EXPECT_EQ(rep("-1", 1000000).ToString().size(), 1000003u);
    EXPECT_THROW(rep("1", 1000001).ToString(), engine::OverflowError);
    // A long operand carries its own allowance: two million digits at two million places
    // plus one scales the one by 10^2000000, no longer than the other operand.
    const BigInteger long_mantissa = BigInteger::pow10(2000000) + 7;
    BigDecimal sum = BigDecimal::FromParts(long_mantissa, 2000000) + BigDecimal::One();
    EXPECT_EQ(sum.BigIntValue(), long_mantissa + BigInteger::pow10(2000000));
    // The operands differ only in the last of two million places, by 7, so their leading digits
    // cannot decide it.
    EXPECT_EQ(BigDecimal::Compare(BigDecimal::FromParts(long_mantissa, 2000000), BigDecimal::One()), 1);
}

TEST(LargeNumberSteps, ACountPastThe32BitRangeRaisesInsteadOfWrapping) {
    const LargeNumber top(1, INT_MAX), bottom(1, INT_MIN);
    // Each case ends one power outside the range: 1000 x 1000^INT_MAX would be 1 at INT_MAX + 1,
    // 0.5 at INT_MIN would be 500 at INT_MIN - 1, and 999 + 1 reaches 1000 only after the
    // addition.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"(1000, INT_MAX)", [] { LargeNumber n(1000, INT_MAX); }},
        {"(0.5, INT_MIN)", [] { LargeNumber n(0.5, INT_MIN); }},
        {"1 x 1000^INT_MAX times 1K", [&] { (void)(top * LargeNumber("1K")); }},
        {"1 x 1000^INT_MIN over 1K", [&] { (void)(bottom / LargeNumber("1K")); }},
        {"999 x 1000^INT_MAX plus 1 x 1000^INT_MAX",
         [&] { (void)(LargeNumber(999, INT_MAX) + top); }},
        {"a record of 1000 x 1000^INT_MAX",
         [] {
             engine::NamedValues number;
             BigDecimal(1000).GetObjectData(&number);
             engine::NamedValues record;
             record.add("number", number);
             record.add("digits", INT_MAX);
             LargeNumber n(&record);
         }},
    };
    for (const auto& [what, operation] : cases)
        EXPECT_EQ(error_of<engine::OverflowError>(operation), kStepsMessage) << what;
    // Aligning powers 2^32 - 1 apart would take more places than a count holds.
    EXPECT_EQ(error_of<engine::OverflowError>([&] { (void)(top - bottom); }),
              "The power has more decimal places than a decimal can count.");

    // At the edge, and back into range from past it.
    EXPECT_EQ(LargeNumber(500, INT_MAX).Digits(), INT_MAX);
    // Neither 500 nor 5 needs a step, so the ends of the range are themselves usable powers.
    EXPECT_EQ(LargeNumber(5, INT_MIN).Digits(), INT_MIN);
    // The power passes through 2^31, one above INT_MAX, before the step for 0.5 brings it back, so
    // the range has to be checked on the normalised power.
    LargeNumber back = top / LargeNumber(2, -1);  // 0.5 x 1000^(2^31) is 500 x 1000^INT_MAX
    EXPECT_EQ(back.Digits(), INT_MAX);
    EXPECT_EQ(show(back.Number()), "(5000, 1)");
}

TEST(LargeNumberSteps, TheRecordConstructorNormalisesLikeTheOthers) {
    engine::CultureScope culture("en-US");
    struct Case {
        const char* mantissa;
        int decimals, digits;
        const char* number;
        int normalised_digits;
        const char* printed;
    };
    // -1500000 takes two divisions, so its power rises from 1 to 3. Zero is left alone with its
    // count and power, since no number of steps would bring it to one.
    const std::vector<Case> cases = {
        {"5000", 0, 0, "(5, 0)", 1, "5.00K"},
        {"5", 1, 1, "(5000, 1)", 0, "500"},
        {"-1500000", 0, 1, "(-15, 1)", 3, "-1.50B"},
        {"0", 3, 7, "(0, 3)", 7, "0.00c"},
        {"42", 0, 2, "(42, 0)", 2, "42.00M"},
    };
    for (const Case& c : cases) {
        engine::NamedValues number;
        rep(c.mantissa, c.decimals).GetObjectData(&number);
        engine::NamedValues record;
        record.add("number", number);
        record.add("digits", c.digits);
        LargeNumber n(&record);
        EXPECT_EQ(show(n.Number()), c.number) << c.mantissa;
        EXPECT_EQ(n.Digits(), c.normalised_digits) << c.mantissa;
        EXPECT_EQ(n.ToString(), c.printed) << c.mantissa;
    }
    engine::NamedValues number;
    BigDecimal(5000).GetObjectData(&number);
    engine::NamedValues record;
    record.add("number", number);
    record.add("digits", 0);
    EXPECT_TRUE(LargeNumber(&record) == LargeNumber("5K"));
}

TEST(LargeNumberSteps, FarBelowOnePrintsAsZeroWithoutThePower) {
    engine::CultureScope culture("en-US");
    // 5 at power -1 is 0.005, an exact half at two places, and rounds away from zero to 0.01.
    EXPECT_EQ(LargeNumber(5, -1).ToString(), "0.01");
    EXPECT_EQ(LargeNumber(-5, -108).ToString(), "0.00");
    EXPECT_EQ(LargeNumber(7, -109).ToString(), "0.00");
    // This is -7 x 10^-6442450944; it prints as zero, and the minus sign is dropped with the
    // digits.
    EXPECT_EQ(LargeNumber(-7, INT_MIN).ToString(), "0.00");
    LargeNumber zero = LargeNumber(1, INT_MAX) - LargeNumber(1, INT_MAX);
    EXPECT_EQ(zero.Digits(), INT_MAX);
    // The zero keeps a power far past the suffix table, yet prints neither suffix nor exponent; at
    // power 7, inside the table, a zero prints as 0.00c.
    EXPECT_EQ(zero.ToString(), "0.00");
}

}  // namespace
