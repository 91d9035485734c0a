#include "engine/numeric/big_integer.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>

#include "engine/core/errors.h"
#include "engine/numeric/detail/gmp_memory.h"

static_assert(__GNU_MP_RELEASE >= 60200,
              "a GMP call cut short is repaired with mpz_init, which allocates nothing since 6.2");

namespace engine {

namespace {

// --- GMP's memory ---
//
// GMP asks us for every block it needs. By default it aborts the process when a block cannot
// be had; ours throw std::bad_alloc instead, which GMP's manual does not provide for. That is
// sound here for these reasons, checked against the GMP we build with (6.2, Debian 12):
//
// - The exception can pass GMP's frames. libgmp is built with unwind tables: every function
//   in it that calls another has an entry in .eh_frame; the assembly routines without one
//   are leaves that never reach an allocation. C frames have no cleanups to run, and GMP's
//   small scratch blocks live on the stack (alloca), so unwinding frees them.
// - GMP leaves its operands alone, but the number it was writing may be left half-changed:
//   mpz_mul frees its destination's old block and records the new size before it asks for
//   the new block. And the larger scratch blocks of a call cut short are never given back
//   (TMP_FREE does not run). So every call below writes only to fresh numbers that alias
//   none of its operands, and `guarded` notes each block the call takes and gives back;
//   when the call fails it frees what is still noted and resets the fresh numbers to zero
//   (mpz_init only writes the fields). The operands are as they were, nothing is lost.
// - Growing a number in place (+=, -=) needs one realloc, which leaves the old block whole
//   when it fails, and no scratch, so those need no repair.
// - Our functions use malloc, realloc and free, as GMP's own do, so a block made before
//   they were installed can go through them.
//
// GMP called directly, elsewhere, gets the same exception but not the repair.

struct Block {
    void* address;
    std::size_t size;
};

struct CallRecord {
    static constexpr int kCapacity = 128;
    Block blocks[kCapacity] = {};
    int count = 0;
    bool active = false;
    bool overflowed = false;  // more blocks at once than noted: a failure then leaks them
    int failure_countdown = -1;
    std::int64_t bytes_held = 0;
};

thread_local CallRecord record;

inline void note(void* address, std::size_t size) {
    if (!record.active) return;
    if (record.count == CallRecord::kCapacity) {
        record.overflowed = true;
        return;
    }
    record.blocks[record.count++] = {address, size};
}

// Where the record holds `address`, or -1.
inline int noted_at(const void* address) {
    if (!record.active) return -1;
    for (int i = record.count - 1; i >= 0; --i)
        if (record.blocks[i].address == address) return i;
    return -1;
}

inline void forget(const void* address) {
    int i = noted_at(address);
    if (i >= 0) record.blocks[i] = record.blocks[--record.count];
}

[[noreturn, gnu::cold, gnu::noinline]] void out_of_memory() {
    throw std::bad_alloc();
}

inline void fail_when_asked() {
    if (record.failure_countdown < 0) [[likely]]
        return;
    if (record.failure_countdown-- == 0) out_of_memory();
}

void* allocate(std::size_t size) {
    fail_when_asked();
    void* address = std::malloc(size);
    if (address == nullptr) [[unlikely]]
        out_of_memory();
    record.bytes_held += static_cast<std::int64_t>(size);
    note(address, size);
    return address;
}

void* reallocate(void* old, std::size_t old_size, std::size_t new_size) {
    fail_when_asked();
    int noted = noted_at(old);  // looked up first: after realloc the old address is gone
    void* address = std::realloc(old, new_size);
    if (address == nullptr) [[unlikely]]
        out_of_memory();  // the old block is still whole
    record.bytes_held += static_cast<std::int64_t>(new_size) - static_cast<std::int64_t>(old_size);
    if (noted >= 0)
        record.blocks[noted] = {address, new_size};
    else
        note(address, new_size);
    return address;
}

void release(void* address, std::size_t size) {
    record.bytes_held -= static_cast<std::int64_t>(size);
    forget(address);
    std::free(address);
}

struct InstallMemoryFunctions {
    InstallMemoryFunctions() { mp_set_memory_functions(allocate, reallocate, release); }
} const install_memory_functions;

// Runs one GMP call that writes only to `targets`, fresh numbers that alias none of its
// operands, and repairs what a failed allocation leaves behind.
template <typename Call>
void guarded(std::initializer_list<mpz_ptr> targets, Call&& call) {
    record.active = true;
    record.count = 0;
    record.overflowed = false;
    for (mpz_ptr target : targets)
        if (target->_mp_alloc != 0)
            note(target->_mp_d, static_cast<std::size_t>(target->_mp_alloc) * sizeof(mp_limb_t));
    try {
        call();
    } catch (...) {
        if (!record.overflowed) {
            for (int i = 0; i < record.count; ++i) {
                record.bytes_held -= static_cast<std::int64_t>(record.blocks[i].size);
                std::free(record.blocks[i].address);
            }
        }
        for (mpz_ptr target : targets)
            mpz_init(target);
        record.active = false;
        record.count = 0;
        throw;
    }
    record.active = false;
    record.count = 0;
}

mpz_srcptr z(const BigInteger& value) {
    return value.mpz().get_mpz_t();
}

}  // namespace

struct BigIntegerAccess {
    static mpz_ptr of(BigInteger& value) { return value.value_.get_mpz_t(); }
};

namespace {

// A fresh number written by one guarded GMP call.
template <typename Write>
BigInteger made_by(Write&& write) {
    BigInteger out;
    mpz_ptr target = BigIntegerAccess::of(out);
    guarded({target}, [&] { write(target); });
    return out;
}

[[noreturn, gnu::cold, gnu::noinline]] void refuse_size() {
    throw OverflowError("The result would have more than " + std::to_string(BigInteger::kMaxBits) +
                        " bits, the most a big integer can hold.");
}

// GMP aborts when a number would need more limbs than its int size field counts. Estimates
// in double are exact far past that.
inline void require_limbs(double limbs) {
    if (limbs > static_cast<double>(std::numeric_limits<int>::max())) refuse_size();
}

inline double limbs_of(const BigInteger& value) {
    return static_cast<double>(mpz_size(z(value)));
}

constexpr double kLimbBits = GMP_NUMB_BITS;  // 64 on the desktop, 32 in the browser
constexpr double kLimbsPerDecimalDigit = 3.3219280948873623 / kLimbBits;

[[noreturn, gnu::cold, gnu::noinline]] void refuse_zero_divisor() {
    throw DivisionByZeroError("Attempted to divide by zero.");
}

inline void require_nonzero(const BigInteger& divisor) {
    if (divisor.is_zero()) [[unlikely]]
        refuse_zero_divisor();
}

inline const std::array<BigInteger, BigInteger::kKeptPowersOfTen>& kept_powers() {
    static const std::array<BigInteger, BigInteger::kKeptPowersOfTen> table = [] {
        std::array<BigInteger, BigInteger::kKeptPowersOfTen> out;
        out[0] = BigInteger(1);
        const BigInteger ten(10);
        for (std::size_t i = 1; i < out.size(); ++i)
            out[i] = out[i - 1] * ten;
        return out;
    }();
    return table;
}

BigInteger power_of(unsigned long base, std::uint64_t n) {
    require_limbs(static_cast<double>(n) * std::log2(static_cast<double>(base)) / kLimbBits + 2);
    return made_by([&](mpz_ptr out) { mpz_ui_pow_ui(out, base, static_cast<unsigned long>(n)); });
}

// 10^n compared with |value|, without copying a kept power.
int compare_magnitude_with_pow10(const BigInteger& value, std::uint64_t n) {
    if (n < static_cast<std::uint64_t>(BigInteger::kKeptPowersOfTen))
        return mpz_cmpabs(z(value), z(kept_powers()[n]));
    return mpz_cmpabs(z(value), z(power_of(10, n)));
}

}  // namespace

namespace detail {

std::int64_t gmp_bytes_held() {
    return record.bytes_held;
}

void fail_gmp_allocation_after(int successes) {
    record.failure_countdown = successes < 0 ? -1 : successes;
}

}  // namespace detail

BigInteger BigInteger::parse(std::string_view text) {
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start == text.size()) throw FormatError("The text is not an integer.");
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') throw FormatError("The text is not an integer.");
    const std::string digits(text);
    return made_by([&](mpz_ptr out) { mpz_set_str(out, digits.c_str(), 10); });
}

