// The suffixed large number: normalisation, the notation both ways, arithmetic aligned on
// the larger power, comparison, and what lies past the table.

#include <gtest/gtest.h>

#include "engine/numeric/culture.h"
#include "number_test_helpers.h"
#include "framework/numbers/large_number.h"

namespace {

using engine::CultureScope;
using numbers_test::rep;
using Patterns::BigDecimal;
using Patterns::LargeNumber;

LargeNumber L(const char* text) { return LargeNumber(text); }

TEST(LargeNumber, ConstructionNormalisesBetweenOneAndAThousand) {
    CultureScope culture("en-US");
    LargeNumber a(1500, 0);
    EXPECT_REP(a.Number(), "15", 1);
    EXPECT_EQ(a.Digits(), 1);
    EXPECT_EQ(a.ToString(), "1.50K");
    // A magnitude below one is multiplied by a thousand and its power lowered, here from 1 to 0.
    // The product keeps the decimal count, so 500 is held as (5000, 1), whereas the division that
    // turned 1500 into (15, 1) dropped its trailing zeros.
    LargeNumber b(0.5, 1);
    EXPECT_REP(b.Number(), "5000", 1) << "0.5 times 1000 keeps its place";
    EXPECT_EQ(b.Digits(), 0);
    EXPECT_EQ(b.ToString(), "500");
    LargeNumber c(-2500000, 0);
    EXPECT_EQ(c.Digits(), 2);
    EXPECT_EQ(c.ToString(), "-2.50M");
    EXPECT_EQ(LargeNumber(42, 0).ToString(), "42");
    EXPECT_EQ(LargeNumber(7, 31).ToString(), "7.00aa");
    EXPECT_TRUE(LargeNumber().IsZero());
}

struct NotationCase {
    const char* text;
    int digits;
    const char* printed;
};

class LargeNumberNotation : public ::testing::TestWithParam<NotationCase> {};

TEST_P(LargeNumberNotation, ParsesTheSuffixCaseSensitively) {
    CultureScope culture("en-US");
    const NotationCase& c = GetParam();
    LargeNumber n = LargeNumber::Parse(c.text);
    EXPECT_EQ(n.Digits(), c.digits);
    EXPECT_EQ(n.ToString(), c.printed);
}

// A whole number at power 0 prints without decimals or suffix, so "0.0" comes out as "0". Rounding
// to two places happens only in print and does not step the power: 999.999K stays at power 1 and
// reads 1000.00K.
INSTANTIATE_TEST_SUITE_P(Table, LargeNumberNotation,
                         ::testing::Values(NotationCase{"1.5K", 1, "1.50K"},
                                           NotationCase{"2500", 1, "2.50K"},
                                           NotationCase{"3k", 15, "3.00k"},  // the letter row
                                           NotationCase{"999.999K", 1, "1000.00K"},
                                           NotationCase{"1.5 K", 1, "1.50K"},
                                           NotationCase{"12zzz", 82, "12.00zzz"},
                                           NotationCase{"-7.25T", 4, "-7.25T"},
                                           NotationCase{"0.0", 0, "0"}));

TEST(LargeNumber, UnknownSuffixesAndBadNumbersAreRefused) {
    CultureScope culture("en-US");
    // The comma case depends on the culture set above: under fr-FR the text "1,5K" reads as 1.5K.
    for (const char* bad : {"1Q", "1KK", "1Ka", "abc", "K", "1,5K", ""}) {
        EXPECT_THROW(LargeNumber{bad}, engine::FormatError) << '"' << bad << '"';
    }
}

TEST(LargeNumber, ArithmeticAlignsOnTheLargerPower) {
    CultureScope culture("en-US");
    LargeNumber zero = L("1.5M") - L("1.5M");
    EXPECT_TRUE(zero.IsZero());
    EXPECT_EQ(zero.Digits(), 2) << "a zero keeps its power";
    EXPECT_EQ((L("1K") - L("1M")).ToString(), "-999.00K");
    EXPECT_EQ((L("1M") - L("1K")).ToString(), "999.00K");
    // The smaller operand is rescaled to the larger power before adding: 1K is 0.001M, so the sum
    // is 1.001, held as (1001, 3) at power 2. The same alignment makes 1K - 1M equal to -0.999M,
    // which normalising turns into -999.00K.
    LargeNumber sum = L("1K") + L("1M");
    EXPECT_REP(sum.Number(), "1001", 3);
    EXPECT_EQ(sum.Digits(), 2);
    EXPECT_EQ((L("2K") * L("3M")).ToString(), "6.00B");
    EXPECT_EQ((L("3M") / L("2K")).ToString(), "1.50K");
    EXPECT_THROW(L("1K") / LargeNumber(), engine::DivisionByZeroError);
    LargeNumber seven = L("7") % L("2");
    EXPECT_EQ(seven.ToString(), "1");
    // The remainder 0.5 is below one, so it is normalised like a constructed value: times a
    // thousand it is (5000, 1), and the power drops to -1.
    LargeNumber half = L("1.5") % L("1");
    EXPECT_EQ(half.Digits(), -1);
    EXPECT_REP(half.Number(), "5000", 1);
    LargeNumber counter = L("999");
    EXPECT_EQ((++counter).ToString(), "1.00K");
    EXPECT_EQ(counter.Digits(), 1);
}

TEST(LargeNumber, ComparisonIsByValueAndEqualityByRepresentation) {
    CultureScope culture("en-US");
    // Both are at power 1, but equality compares mantissa and count, and (15, 1) is not (150, 2).
    // CompareTo goes by value, so a result of 0 does not imply ==.
    EXPECT_FALSE(L("1.5K") == L("1.50K"));
    EXPECT_EQ(L("1.5K").CompareTo(L("1.50K")), 0);
    EXPECT_EQ(L("0.0").CompareTo(LargeNumber::Zero()), 0);
    EXPECT_TRUE(LargeNumber::Zero() == LargeNumber::Zero());
    const LargeNumber ordered[] = {L("-1M"), L("-1K"), L("-5"), L("0"), L("0.001K"),
                                   L("5"),   L("1K"),  L("1M")};
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(ordered[i], ordered[i + 1]) << i;
        EXPECT_GT(ordered[i + 1], ordered[i]) << i;
    }
    // Both texts normalise to (25, 1) at power 1, so they are equal by representation and must
    // hash alike.
    EXPECT_EQ(std::hash<LargeNumber>{}(L("2.5K")), std::hash<LargeNumber>{}(L("2500")));
    EXPECT_TRUE(L("2.5K") == L("2500"));
}

