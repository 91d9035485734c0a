// The exact decimal: its arithmetic rules and representations, comparison against equality,
// text in a dot and a comma culture, serialisation.

#include <gtest/gtest.h>

#include "engine/numeric/culture.h"
#include "number_test_helpers.h"

namespace {

using engine::BigInteger;
using engine::CultureScope;
using numbers_test::rep;
using numbers_test::show;
using Patterns::BigDecimal;

// Each expectation names the mantissa's digits and the decimal count, so 10 / 4 must be held as 25
// with one place, which is 2.5.
TEST(BigDecimal, DivisionIsExactWithTheFewestPlacesOrCutOffAfterAHundred) {
    CultureScope culture("en-US");
    EXPECT_REP(BigDecimal(1) / BigDecimal(3), std::string(100, '3'), 100);
    EXPECT_REP(BigDecimal(2) / BigDecimal(3), std::string(100, '6'), 100) << "cut off, not rounded";
    EXPECT_REP(BigDecimal(-2) / BigDecimal(3), "-" + std::string(100, '6'), 100);
    EXPECT_REP(BigDecimal(10) / BigDecimal(4), "25", 1);
    EXPECT_REP(BigDecimal(1) / BigDecimal(4), "25", 2);
    EXPECT_REP(BigDecimal(6) / BigDecimal(3), "2", 0);
    // The operands' own places don't carry over: 1.20 / 0.4 is exactly 3, so the count is 0
    // although the dividend has two places.
    EXPECT_REP(BigDecimal::Parse("1.20") / BigDecimal::Parse("0.4"), "3", 0);
    EXPECT_REP(BigDecimal(0) / BigDecimal(7), "0", 0);
    // A whole quotient keeps its zeros in the mantissa, giving (1000, 0); the count does not go
    // below zero to shorten it.
    EXPECT_REP(BigDecimal(1) / BigDecimal::Parse("0.001"), "1000", 0);
    EXPECT_THROW(BigDecimal(1) / BigDecimal::Parse("0.00"), engine::DivisionByZeroError);
}

// A sum or difference takes the larger count of its operands and a product adds the counts.
// Trailing zeros stay: 1.5 * 2.0 is 15 * 20 = 300 with 1 + 1 = 2 places.
TEST(BigDecimal, SumsProductsAndRemaindersKeepThePlacesTheyMake) {
    CultureScope culture("en-US");
    BigDecimal sum = BigDecimal::Parse("1.50") + BigDecimal::Parse("1.5");
    EXPECT_REP(sum, "300", 2);
    EXPECT_EQ(sum.ToString(), "3.00");
    EXPECT_REP(BigDecimal::Parse("1.5") * BigDecimal::Parse("2.0"), "300", 2);
    EXPECT_REP(BigDecimal::Parse("1.5") - BigDecimal::Parse("2"), "-5", 1);
    EXPECT_REP(BigDecimal::Parse("5.5") % BigDecimal(2), "15", 1);
    // Both sides are scaled to whole numbers first: 70 % 25 = 20 with one place. The result is
    // held as 2.0 and not shortened to 2.
    EXPECT_REP(BigDecimal(7) % BigDecimal::Parse("2.5"), "20", 1);
    EXPECT_REP(BigDecimal(-7) % BigDecimal(2), "-1", 0) << "the dividend's sign";
    EXPECT_REP(BigDecimal(7) % BigDecimal(-2), "1", 0);
    EXPECT_THROW(BigDecimal(7) % BigDecimal(0), engine::DivisionByZeroError);
    EXPECT_REP(-BigDecimal::Parse("1.50"), "-150", 2);
    EXPECT_REP(BigDecimal::Abs(BigDecimal::Parse("-0.5")), "5", 1);
    BigDecimal counter = BigDecimal::Parse("1.5");
    EXPECT_REP(++counter, "25", 1);
    // The postfix form returns the value from before the step, 2.5; the next line sees the lowered
    // 1.5.
    EXPECT_REP(counter--, "25", 1);
    EXPECT_REP(counter, "15", 1);
}

// The order matters for a negative exponent. One is divided by the base first, so the cut at 100
// places happens before any multiplication; raising first and dividing last could give other
// digits and another count.
TEST(BigDecimal, PowersMultiplyPlacesAndNegativeExponentsDivideFirst) {
    EXPECT_REP(BigDecimal::Pow(BigDecimal(2), 10), "1024", 0);
    EXPECT_REP(BigDecimal::Pow(BigDecimal(2), -2), "25", 2);
    // 0.5 cubed is 5 * 5 * 5 = 125, and its one place times the exponent gives three places,
    // 0.125.
    EXPECT_REP(BigDecimal::Pow(rep("5", 1), 3), "125", 3);
    EXPECT_REP(BigDecimal::Pow(BigDecimal(7), 0), "1", 0);
    // An exponent of zero gives 1 whatever the base, zero included.
    EXPECT_REP(BigDecimal::Pow(BigDecimal(0), 0), "1", 0);
    EXPECT_REP(BigDecimal::Pow(BigDecimal(3), -1), std::string(100, '3'), 100);
    try {
        BigDecimal::Pow(BigDecimal::Zero(), -1);
        FAIL() << "zero to a negative power must be refused";
    } catch (const engine::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "cannot raise zero to a negative power");
        EXPECT_EQ(e.param_name(), "baseValue");
    }
    EXPECT_THROW(BigDecimal::Pow(rep("0", 1), -1), engine::DivisionByZeroError)
        << "0.0 is not the zero representation; it fails in the division";
}