BigInteger BigInteger::pow10(int n) {
    if (n < 0) throw ArgumentError("The power of ten must not be negative.", "n");
    if (n < kKeptPowersOfTen) return kept_powers()[static_cast<std::size_t>(n)];
    return power_of(10, static_cast<std::uint64_t>(n));
}

BigInteger BigInteger::pow(const BigInteger& base, std::uint64_t exponent) {
    // GMP's own estimate of the result, which it would abort on.
    std::size_t bits = base.bit_length();
    if (bits > 1) require_limbs(static_cast<double>(bits) * static_cast<double>(exponent) / kLimbBits + 5);
    // Past what GMP's unsigned long holds only 0, 1 and -1 are left, whose powers repeat.
    if (exponent > std::numeric_limits<unsigned long>::max()) exponent = 2 + exponent % 2;
    return made_by([&](mpz_ptr out) { mpz_pow_ui(out, z(base), static_cast<unsigned long>(exponent)); });
}

BigInteger BigInteger::pow_mod(const BigInteger& base, std::uint64_t exponent,
                               const BigInteger& modulus) {
    require_nonzero(modulus);
    if (exponent <= std::numeric_limits<unsigned long>::max())
        return made_by([&](mpz_ptr out) { mpz_powm_ui(out, z(base), static_cast<unsigned long>(exponent), z(modulus)); });
    const BigInteger wide(exponent);
    return made_by([&](mpz_ptr out) { mpz_powm(out, z(base), z(wide), z(modulus)); });
}