// std::any matches the exact stored type, so an empty subclass is enough to show that a base type
// is not looked for.
struct Derived : LargeNumber {};

TEST(LargeNumber, OnlyTheExactTypeCountsAsALargeNumber) {
    EXPECT_TRUE(LargeNumber::IsLargeNumber(std::any(LargeNumber(5, 0))));
    EXPECT_FALSE(LargeNumber::IsLargeNumber(std::any(Derived())));
    EXPECT_FALSE(LargeNumber::IsLargeNumber(std::any(5)));
    EXPECT_FALSE(LargeNumber::IsLargeNumber(std::any()));
    EXPECT_TRUE(L("5").Equals(std::any(L("5"))));
    EXPECT_FALSE(L("5").Equals(std::any(5)));
}

TEST(LargeNumber, PrintsPastTheTableAndBelowOne) {
    CultureScope culture("en-US");
    // The exponent is three times the power plus the places moved to leave one digit before the
    // point: -25 at power 90 is -2.5 with 270 + 1. 999.999 at power 83 is 9.99999e251, whose
    // rounding to 10.00 forces 1.00e252.
    EXPECT_EQ(LargeNumber(1.5, 83).ToString(), "1.50e249");
    EXPECT_EQ(LargeNumber(-25, 90).ToString(), "-2.50e271");
    EXPECT_EQ(LargeNumber(999.999, 83).ToString(), "1.00e252") << "rounding carries into the power";
    EXPECT_EQ(LargeNumber(0.5, 0).ToString(), "0.50");
    EXPECT_EQ((L("1.5") % L("1")).ToString(), "0.50");
    EXPECT_EQ(LargeNumber(-0.25, 0).ToString(), "-0.25");
    CultureScope comma("de-DE");
    EXPECT_EQ(LargeNumber(1.5, 83).ToString(), "1,50e249");
    EXPECT_EQ(LargeNumber(2.25, 2).ToString(), "2,25M");
}

TEST(LargeNumber, TextWorksInACommaCulture) {
    CultureScope culture("fr-FR");
    LargeNumber n("1,5K");
    EXPECT_EQ(n.Digits(), 1);
    EXPECT_EQ(n.ToString(), "1,50K");
    EXPECT_EQ(LargeNumber("-2,125M").ToString(), "-2,13M") << "an exact half rounds away from zero";
}

TEST(LargeNumber, SerialisesItsNumberAndDigits) {
    CultureScope culture("en-US");
    LargeNumber n("12.75B");
    engine::NamedValues info;
    n.GetObjectData(&info);
    EXPECT_EQ(info.to_json(), R"({"number":{"BigIntValue":"1275","DecimalCount":2},"digits":3})");
    engine::NamedValues back = engine::NamedValues::from_json(info.to_json());
    // Equality is by representation, so the round trip has to bring back mantissa, count and power
    // unchanged, not merely an equal value.
    EXPECT_TRUE(LargeNumber(&back) == n);
    EXPECT_THROW(n.GetObjectData(nullptr), engine::ArgumentAbsentError);
}

}  // namespace
