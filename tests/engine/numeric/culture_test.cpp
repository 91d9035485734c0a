// Culture: names and symbols from ICU, the current culture, integer parsing and composite
// formatting with exact rounding.

#include "engine/numeric/culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/errors.h"

namespace engine {
namespace {

// Pins down what a culture looked up by name supplies: its separator and signs, and the integer
// parsing, number formatting and lower-casing that follow from them. Lookups go through
// Culture::get, which raises ArgumentError for a name it does not know, and the current culture is
// a separate setting that scopes change and put back. Formatting is driven by a table of
// FormatCase rows fed to one parameterised test, while parsing and look-up tests loop over their
// own lists. Starting from the environment happens once in a process, so that test uses child
// processes.
TEST(CultureLookup, SymbolsComeFromTheCulture) {
    struct Case {
        const char* name;
        const char* decimal_separator;
        const char* minus_sign;
    };
    const std::vector<Case> cases = {
        {"en-US", ".", "-"}, {"de-DE", ",", "-"},      {"fr-FR", ",", "-"},
        {"de-CH", ".", "-"}, {"sv-SE", ",", "\u2212"},  // MINUS SIGN
    };
    for (const Case& c : cases) {
        const Culture& culture = Culture::get(c.name);
        EXPECT_EQ(culture.name(), c.name);
        EXPECT_EQ(culture.decimal_separator(), c.decimal_separator) << c.name;
        EXPECT_EQ(culture.minus_sign(), c.minus_sign) << c.name;
        EXPECT_EQ(culture.plus_sign(), "+") << c.name;
    }
}

TEST(CultureLookup, IsMadeOncePerName) {
    // Addresses are compared, not names: a repeated lookup must hand back the very same object,
    // which lets callers hold references and tell cultures apart by pointer.
    EXPECT_EQ(&Culture::get("de-DE"), &Culture::get("de-DE"));
    EXPECT_NE(&Culture::get("de-DE"), &Culture::get("fr-FR"));
}

TEST(CultureLookup, UnknownNamesRaise) {
    // The names fail in different ways: "!!!" is not shaped like a language tag at all, while
    // "qq-US" joins an unknown language to a real region, so a known region alone must not be
    // enough.
    for (const char* name : {"xx-QQ", "zz", "!!!", "qq-US"}) {
        try {
            Culture::get(name);
            ADD_FAILURE() << name << " was accepted";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.param_name(), "name") << name;
        }
    }
}

TEST(CultureCurrent, SetCurrentAndScopesRestore) {
    // The outer scope fixes a known starting culture, so the checks below do not depend on what
    // was current before, and it puts that earlier culture back at the end.
    CultureScope outer("de-DE");
    EXPECT_EQ(Culture::current().name(), "de-DE");
    {
        CultureScope inner("fr-FR");
        EXPECT_EQ(&Culture::current(), &Culture::get("fr-FR"));
        // Changing the culture inside the scope must not confuse it: on closing, it returns to the
        // culture that was current when it opened, de-DE, and not to its own fr-FR.
        Culture::set_current("tr-TR");
        EXPECT_EQ(Culture::current().name(), "tr-TR");
    }
    EXPECT_EQ(Culture::current().name(), "de-DE");
    // A refused name must leave the current culture as it was, so the lookup has to succeed before
    // anything is switched.
    EXPECT_THROW(Culture::set_current("xx-QQ"), ArgumentError);
    EXPECT_EQ(Culture::current().name(), "de-DE");
}

// The first current() reads the environment, so each case runs in a fresh process.
TEST(CultureCurrent, StartsFromTheEnvironmentOrEnUs) {
#if GTEST_HAS_DEATH_TEST
    // The threadsafe style starts the test program anew for each child instead of only forking, so
    // a culture already chosen by an earlier test is not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* lc_all;
        const char* lc_numeric;
        const char* lang;
        const char* expected;
    };
    // The rows show the order of precedence: LC_ALL, then LC_NUMERIC, then LANG, with an empty
    // value passed over like an unset one. The part after '.' or '@' is dropped and '_' becomes
    // '-', so "tr_TR@latin" gives tr-TR. C, POSIX and unknown names end at en-US.
    const std::vector<Case> cases = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8", "de-DE"},
        {"", "fr_FR.UTF-8", "tr_TR.UTF-8", "fr-FR"},
        {nullptr, nullptr, "tr_TR@latin", "tr-TR"},
        {nullptr, nullptr, "C.UTF-8", "en-US"},
        {"POSIX", nullptr, nullptr, "en-US"},
        {nullptr, nullptr, "xx_QQ.UTF-8", "en-US"},
        {nullptr, nullptr, nullptr, "en-US"},
    };
    // A null removes the variable, while an empty string sets it to nothing; the table needs both,
    // as they are different states of the environment.
    auto set = [](const char* variable, const char* value) {
        if (value == nullptr)
            unsetenv(variable);
        else
            setenv(variable, value, 1);
    };
    for (const Case& c : cases) {
        // The block runs in the child, so the parent's environment stays unchanged. The exit code
        // carries the verdict, and the line on stderr shows the culture found when a case fails.
        EXPECT_EXIT(
            {
                set("LC_ALL", c.lc_all);
                set("LC_NUMERIC", c.lc_numeric);
                set("LANG", c.lang);
                const std::string& name = Culture::current().name();
                std::fprintf(stderr, "current culture %s, expected %s\n", name.c_str(), c.expected);
                std::_Exit(name == c.expected ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "expected " << c.expected;
    }
#else
    GTEST_SKIP() << "each case reads the environment in a process of its own: needs death tests, which this build of the test library lacks";
#endif
}

TEST(CultureParseInteger, AcceptsSpaceOneSignAndAsciiDigits) {
    const Culture& en = Culture::get("en-US");
    // Covers a signed zero, leading zeros, the six ASCII white-space characters on both sides, and
    // a 30-digit number, far past the 19 digits of the largest signed 64-bit integer.
    const std::vector<std::pair<std::string, BigInteger>> cases = {
        {"0", 0},
        {"-0", 0},
        {"+42", 42},
        {"-42", -42},
        {"007", 7},
        {" \t\n\v\f\r-42 \t\n\v\f\r", -42},
        {"123456789012345678901234567890", BigInteger::parse("123456789012345678901234567890")},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(en.parse_integer(text), value) << text;
}

TEST(CultureParseInteger, TakesTheCulturesOwnSignsAndTheAsciiOnes) {
    for (const char* name : {"en-US", "sv-SE", "fa-IR", "he-IL", "ar-EG"}) {
        const Culture& c = Culture::get(name);
        SCOPED_TRACE(name);
        // The sign is asked of the culture instead of being spelled out, so whatever ICU supplies
        // must be read back, even where it is not one ASCII character.
        EXPECT_EQ(c.parse_integer(c.minus_sign() + "17"), -17);
        EXPECT_EQ(c.parse_integer(" " + c.plus_sign() + "17 "), 17);
        EXPECT_EQ(c.parse_integer("-17"), -17);
        EXPECT_EQ(c.parse_integer("+17"), 17);
    }
}

TEST(CultureParseInteger, RejectsAnythingElse) {
    const Culture& en = Culture::get("en-US");
    // U+2212 is refused here because it is not the en-US sign, though sv-SE takes it. The last
    // entry holds a zero byte between two digits: the explicit length 3 keeps it in the string,
    // and splitting the literal stops "\02" from being read as one character.
    const std::vector<std::string> bad = {
        "",
        " ",
        "+",
        "-",
        "--5",
        "+-5",
        "-+5",
        "5-",
        "1 2",
        "- 5",
        "1.5",
        "1,000",
        "0x10",
        "1e3",
        "\u0663", /* ARABIC-INDIC DIGIT THREE */
        "\u00a05",
        /* NO-BREAK SPACE */ "5\u00a0",
        "\u22125", /* MINUS SIGN */
        std::string("1\0"
                    "2",
                    3),
    };
    for (const std::string& text : bad)
        EXPECT_THROW(en.parse_integer(text), FormatError) << '"' << text << '"';
    // The culture's own sign follows the same rule as the ASCII ones: one at most.
    EXPECT_THROW(Culture::get("sv-SE").parse_integer("\u2212\u22125"), FormatError);
}

struct FormatCase {
    const char* culture;
    const char* composite;
    double value;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase; otherwise a failing row would be shown as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.culture << " " << c.composite << " of " << c.value;
}

class CultureFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CultureFormat, RoundsTheExactBinaryValue) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(Culture::get(c.culture).format(c.composite, c.value), c.expected);
}

constexpr const char* kWhole = "{0:0;-0}";
constexpr const char* kCents = "{0:0.00;-0.00}";

// Rounding goes by the stored double: 2.675 lies just under the tie and gives 2.67, while 0.125 is
// exactly half and gives 0.13. Adding 0.5 to 0.49999999999999994 in double arithmetic would reach
// 1, yet the answer must be 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CultureFormat,
    ::testing::Values(
        // Below half in binary though the literal looks like a tie.
        FormatCase{"en-US", kCents, 2.675, "2.67"}, FormatCase{"en-US", kCents, 1.005, "1.00"},
        FormatCase{"en-US", kCents, -2.675, "-2.67"}, FormatCase{"en-US", kCents, 0.015, "0.01"},
        // Above half in binary.
        FormatCase{"en-US", kCents, 8.345, "8.35"}, FormatCase{"en-US", kCents, -0.005, "-0.01"},
        // Exact halves, away from zero.
        FormatCase{"en-US", kCents, 0.125, "0.13"}, FormatCase{"en-US", kCents, -1.125, "-1.13"},
        FormatCase{"en-US", kWhole, 0.5, "1"}, FormatCase{"en-US", kWhole, -0.5, "-1"},
        FormatCase{"en-US", kWhole, 2.5, "3"}, FormatCase{"en-US", kWhole, 99.5, "100"},
        FormatCase{"en-US", kWhole, 0.49999999999999994, "0"},
        // A negative number that shows as zero takes the positive section.
        FormatCase{"en-US", kCents, -0.001, "0.00"}, FormatCase{"en-US", kCents, -0.0, "0.00"},
        FormatCase{"en-US", kWhole, -0.4, "0"},
        // Large values: every digit, no grouping.
        FormatCase{"en-US", kWhole, 4503599627370497.0, "4503599627370497"},
        FormatCase{"en-US", kWhole, 1e23, "99999999999999991611392"},
        FormatCase{"fr-FR", kCents, 1234567.891, "1234567,89"},
        // The culture's separator; the pattern's '-' and ASCII digits everywhere.
        FormatCase{"de-DE", kCents, -1234.5, "-1234,50"},
        FormatCase{"sv-SE", kCents, -1.5, "-1,50"},
        FormatCase{"ar-EG", kCents, -1.5, "-1\u066b50"},  // ARABIC DECIMAL SEPARATOR
        FormatCase{"en-US", "{0:0.00}", -1.5, "-1.50"},
        FormatCase{"sv-SE", "{0:0.00}", -1.5, "\u22121,50"},
        // Text around and inside the item stands for itself.
        FormatCase{"en-US", "Score: {0:0;-0} pts", 12.0, "Score: 12 pts"},
        FormatCase{"en-US", "{{{0:0}}}", 12.0, "{12}"}, FormatCase{"en-US", "{0:0%}", 12.0, "12%"},
        FormatCase{"en-US", "{0:0'E}", 12.0, "12'E"},
        FormatCase{"de-DE", "{0:0.00 kg;(0.00) kg}", -2.5, "(2,50) kg"}));