BigInteger BigInteger::abs() const {
    return made_by([&](mpz_ptr out) { mpz_abs(out, z(*this)); });
}

BigInteger BigInteger::operator-() const {
    return made_by([&](mpz_ptr out) { mpz_neg(out, z(*this)); });
}

BigInteger operator+(const BigInteger& a, const BigInteger& b) {
    require_limbs(std::max(limbs_of(a), limbs_of(b)) + 1);
    return made_by([&](mpz_ptr out) { mpz_add(out, z(a), z(b)); });
}

BigInteger operator-(const BigInteger& a, const BigInteger& b) {
    require_limbs(std::max(limbs_of(a), limbs_of(b)) + 1);
    return made_by([&](mpz_ptr out) { mpz_sub(out, z(a), z(b)); });
}

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
    require_limbs(limbs_of(a) + limbs_of(b));
    return made_by([&](mpz_ptr out) { mpz_mul(out, z(a), z(b)); });
}

BigInteger operator/(const BigInteger& a, const BigInteger& b) {
    require_nonzero(b);
    return made_by([&](mpz_ptr out) { mpz_tdiv_q(out, z(a), z(b)); });
}

BigInteger operator%(const BigInteger& a, const BigInteger& b) {
    require_nonzero(b);
    return made_by([&](mpz_ptr out) { mpz_tdiv_r(out, z(a), z(b)); });
}

void BigInteger::divide(const BigInteger& a, const BigInteger& b, BigInteger& quotient,
                        BigInteger& remainder) {
    require_nonzero(b);
    BigInteger q, r;  // fresh: the caller's may be the operands
    mpz_ptr qp = BigIntegerAccess::of(q), rp = BigIntegerAccess::of(r);
    guarded({qp, rp}, [&] { mpz_tdiv_qr(qp, rp, z(a), z(b)); });
    quotient = std::move(q);
    remainder = std::move(r);
}

bool BigInteger::divide_truncated(const BigInteger& a, const BigInteger& b, BigInteger& quotient) {
    require_nonzero(b);
    BigInteger q = a / b;
    mpz_srcptr n = z(a);
    mpz_srcptr d = z(b);
    // Exact means |q| |d| = |n|, so their lowest limbs agree (arithmetic modulo the limb).
    bool exact = mpz_sgn(n) == 0;
    bool maybe = exact || mpz_getlimbn(z(q), 0) * mpz_getlimbn(d, 0) == mpz_getlimbn(n, 0);
    quotient = std::move(q);
    if (exact || !maybe) return exact;
    int divisible = 0;
    guarded({}, [&] { divisible = mpz_divisible_p(n, d); });
    return divisible != 0;
}

