// BigInteger when memory runs out: GMP's failed allocation comes out as std::bad_alloc, the
// operands are as they were and GMP holds nothing more than before, wherever in an operation
// the failure falls; and under a real limit on the process's memory the process lives on.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/numeric/big_integer.h"
#include "engine/numeric/detail/gmp_memory.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer maps terabytes of shadow memory, so a limit on the address space would
// starve it; it refuses any allocation past 256 MiB instead, and returns null as malloc would.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=256";
}
#endif

namespace engine {
namespace {

struct Operation {
    const char* what;
    std::function<BigInteger()> run;
};

// Operands large enough that GMP takes its scratch from the heap, not the stack.
struct Operands {
    BigInteger x = BigInteger::pow(7, 120000) + 1;  // about 100,000 digits
    BigInteger y = BigInteger::pow(3, 110000) - 5;  // about 52,000 digits
    BigInteger m = BigInteger::pow(3, 21000) + 2;   // about 10,000 digits
    std::string x_text = x.to_string();
};

std::vector<Operation> operations(const Operands& o) {
    return {
        {"multiply", [&] { return o.x * o.y; }},
        {"square", [&] { return o.x * o.x; }},
        {"multiply in place",
         [&] {
             BigInteger p = o.x;
             p *= o.y;
             return p;
         }},
        {"add in place",
         [&] {
             BigInteger s = o.y;
             s += o.x;
             return s;
         }},
        {"add", [&] { return o.x + o.y; }},
        {"divide", [&] { return o.x / o.y; }},
        {"remainder", [&] { return o.x % o.y; }},
        {"quotient and remainder",
         [&] {
             BigInteger q, r;
             BigInteger::divide(o.x, o.y, q, r);
             return q + r;
         }},
        {"exact division test", [&] { return BigInteger(o.x.divisible_by(o.y) ? 1 : 0); }},
        {"power", [&] { return BigInteger::pow(o.y, 3); }},
        {"power modulo", [&] { return BigInteger::pow_mod(10, std::uint64_t{1} << 20, o.m); }},
        {"times a large power of ten", [&] { return o.y.times_pow10(60000); }},
        {"divided by a large power of ten", [&] { return o.x.divide_pow10(40000); }},
        {"a large power of ten", [&] { return BigInteger::pow10(90000); }},
        {"decimal digits", [&] { return BigInteger(o.x.decimal_digits()); }},
        {"trailing zeros", [&] { return BigInteger(o.x.times_pow10(3000).trailing_decimal_zeros(5000)); }},
        {"parse", [&] { return BigInteger::parse(o.x_text); }},
        {"print", [&] { return BigInteger(o.x.to_string().size()); }},
        {"nearest double",
         [&] {
             BigInteger top = o.x >> static_cast<unsigned long>(o.x.bit_length() - 900);
             return BigInteger(std::ilogb(top.to_double()));
         }},
        {"shift", [&] { return o.y << 100000; }},
    };
}

TEST(BigIntegerMemory, AFailedAllocationAnywhereLeavesNothingBehind) {
    const Operands operands;
    const Operands copies;
    for (const Operation& op : operations(operands)) {
        SCOPED_TRACE(op.what);
        const BigInteger expected = op.run();
        int failures = 0;
        for (int successes = 0;; ++successes) {
            const std::int64_t held = detail::gmp_bytes_held();
            bool failed = false;
            detail::fail_gmp_allocation_after(successes);
            try {
                BigInteger result = op.run();
                detail::fail_gmp_allocation_after(-1);
                EXPECT_EQ(result, expected);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            detail::fail_gmp_allocation_after(-1);
            if (!failed) break;
            ++failures;
            ASSERT_EQ(detail::gmp_bytes_held(), held) << "failing allocation " << successes;
            ASSERT_EQ(operands.x, copies.x);
            ASSERT_EQ(operands.y, copies.y);
        }
        EXPECT_GE(failures, 1);
    }
}

TEST(BigIntegerMemory, MultiplicationFailsMidwayAsCleanlyAsAtTheStart) {
    // A large product takes its destination first and scratch blocks after it: failing
    // the later ones is the case that needs the repair.
    const Operands operands;
    int failures = 0;
    for (int successes = 0;; ++successes) {
        const std::int64_t held = detail::gmp_bytes_held();
        detail::fail_gmp_allocation_after(successes);
        try {
            BigInteger product = operands.x * operands.y;
            detail::fail_gmp_allocation_after(-1);
            break;
        } catch (const std::bad_alloc&) {
            detail::fail_gmp_allocation_after(-1);
            ++failures;
            ASSERT_EQ(detail::gmp_bytes_held(), held);
        }
    }
    // The first allocation is the product's own block; a later one fails while GMP has
    // the destination half-set.
    EXPECT_GE(failures, 2) << "the product's scratch came from the stack; make the operands larger";
}

#if !defined(__SANITIZE_ADDRESS__)
// Bytes of address space the process has mapped now.
std::uint64_t address_space_in_use() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}
#endif

// In a child process under a limit of 256 MiB more memory than it has: each case asks for
// far more. Exits with 0 when each raised std::bad_alloc and big numbers still work after.
[[noreturn]] void run_under_a_memory_limit() {
#if !defined(__SANITIZE_ADDRESS__)
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = address_space_in_use() + (256u << 20);
    if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(10);
#endif
    const BigInteger three(3);
    const std::vector<Operation> cases = {
        {"8 GiB by a shift", [&] { return three << (std::uint64_t{1} << 36); }},
        {"1.7 GB by a power", [&] { return BigInteger::pow(three, std::uint64_t{1} << 33); }},
        {"830 MB by a power of ten", [&] { return BigInteger(1).times_pow10(2000000000); }},
    };
    const std::int64_t held = detail::gmp_bytes_held();
    int index = 0;
    for (const Operation& c : cases) {
        ++index;
        try {
            c.run();
            std::fprintf(stderr, "%s: no failure\n", c.what);
            std::_Exit(index);
        } catch (const std::bad_alloc&) {
        }
        if (detail::gmp_bytes_held() != held) {
            std::fprintf(stderr, "%s: GMP holds more than before\n", c.what);
            std::_Exit(20 + index);
        }
    }
    if (three != 3 || BigInteger::pow(7, 5000).to_string().size() != 4226) std::_Exit(30);
    std::exit(0);  // not _Exit: under LeakSanitizer the child checks its own leaks on the way out
}

TEST(BigIntegerMemory, UnderARealMemoryLimitTheFailureIsCaughtAndTheProcessGoesOn) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(run_under_a_memory_limit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