TEST(CultureFormatEdges, InfinitiesTakeTheirSectionAndNaNHasNoSign) {
    const Culture& en = Culture::get("en-US");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only the leading '-' is fixed here; the text for infinity itself is left to the culture.
    EXPECT_EQ(en.format(kWhole, -inf), "-" + en.format(kWhole, inf));
    EXPECT_EQ(en.format(kWhole, std::copysign(nan, -1.0)), en.format(kWhole, nan));
}

TEST(CultureFormatEdges, MalformedCompositesRaise) {
    const Culture& en = Culture::get("en-US");
    // The first item never closes, and the second asks for argument 1 when the single value is
    // argument 0.
    for (const char* composite : {"{0:0", "{1:0}"})
        EXPECT_THROW(en.format(composite, 1.0), FormatError) << composite;
}

TEST(CultureToLower, FollowsTheCulture) {
    EXPECT_EQ(Culture::get("en-US").to_lower(".GIF"), ".gif");
    EXPECT_EQ(Culture::get("en-US").to_lower("TITLE"), "title");
    EXPECT_EQ(Culture::get("tr-TR").to_lower("TITLE"), "t\u0131tle");  // dotless i
    EXPECT_EQ(Culture::get("tr-TR").to_lower("\u0130"), "i");          // dotted capital I
    EXPECT_EQ(Culture::get("de-DE").to_lower("\u00c4RGER"), "\u00e4rger");
}

}  // namespace
}  // namespace engine