BigInteger& BigInteger::operator+=(const BigInteger& b) {
    require_limbs(std::max(limbs_of(*this), limbs_of(b)) + 1);
    mpz_add(value_.get_mpz_t(), value_.get_mpz_t(), b.value_.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator-=(const BigInteger& b) {
    require_limbs(std::max(limbs_of(*this), limbs_of(b)) + 1);
    mpz_sub(value_.get_mpz_t(), value_.get_mpz_t(), b.value_.get_mpz_t());
    return *this;
}

BigInteger& BigInteger::operator*=(const BigInteger& b) {
    // Not in place: mpz_mul into one of its operands cannot be repaired.
    *this = *this * b;
    return *this;
}

BigInteger BigInteger::operator<<(std::uint64_t bits) const {
    if (is_zero()) return *this;
    require_limbs(limbs_of(*this) + static_cast<double>(bits) / kLimbBits + 1);
    return made_by([&](mpz_ptr out) { mpz_mul_2exp(out, z(*this), static_cast<mp_bitcnt_t>(bits)); });
}

BigInteger BigInteger::operator>>(std::uint64_t bits) const {
    // Past every bit the floor is 0 for what is not negative and -1 for what is.
    if (bits >= bit_length()) return sign() < 0 ? BigInteger(-1) : BigInteger();
    return made_by([&](mpz_ptr out) { mpz_fdiv_q_2exp(out, z(*this), static_cast<mp_bitcnt_t>(bits)); });
}

BigInteger BigInteger::times_pow10(std::uint64_t n) const {
    if (n == 0 || is_zero()) return *this;
    if (n < static_cast<std::uint64_t>(kKeptPowersOfTen)) return *this * kept_powers()[n];
    require_limbs(limbs_of(*this) + static_cast<double>(n) * kLimbsPerDecimalDigit + 2);
    // x 10^n = (x 5^n) 2^n, and 5^n is a third shorter than 10^n.
    return (*this * power_of(5, n)) << n;
}

BigInteger BigInteger::divide_pow10(std::uint64_t n) const {
    if (n == 0) return *this;
    if (n >= decimal_digits_bound()) return BigInteger();  // |x| < 10^n
    if (n < static_cast<std::uint64_t>(kKeptPowersOfTen)) return *this / kept_powers()[n];
    // Floor divisions nest: |x| / 10^n is (|x| / 2^n) / 5^n, and the shift is cheap.
    BigInteger q = (abs() >> n) / power_of(5, n);
    return sign() < 0 ? -q : q;
}

bool BigInteger::divisible_by(const BigInteger& divisor) const {
    require_nonzero(divisor);
    int divisible = 0;
    guarded({}, [&] { divisible = mpz_divisible_p(z(*this), z(divisor)); });
    return divisible != 0;
}

std::size_t BigInteger::bit_length() const {
    return is_zero() ? 0 : mpz_sizeinbase(value_.get_mpz_t(), 2);
}

std::size_t BigInteger::decimal_digits_bound() const {
    return is_zero() ? 0 : mpz_sizeinbase(value_.get_mpz_t(), 10);
}

std::size_t BigInteger::decimal_digits() const {
    std::size_t bound = decimal_digits_bound();
    if (bound <= 1) return bound;
    // GMP's count is exact or one too many: one too many when the number is below 10^(bound - 1).
    return compare_magnitude_with_pow10(*this, bound - 1) < 0 ? bound - 1 : bound;
}

double BigInteger::log10_abs() const {
    if (is_zero()) return -std::numeric_limits<double>::infinity();
    long exponent = 0;
    double fraction = mpz_get_d_2exp(&exponent, value_.get_mpz_t());
    return std::log10(std::fabs(fraction)) + static_cast<double>(exponent) * std::log10(2.0);
}

int BigInteger::trailing_decimal_zeros(int cap) const {
    if (cap <= 0) return 0;
    if (is_zero()) return cap;
    // Each decimal zero takes a factor 2 and a factor 5: the binary zeros bound the count,
    // and only that many factors 5 need looking for.
    mp_bitcnt_t twos = mpz_scan1(value_.get_mpz_t(), 0);
    int bound = twos < static_cast<mp_bitcnt_t>(cap) ? static_cast<int>(twos) : cap;
    if (bound == 0) return 0;
    const BigInteger five(5);
    BigInteger tail = *this % pow(five, static_cast<std::uint64_t>(bound));
    if (tail.is_zero()) return bound;
    // Fewer than `bound` factors 5: the remainder has exactly as many as the number.
    mp_bitcnt_t removed = 0;
    (void)made_by([&](mpz_ptr rest) { removed = mpz_remove(rest, z(tail), z(five)); });
    return static_cast<int>(removed);
}

std::string BigInteger::to_string() const {
    // Written into our own buffer: GMP needs the digits and two more bytes at most.
    std::string text(mpz_sizeinbase(value_.get_mpz_t(), 10) + 2, '\0');
    guarded({}, [&] { mpz_get_str(text.data(), 10, value_.get_mpz_t()); });
    text.resize(std::strlen(text.data()));
    return text;
}

double BigInteger::to_double() const {
    std::size_t bits = bit_length();
    if (bits <= 53) return mpz_get_d(value_.get_mpz_t());  // exact
    // Keep 53 bits and round the rest to nearest, ties to even: the bit below the cut is
    // the half, and any bit below that puts the rest above it.
    const BigInteger magnitude = abs();
    unsigned long shift = static_cast<unsigned long>(bits - 53);
    BigInteger top = magnitude >> shift;
    bool half = mpz_tstbit(z(magnitude), shift - 1) != 0;
    bool above_half = half && mpz_scan1(z(magnitude), 0) < shift - 1;
    if (above_half || (half && mpz_odd_p(z(top)))) top += BigInteger(1);
    double out = std::ldexp(mpz_get_d(z(top)), static_cast<int>(shift));
    return sign() < 0 ? -out : out;
}

bool BigInteger::fits_int64() const {
    static const BigInteger low(std::numeric_limits<std::int64_t>::min());
    static const BigInteger high(std::numeric_limits<std::int64_t>::max());
    return low <= *this && *this <= high;
}

bool BigInteger::fits_uint64() const {
    static const BigInteger high(std::numeric_limits<std::uint64_t>::max());
    return sign() >= 0 && *this <= high;
}

// The 64-bit conversions go through the magnitude's bytes: GMP's long-based ones lose the
// high half where long is 32 bits.
void BigInteger::assign_uint64(std::uint64_t value) {
    mpz_import(value_.get_mpz_t(), 1, -1, sizeof value, 0, 0, &value);
}

void BigInteger::assign_int64(std::int64_t value) {
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    assign_uint64(magnitude);
    if (value < 0) mpz_neg(value_.get_mpz_t(), value_.get_mpz_t());
}

std::uint64_t BigInteger::to_uint64() const {
    std::uint64_t magnitude = 0;
    std::size_t words = 0;
    mpz_export(&magnitude, &words, -1, sizeof magnitude, 0, 0, value_.get_mpz_t());
    return magnitude;
}

std::int64_t BigInteger::to_int64() const {
    // Two's complement of the magnitude for a negative value, INT64_MIN included.
    const std::uint64_t magnitude = to_uint64();
    return static_cast<std::int64_t>(sign() < 0 ? 0 - magnitude : magnitude);
}

std::size_t BigInteger::hash() const {
    // FNV-1a over the limbs and the sign: equal values hash alike.
    const mpz_srcptr z = value_.get_mpz_t();
    std::size_t h = 1469598103934665603ull ^ static_cast<std::size_t>(sign() + 1);
    std::size_t limbs = mpz_size(z);
    for (std::size_t i = 0; i < limbs; ++i) {
        h ^= static_cast<std::size_t>(mpz_getlimbn(z, static_cast<mp_size_t>(i)));
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace engine
