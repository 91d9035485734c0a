// The exact decimal against GMP doing the same work raw: division to 100 places and
// multiplication at 100 and 10,000 digits, and parsing and printing 100,000 digits. The
// distance between each pair is what BigDecimal adds on top of its mantissa. And the large
// number's normalisation: an integer of 100,000 or 1,000,000 digits read as a LargeNumber,
// brought between 1 and 1000 by a third as many steps of a thousand.
//
// Operands are made from a fixed seed. When NUMBERS_OPERANDS names a folder they are read
// from it instead, so that other implementations can be timed on the very same numbers
// (bench/framework/peers/numbers does this). Each file holds one operand a line, plain digits with '.'
// before the places and no sign:
//   divide_<digits>.txt    x and y, integers of <digits> digits (100 and 10000)
//   multiply_<digits>.txt  x and y, <digits> digits each with some places
//   convert_100000.txt     one number of 100,000 digits with places

#include <benchmark/benchmark.h>
#include <gmp.h>
#include <gmpxx.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/numeric/big_integer.h"
#include "engine/numeric/culture.h"
#include "framework/numbers/big_decimal.h"
#include "framework/numbers/large_number.h"

namespace {

using engine::BigInteger;
using Patterns::BigDecimal;

constexpr int kConvertDigits = 100000;

// `count` random digits, the first not zero, with '.' before the last `places`.
std::string random_number(std::mt19937_64& rng, int count, int places) {
    std::uniform_int_distribution<int> digit(0, 9), lead(1, 9);
    std::string text(1, static_cast<char>('0' + lead(rng)));
    for (int i = 1; i < count; ++i)
        text += static_cast<char>('0' + digit(rng));
    if (places > 0) text.insert(text.size() - static_cast<std::size_t>(places), 1, '.');
    return text;
}

std::vector<std::string> read_operands(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The operands of `kind` at `digits`, made or read once and kept.
const std::vector<std::string>& operands(const std::string& kind, int digits) {
    static std::map<std::string, std::vector<std::string>> kept;
    const std::string name = kind + "_" + std::to_string(digits);
    auto it = kept.find(name);
    if (it != kept.end()) return it->second;
    std::vector<std::string> made;
    if (const char* folder = std::getenv("NUMBERS_OPERANDS")) {
        made = read_operands(std::string(folder) + "/" + name + ".txt");
    } else {
        std::mt19937_64 rng(0x5eed0000u + static_cast<unsigned>(digits) + kind.size());
        int count = kind == "convert" ? 1 : 2;
        int places = kind == "divide" ? 0 : (kind == "multiply" ? digits / 4 : digits * 2 / 5);
        for (int i = 0; i < count; ++i)
            made.push_back(random_number(rng, digits, places));
    }
    return kept.emplace(name, std::move(made)).first->second;
}

BigDecimal decimal(const std::string& text) {
    return BigDecimal::Parse(text);
}

std::string without_point(std::string text) {
    auto point = text.find('.');
    if (point != std::string::npos) text.erase(point, 1);
    return text;
}

mpz_class mantissa(const std::string& text) {
    return mpz_class(without_point(text), 10);
}

void BM_Divide100(benchmark::State& state) {
    const auto& ops = operands("divide", static_cast<int>(state.range(0)));
    const BigDecimal x = decimal(ops[0]), y = decimal(ops[1]);
    for (auto _ : state) {
        BigDecimal q = x / y;
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_Divide100)->Arg(100)->Arg(10000);

// What the division has to do at least: x 10^100 / y, truncated, into a new integer.
void BM_GmpDivide100(benchmark::State& state) {
    const auto& ops = operands("divide", static_cast<int>(state.range(0)));
    const mpz_class x = mantissa(ops[0]), y = mantissa(ops[1]);
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, 100);
    for (auto _ : state) {
        mpz_class scaled, q;
        mpz_mul(scaled.get_mpz_t(), x.get_mpz_t(), scale.get_mpz_t());
        mpz_tdiv_q(q.get_mpz_t(), scaled.get_mpz_t(), y.get_mpz_t());
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_GmpDivide100)->Arg(100)->Arg(10000);

void BM_Multiply(benchmark::State& state) {
    const auto& ops = operands("multiply", static_cast<int>(state.range(0)));
    const BigDecimal x = decimal(ops[0]), y = decimal(ops[1]);
    for (auto _ : state) {
        BigDecimal p = x * y;
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_Multiply)->Arg(100)->Arg(10000);

void BM_GmpMultiply(benchmark::State& state) {
    const auto& ops = operands("multiply", static_cast<int>(state.range(0)));
    const mpz_class x = mantissa(ops[0]), y = mantissa(ops[1]);
    for (auto _ : state) {
        mpz_class p;
        mpz_mul(p.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_GmpMultiply)->Arg(100)->Arg(10000);

void BM_Parse(benchmark::State& state) {
    const std::string& text = operands("convert", kConvertDigits)[0];
    for (auto _ : state) {
        BigDecimal value = BigDecimal::Parse(text);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);

void BM_ToString(benchmark::State& state) {
    const BigDecimal value = decimal(operands("convert", kConvertDigits)[0]);
    for (auto _ : state) {
        std::string text = value.ToString();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ToString)->Unit(benchmark::kMicrosecond);

void BM_GmpSetStr(benchmark::State& state) {
    const std::string digits = without_point(operands("convert", kConvertDigits)[0]);
    for (auto _ : state) {
        mpz_class value;
        mpz_set_str(value.get_mpz_t(), digits.c_str(), 10);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_GmpSetStr)->Unit(benchmark::kMicrosecond);

void BM_GmpGetStr(benchmark::State& state) {
    const mpz_class value = mantissa(operands("convert", kConvertDigits)[0]);
    void (*release)(void*, std::size_t) = nullptr;
    mp_get_memory_functions(nullptr, nullptr, &release);
    for (auto _ : state) {
        char* text = mpz_get_str(nullptr, 10, value.get_mpz_t());
        benchmark::DoNotOptimize(text);
        release(text, std::char_traits<char>::length(text) + 1);
    }
}
BENCHMARK(BM_GmpGetStr)->Unit(benchmark::kMicrosecond);

// An integer of `digits` random digits, made once (the large number has no peers to share
// operand files with).
const std::string& long_integer(int digits) {
    static std::map<int, std::string> kept;
    auto it = kept.find(digits);
    if (it != kept.end()) return it->second;
    std::mt19937_64 rng(0x1a5e0000u + static_cast<unsigned>(digits));
    return kept.emplace(digits, random_number(rng, digits, 0)).first->second;
}

void BM_LargeNumberParse(benchmark::State& state) {
    const std::string& text = long_integer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Patterns::LargeNumber value(text);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_LargeNumberParse)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The operands are written with '.'.
    engine::Culture::set_current("en-US");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
