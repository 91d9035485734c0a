// Thousands of random cases checked against Python's exact rationals (oracle/oracle.py):
// the four operations, remainder, comparison, text both ways, doubles in, and the 128-bit
// decimal out.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/numeric/culture.h"
#include "number_test_helpers.h"

#ifndef POTTERY_ORACLE_SCRIPT
#error "the build names the oracle script"
#endif

namespace {

using engine::BigInteger;
using engine::Decimal128;
using numbers_test::show;
using Patterns::BigDecimal;

// The two strings are compared whole, so the oracle has to print an answer in exactly the form
// used for ours.
struct Case {
    std::string line;  // what the oracle reads
    std::string ours;  // what we computed
};

// Mantissa and count, not the value: a result of (150, 2) where the oracle says (15, 1) counts as
// wrong.
std::string parts(const BigDecimal& v) {
    return v.BigIntValue().to_string() + " " + std::to_string(v.DecimalCount());
}

// A fixed seed repeats the same cases, so a failure can be run again. This holds per standard
// library: the engine's output is laid down by the C++ standard, that of uniform_int_distribution
// is not.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng_(seed) {}

    // Leading zeros can occur, and up to four zeros may be added past max_length.
    std::string digits(int min_length, int max_length) {
        int n = std::uniform_int_distribution<int>(min_length, max_length)(rng_);
        std::string out;
        for (int i = 0; i < n; ++i) out += static_cast<char>('0' + rng_() % 10);
        if (rng_() % 4 == 0) out.append(rng_() % 5, '0');  // trailing zeros matter to trimming
        return out;
    }
    BigDecimal operand(bool nonzero) {
        BigInteger m = BigInteger::parse(digits(1, rng_() % 3 == 0 ? 80 : 12));
        // Zero would make the division and the remainder raise, so a divisor of zero becomes 3.
        if (nonzero && m.is_zero()) m = BigInteger(3);
        if (rng_() % 2) m = -m;
        return BigDecimal::FromParts(m, static_cast<int>(rng_() % 31));
    }
    std::string text() {
        std::string out = rng_() % 3 == 0 ? "-" : (rng_() % 5 == 0 ? "+" : "");
        std::string a = rng_() % 6 == 0 ? "" : digits(1, 30);
        std::string b = rng_() % 6 == 0 ? "" : digits(1, 30);
        // Keeps at least one digit in the text. With a empty the point is forced below, so ".5"
        // can occur, and with b empty "12." can; without a point b is dropped.
        if (a.empty() && b.empty()) a = "0";
        out += a;
        if (rng_() % 4 != 0 || a.empty()) out += "." + b;
        return out;
    }
    double any_double() {
        // Random bits reach subnormals and far exponents. Infinities and NaNs have no exact value
        // to compare, so they are replaced by a fraction between 1/1 and 1/1000.
        std::uint64_t bits = rng_();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return std::isfinite(d) ? d : 1.0 / static_cast<double>((bits % 1000) + 1);
    }
    std::mt19937_64& rng() { return rng_; }

private:
    std::mt19937_64 rng_;
};

std::vector<std::string> run_oracle(const std::vector<Case>& cases) {
    // The process id alone is not unique where every process has the same one (under node).
    const auto dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
    const auto input = dir / ("pottery-oracle-in-" + tag);
    const auto output = dir / ("pottery-oracle-out-" + tag);
    {
        // The block closes the stream, which flushes the cases to the file before the shell hands
        // it to Python.
        std::ofstream file(input);
        for (const Case& c : cases) file << c.line << '\n';
    }
    std::string command = std::string("python3 '") + POTTERY_ORACLE_SCRIPT + "' < '" +
                          input.string() + "' > '" + output.string() + "'";
    int status = std::system(command.c_str());
    std::vector<std::string> answers;
    std::ifstream file(output);
    for (std::string line; std::getline(file, line);) answers.push_back(line);
    std::filesystem::remove(input);
    std::filesystem::remove(output);
    // Checked after the files are removed, and with EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_EQ(status, 0) << "the oracle did not run: " << command;
    return answers;
}

void check(const std::vector<Case>& cases) {
    std::vector<std::string> answers = run_oracle(cases);
    // Stops before indexing if the answers ran short; past it, ten mismatches end the listing.
    ASSERT_EQ(answers.size(), cases.size());
    int wrong = 0;
    for (std::size_t i = 0; i < cases.size() && wrong < 10; ++i) {
        if (answers[i] != cases[i].ours) {
            ++wrong;
            ADD_FAILURE() << cases[i].line << "\n  oracle: " << answers[i] << "\n  ours:   " << cases[i].ours;
        }
    }
}

TEST(Oracle, ArithmeticComparisonAndText) {
    engine::CultureScope culture("en-US");
    Generator g(12345);
    std::vector<Case> cases;
    for (int i = 0; i < 1500; ++i) {
        BigDecimal x = g.operand(false), y = g.operand(true);
        std::string both = parts(x) + " " + parts(y);
        cases.push_back({"add " + both, parts(x + y)});
        cases.push_back({"sub " + both, parts(x - y)});
        cases.push_back({"mul " + both, parts(x * y)});
        cases.push_back({"div " + both, parts(x / y)});
        cases.push_back({"rem " + both, parts(x % y)});
        cases.push_back({"cmp " + both, std::to_string(BigDecimal::Compare(x, y))});
        cases.push_back({"str " + parts(x), x.ToString()});
        std::string text = g.text();
        cases.push_back({"parse " + text, parts(BigDecimal::Parse(text))});
    }
    check(cases);
}

TEST(Oracle, DoublesEnterWithTheirExactValueCutAfterAHundredPlaces) {
    Generator g(99);
    std::vector<Case> cases;
    char hex[64];
    // Every third double has random bits; the others are integers from -50000 to 49999 scaled by
    // 2^-150 to 2^49, and the smallest scales need more than a hundred places, so the cut is
    // exercised.
    for (int i = 0; i < 3000; ++i) {
        double d = i % 3 == 0 ? g.any_double()
                              : std::ldexp(static_cast<double>(g.rng()() % 100000) - 50000,
                                           static_cast<int>(g.rng()() % 200) - 150);
        // %a writes the double exactly in hexadecimal, so the oracle starts from the same value.
        std::snprintf(hex, sizeof hex, "%a", d);
        cases.push_back({std::string("dbl ") + hex, parts(BigDecimal(d))});
    }
    check(cases);
}

TEST(Oracle, TheDecimalConversionFollowsTheRoundingRule) {
    Generator g(4242);
    std::vector<Case> cases;
    for (int i = 0; i < 3000; ++i) {
        BigInteger m = BigInteger::parse(g.digits(1, static_cast<int>(g.rng()() % 40) + 1));
        if (g.rng()() % 2) m = -m;
        int places = static_cast<int>(g.rng()() % 45);
        BigDecimal x = BigDecimal::FromParts(m, places);
        std::string ours;
        try {
            Decimal128 d = static_cast<Decimal128>(x);
            ours = d.signed_mantissa().to_string() + " " + std::to_string(d.scale());
        } catch (const engine::OverflowError&) {
            // Refusing is an answer too: the oracle must print this word for the same input.
            ours = "overflow";
        }
        cases.push_back({"todec " + parts(x), ours});
    }
    check(cases);
}

}  // namespace