// Values that compare as equal can still differ under ==, so Compare returning 0 must not be taken
// to mean that == holds.
TEST(BigDecimal, EqualityIsByRepresentationAndComparisonByValue) {
    BigDecimal short_form = rep("15", 1), long_form = rep("150", 2);
    EXPECT_FALSE(short_form == long_form);
    EXPECT_TRUE(short_form != long_form);
    EXPECT_EQ(BigDecimal::Compare(short_form, long_form), 0);
    EXPECT_TRUE(short_form <= long_form && short_form >= long_form);
    EXPECT_FALSE(short_form < long_form);
    EXPECT_EQ(BigDecimal::Compare(rep("-15", 1), rep("1", 3)), -1);
    // Mantissas can't be compared as they stand: 2 against 1999 looks smaller, but at three places
    // it is 2000 against 1999.
    EXPECT_EQ(BigDecimal::Compare(rep("2", 0), rep("1999", 3)), 1);
    // Unequal hashes are pinned for this pair only; a hash may collide in general, so a new hash
    // function could fail here and still be valid.
    EXPECT_NE(short_form.GetHashCode(), long_form.GetHashCode());
    EXPECT_EQ(short_form.GetHashCode(), rep("15", 1).GetHashCode());

    // An empty argument sorts before a value, hence 1, while an argument of another type throws.
    EXPECT_EQ(short_form.CompareTo(std::any()), 1);
    EXPECT_EQ(short_form.CompareTo(std::any(long_form)), 0);
    try {
        short_form.CompareTo(std::any(42));
        FAIL();
    } catch (const engine::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Argument must be of type BigDecimal");
        EXPECT_EQ(e.param_name(), "obj");
    }
    // Equals answers false for an empty argument or a foreign type, where CompareTo throws for the
    // foreign one.
    EXPECT_FALSE(short_form.Equals(std::any()));
    EXPECT_FALSE(short_form.Equals(std::any(std::string("1.5"))));
    EXPECT_TRUE(short_form.Equals(std::any(rep("15", 1))));
}

// The whole part is cut toward zero, not floored, so -1.5 splits into -1 and -0.5 and the two
// parts add up to the value again.
TEST(BigDecimal, WholePartAndDecimalsKeepTheSign) {
    BigDecimal value = rep("-15", 1);
    EXPECT_EQ(value.GetWholePart(), BigInteger(-1));
    EXPECT_REP(value.GetDecimals(), "-5", 1);
    EXPECT_EQ(rep("123456", 3).GetWholePart(), BigInteger(123));
    EXPECT_EQ(rep("1", 40).GetWholePart(), BigInteger(0));
}

// One parse case: the text as read in the culture, then the mantissa and decimal count it must
// produce.
struct TextCase {
    const char* culture;
    const char* text;
    const char* mantissa;
    int decimals;
    const char* printed;  // ToString of the parsed value
};

class BigDecimalText : public ::testing::TestWithParam<TextCase> {};

TEST_P(BigDecimalText, ParsesAndPrintsInTheCurrentCulture) {
    const TextCase& c = GetParam();
    // The culture has to be in place before Parse, and must still be there for ToString, since
    // both take their separator from it.
    CultureScope culture(c.culture);
    BigDecimal value = BigDecimal::Parse(c.text);
    EXPECT_REP(value, c.mantissa, c.decimals);
    EXPECT_EQ(value.ToString(), c.printed);
    // Here == compares representations, so a ToString that dropped the last zero of 1.50 would
    // fail even though the value was kept.
    EXPECT_TRUE(BigDecimal::Parse(value.ToString()) == value) << "prints and parses back";
}

// Small values need zeros put back when printed: mantissa -5 with three places must become -0.005,
// with the sign ahead of the padding.
INSTANTIATE_TEST_SUITE_P(
    Cases, BigDecimalText,
    ::testing::Values(TextCase{"en-US", "-0.5", "-5", 1, "-0.5"}, TextCase{"en-US", ".5", "5", 1, "0.5"},
                      TextCase{"en-US", "5.", "5", 0, "5"}, TextCase{"en-US", "1.2.3", "123", 3, "0.123"},
                      TextCase{"en-US", "1.50", "150", 2, "1.50"},
                      TextCase{"en-US", "  +42  ", "42", 0, "42"},
                      TextCase{"en-US", "1.5 ", "15", 1, "1.5"},  // trailing space is no place
                      TextCase{"en-US", "0.005", "5", 3, "0.005"},
                      TextCase{"en-US", "-0.005", "-5", 3, "-0.005"},
                      TextCase{"en-US", "0.00", "0", 2, "0.00"}, TextCase{"en-US", "-12", "-12", 0, "-12"},
                      TextCase{"de-DE", "1,50", "150", 2, "1,50"}, TextCase{"de-DE", "-0,005", "-5", 3, "-0,005"},
                      TextCase{"fr-FR", "3,14159", "314159", 5, "3,14159"},
                      TextCase{"fr-FR", "0,5 ", "5", 1, "0,5"}));

TEST(BigDecimal, TextThatIsNotANumberIsRefused) {
    CultureScope culture("en-US");
    for (const char* bad : {"", " ", "abc", "1e5", "--1", "1-", "1 2", "+", "0x10", "1,5"}) {
        EXPECT_THROW(BigDecimal::Parse(bad), engine::FormatError) << '"' << bad << '"';
    }
    // This scope opens while the en-US one is still alive, so from here on the comma is the
    // separator.
    CultureScope comma("de-DE");
    EXPECT_THROW(BigDecimal::Parse("1.5"), engine::FormatError) << "a dot is no separator in de-DE";
}

// The mantissa travels as a JSON string because its 30 digits exceed a 64-bit integer; the count
// is a plain number.
TEST(BigDecimal, SerialisesAsTwoNamedValues) {
    BigDecimal value = rep("-123456789012345678901234567890", 7);
    engine::NamedValues info;
    value.GetObjectData(&info);
    EXPECT_EQ(info.to_json(), R"({"BigIntValue":"-123456789012345678901234567890","DecimalCount":7})");
    engine::NamedValues back = engine::NamedValues::from_json(info.to_json());
    EXPECT_TRUE(BigDecimal(&back) == value);

    try {
        value.GetObjectData(nullptr);
        FAIL();
    } catch (const engine::ArgumentAbsentError& e) {
        EXPECT_EQ(e.param_name(), "info");
    }
    // The cast gives the null pointer its type, so that the constructor taking named values is the
    // one called.
    EXPECT_THROW(BigDecimal(static_cast<const engine::NamedValues*>(nullptr)),
                 engine::ArgumentAbsentError);
    engine::NamedValues corrupt = engine::NamedValues::from_json(R"({"BigIntValue":"1","DecimalCount":-2})");
    // The braces are needed: as a statement of its own, BigDecimal(&corrupt) would declare a
    // reference called corrupt instead of constructing a value.
    EXPECT_THROW(BigDecimal{&corrupt}, engine::FormatError);
}

}  // namespace
