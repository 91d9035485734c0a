#include "framework/numbers/big_decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/bit_cast.h"
#include "engine/numeric/culture.h"
#include "framework/numbers/detail/growth_limit.h"

namespace Patterns {

using engine::BigInteger;

namespace {

constexpr int kDivisionPlaces = 100;
constexpr int kDoubleMaxScale = 308;
// Past this many places the remainder's power of ten is taken modulo the divisor.
constexpr std::int64_t kDirectRemainderScale = 1024;

const BigInteger& double_max() {  // the largest double as an exact integer
    static const BigInteger value = BigInteger((std::uint64_t{1} << 53) - 1) << 971;
    return value;
}

bool safe_for_double(const BigInteger& value) { return value.abs() <= double_max(); }

const BigInteger& decimal_max() {  // 2^96 - 1
    static const BigInteger value = (BigInteger(1) << 96) - BigInteger(1);
    return value;
}

bool safe_for_decimal(const BigInteger& value) { return value.abs() <= decimal_max(); }

double digits_of(const BigInteger& value) { return static_cast<double>(value.decimal_digits_bound()); }

// The order of |a| 10^-ca and |b| 10^-cb. A value lies in [10^(order - 2), 10^order) with
// order = the digit bound - count, so orders two apart decide it at once; otherwise the
// counts differ by no more than the digits, and scaling one to the other costs no more
// than the operands themselves.
int compare_magnitudes(const BigInteger& a, std::int64_t ca, const BigInteger& b, std::int64_t cb) {
    if (a.is_zero() || b.is_zero()) return a.is_zero() ? (b.is_zero() ? 0 : -1) : 1;
    std::int64_t oa = static_cast<std::int64_t>(a.decimal_digits_bound()) - ca;
    std::int64_t ob = static_cast<std::int64_t>(b.decimal_digits_bound()) - cb;
    if (oa - ob >= 2) return 1;
    if (ob - oa >= 2) return -1;
    if (ca == cb) return BigInteger::compare_abs(a, b);
    if (ca < cb) return BigInteger::compare_abs(a.times_pow10(static_cast<std::uint64_t>(cb - ca)), b);
    return BigInteger::compare_abs(a, b.times_pow10(static_cast<std::uint64_t>(ca - cb)));
}

// `value` at `decimals` places (no fewer than it has), within the growth limit set by the
// longest operand of the operation, `operand_digits()`.
template <typename Digits>
BigInteger scaled_to(const BigInteger& value, std::int32_t count, std::int32_t decimals,
                     Digits&& operand_digits) {
    if (count >= decimals) return value;
    auto places = static_cast<std::uint64_t>(static_cast<std::int64_t>(decimals) - count);
    if (static_cast<double>(places) > detail::kMaxGrowthDigits && !value.is_zero())  // else within it
        detail::require_growth_within_limit(digits_of(value) + static_cast<double>(places), operand_digits());
    return value.times_pow10(places);
}

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Code points in UTF-8 text.
std::size_t code_points(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

namespace detail {

void require_growth_within_limit(double built_digits, double operand_digits) {
    if (built_digits - operand_digits <= kMaxGrowthDigits) return;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.0f", built_digits);
    throw engine::OverflowError(std::string("The result would take a number of about ") + digits +
                                " digits, over the limit of 1000000 digits more than its operands.");
}

}  // namespace detail

// --- construction ---

BigDecimal::BigDecimal(const BigInteger& value) : _bigIntValue(value) {}

BigDecimal::BigDecimal(double value) {
    if (std::isnan(value)) throw engine::ArgumentError("Argument is not a number", "value");
    if (std::isinf(value)) throw engine::ArgumentError("Argument is infinity", "value");
    std::uint64_t bits = engine::bit_cast<std::uint64_t>(value);
    bool negative = (bits >> 63) != 0;
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0 && fraction == 0) return;  // either zero
    std::uint64_t significand = biased != 0 ? fraction + (std::uint64_t{1} << 52) : fraction;
    int exponent = biased != 0 ? biased - 1075 : -1074;

    BigInteger numerator(significand);
    BigInteger denominator(1);
    if (exponent > 0) numerator = numerator << static_cast<std::uint64_t>(exponent);
    if (exponent < 0) denominator = denominator << static_cast<std::uint64_t>(-exponent);
    if (negative) numerator = -numerator;
    *this = Divide(BigDecimal(numerator), BigDecimal(denominator));
}

BigDecimal::BigDecimal(const engine::Decimal128& value) {
    std::uint32_t flags = value.flags();
    if ((flags & ~(engine::Decimal128::kScaleMask | engine::Decimal128::kSignMask)) != 0 ||
        value.scale() > engine::Decimal128::kMaxScale)
        throw engine::ArgumentError("invalid Decimal", "value");
    if (value.is_zero()) return;
    _bigIntValue = value.signed_mantissa();
    _decimalCount = value.scale();
}

BigDecimal::BigDecimal(const engine::NamedValues* info) {
    if (info == nullptr)
        throw engine::ArgumentAbsentError("The serialisation record is missing.", "info");
    _bigIntValue = info->get_big_integer("BigIntValue");
    _decimalCount = info->get_int32("DecimalCount");
    if (_decimalCount < 0)
        throw engine::FormatError("The record's \"DecimalCount\" cannot be negative.");
}

BigDecimal BigDecimal::FromParts(const BigInteger& mantissa, std::int32_t decimalCount) {
    if (decimalCount < 0)
        throw engine::ArgumentError("A decimal count cannot be negative.", "decimalCount");
    return BigDecimal(mantissa, decimalCount);
}

const BigDecimal& BigDecimal::Zero() {
    static const BigDecimal value(BigInteger(0), 0);
    return value;
}

const BigDecimal& BigDecimal::One() {
    static const BigDecimal value(BigInteger(1), 0);
    return value;
}

const BigDecimal& BigDecimal::MinusOne() {
    static const BigDecimal value(BigInteger(-1), 0);
    return value;
}

// --- the helpers of the Part's own operations ---

std::string BigDecimal::DecimalSeparator() { return engine::Culture::current().decimal_separator(); }

BigDecimal BigDecimal::TrimDecimals() const {
    int zeros = _bigIntValue.trailing_decimal_zeros(_decimalCount);
    if (zeros == 0) return *this;
    return BigDecimal(_bigIntValue.divide_pow10(static_cast<std::uint64_t>(zeros)), _decimalCount - zeros);
}

namespace {

// A value with its trailing zero places taken off, copied only when there are some.
struct Trimmed {
    explicit Trimmed(const BigDecimal& value)
        : original(&value.BigIntValue()), count(value.DecimalCount()) {
        int zeros = original->trailing_decimal_zeros(count);
        if (zeros > 0) {
            storage = original->divide_pow10(static_cast<std::uint64_t>(zeros));
            count -= zeros;
        }
    }
    const BigInteger& mantissa() const { return storage ? *storage : *original; }

    const BigInteger* original;
    std::optional<BigInteger> storage;
    std::int32_t count;
};

}  // namespace

// --- arithmetic ---

BigDecimal BigDecimal::Add(const BigDecimal& x, const BigDecimal& y) {
    std::int32_t count = std::max(x._decimalCount, y._decimalCount);
    auto longest = [&] { return std::max(digits_of(x._bigIntValue), digits_of(y._bigIntValue)); };
    return BigDecimal(scaled_to(x._bigIntValue, x._decimalCount, count, longest) +
                          scaled_to(y._bigIntValue, y._decimalCount, count, longest),
                      count);
}

BigDecimal BigDecimal::Subtract(const BigDecimal& x, const BigDecimal& y) {
    std::int32_t count = std::max(x._decimalCount, y._decimalCount);
    auto longest = [&] { return std::max(digits_of(x._bigIntValue), digits_of(y._bigIntValue)); };
    return BigDecimal(scaled_to(x._bigIntValue, x._decimalCount, count, longest) -
                          scaled_to(y._bigIntValue, y._decimalCount, count, longest),
                      count);
}

BigDecimal BigDecimal::Multiply(const BigDecimal& x, const BigDecimal& y) {
    std::int64_t places = static_cast<std::int64_t>(x._decimalCount) + y._decimalCount;
    if (places > std::numeric_limits<std::int32_t>::max())
        throw engine::OverflowError("The product has more decimal places than a decimal can count.");
    return BigDecimal(x._bigIntValue * y._bigIntValue, static_cast<std::int32_t>(places));
}

BigDecimal BigDecimal::Divide(const BigDecimal& dividend, const BigDecimal& divisor) {
    if (divisor.Sign() == 0) throw engine::DivisionByZeroError("Attempted to divide by zero.");
    if (dividend.Sign() == 0) return BigDecimal(BigInteger(), 0);
    // Trimming and scaling to whole numbers, then n x 10^100 / d, in as few big operations
    // as possible: an operand with nothing to trim or scale is used where it is.
    Trimmed a(dividend), b(divisor);
    // A quotient below 10^-100 in magnitude is cut off to zero, however far below: asked
    // when the divisor would be scaled far. Past that test its scale is bounded by the
    // dividend's digits; a larger divisor count makes the quotient as long as the
    // difference, within the growth limit.
    if (static_cast<std::int64_t>(a.count) - b.count > BigInteger::kKeptPowersOfTen &&
        compare_magnitudes(a.mantissa(), a.count, b.mantissa(),
                           static_cast<std::int64_t>(b.count) + kDivisionPlaces) < 0)
        return BigDecimal(BigInteger(), kDivisionPlaces);
    std::int32_t k = std::max(a.count, b.count);
    auto numerator_places = static_cast<std::uint64_t>(kDivisionPlaces + static_cast<std::int64_t>(k) - a.count);
    if (static_cast<double>(numerator_places) > detail::kMaxGrowthDigits)
        detail::require_growth_within_limit(digits_of(a.mantissa()) + static_cast<double>(numerator_places),
                                            std::max(digits_of(a.mantissa()), digits_of(b.mantissa())));
    BigInteger numerator = a.mantissa().times_pow10(numerator_places);
    std::optional<BigInteger> scaled;
    if (b.count < k) scaled = b.mantissa().times_pow10(static_cast<std::uint64_t>(k - b.count));
    const BigInteger& denominator = scaled ? *scaled : b.mantissa();
    // One division decides it. With a remainder, the quotient is cut off at 100 places;
    // without one, the quotient's trailing zeros give the fewest places.
    BigInteger quotient;
    if (!BigInteger::divide_truncated(numerator, denominator, quotient))
        return BigDecimal(std::move(quotient), kDivisionPlaces);
    int spare = quotient.trailing_decimal_zeros(kDivisionPlaces);
    if (spare == 0) return BigDecimal(std::move(quotient), kDivisionPlaces);
    return BigDecimal(quotient.divide_pow10(static_cast<std::uint64_t>(spare)), kDivisionPlaces - spare);
}

BigDecimal BigDecimal::Remainder(const BigDecimal& dividend, const BigDecimal& divisor) {
    if (divisor.Sign() == 0) throw engine::DivisionByZeroError("Attempted to divide by zero.");
    // Both trimmed and scaled to whole numbers at k = the larger count; the remainder of
    // those, at k places. Only the operand with fewer places is scaled.
    BigDecimal a = dividend.TrimDecimals();
    BigDecimal b = divisor.TrimDecimals();
    const BigInteger& n = a._bigIntValue;
    const BigInteger& d = b._bigIntValue;
    if (a._decimalCount >= b._decimalCount) {
        std::int32_t k = a._decimalCount;
        // A dividend smaller than the divisor is its own remainder, however far d is scaled.
        if (compare_magnitudes(n, k, d, b._decimalCount) < 0) return BigDecimal(n, k);
        return BigDecimal(n % d.times_pow10(static_cast<std::uint64_t>(k - b._decimalCount)), k);
    }
    std::int32_t k = b._decimalCount;
    auto places = static_cast<std::uint64_t>(k - a._decimalCount);
    if (places <= kDirectRemainderScale + d.decimal_digits_bound())
        return BigDecimal(n.times_pow10(places) % d, k);
    // (n 10^places) mod d from n mod d and 10^places mod d: the same remainder, with the
    // dividend's sign, without making n 10^places.
    const BigInteger modulus = d.abs();
    BigInteger r = (n.abs() % modulus) * BigInteger::pow_mod(10, places, modulus) % modulus;
    return BigDecimal(n.sign() < 0 ? -r : r, k);
}

BigDecimal BigDecimal::Negate(const BigDecimal& bd) {
    return BigDecimal(-bd._bigIntValue, bd._decimalCount);
}

BigDecimal BigDecimal::Abs(const BigDecimal& bd) { return bd.Sign() < 0 ? Negate(bd) : bd; }

BigDecimal BigDecimal::Pow(const BigDecimal& baseValue, const BigInteger& exponent) {
    if (exponent.is_zero()) return One();
    BigDecimal base = baseValue;
    BigInteger power = exponent;
    if (power.sign() < 0) {
        if (baseValue.Equals(Zero()))
            throw engine::ArgumentError("cannot raise zero to a negative power", "baseValue");
        base = Divide(One(), baseValue);
        power = -power;
    }
    if (power == BigInteger(1)) return base;
    // By squaring: the mantissa to the power, the decimal count times the power, which is
    // what multiplying the base in power - 1 times gives.
    if (!power.fits_uint64())
        throw engine::OverflowError("The exponent is too large to raise a decimal to.");
    std::uint64_t times = power.to_uint64();
    std::int64_t places = static_cast<std::int64_t>(base._decimalCount) * static_cast<std::int64_t>(times);
    if (times > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) ||
        places > std::numeric_limits<std::int32_t>::max())
        throw engine::OverflowError("The power has more decimal places than a decimal can count.");
    const BigInteger& mantissa = base._bigIntValue;
    if (mantissa.bit_length() > 1) {  // only a mantissa of 2 or more in magnitude grows
        double digits = std::floor(static_cast<double>(times) * mantissa.log10_abs()) + 1;
        detail::require_growth_within_limit(digits, digits_of(mantissa));
    }
    return BigDecimal(BigInteger::pow(mantissa, static_cast<std::uint64_t>(times)),
                      static_cast<std::int32_t>(places));
}

// --- comparison and equality ---

int BigDecimal::Compare(const BigDecimal& r1, const BigDecimal& r2) {
    int s1 = r1.Sign(), s2 = r2.Sign();
    if (s1 != s2) return s1 < s2 ? -1 : 1;
    if (r1._decimalCount == r2._decimalCount) {
        auto order = r1._bigIntValue <=> r2._bigIntValue;
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    return s1 * compare_magnitudes(r1._bigIntValue, r1._decimalCount, r2._bigIntValue, r2._decimalCount);
}

int BigDecimal::CompareTo(const std::any& obj) const {
    if (!obj.has_value()) return 1;
    if (const auto* other = std::any_cast<BigDecimal>(&obj)) return Compare(*this, *other);
    throw engine::ArgumentError("Argument must be of type BigDecimal", "obj");
}

bool BigDecimal::Equals(const BigDecimal& other) const {
    return _decimalCount == other._decimalCount && _bigIntValue == other._bigIntValue;
}

bool BigDecimal::Equals(const std::any& obj) const {
    const auto* other = std::any_cast<BigDecimal>(&obj);
    return other != nullptr && Equals(*other);
}

std::size_t BigDecimal::GetHashCode() const {
    return _bigIntValue.hash() ^ static_cast<std::size_t>(static_cast<std::uint32_t>(_decimalCount));
}

// --- parts, text, serialisation ---

BigInteger BigDecimal::GetWholePart() const {
    // A count past the mantissa's digits gives zero without making 10^count.
    return _bigIntValue.divide_pow10(static_cast<std::uint64_t>(_decimalCount));
}

BigDecimal BigDecimal::GetDecimals() const {
    BigInteger whole = GetWholePart();
    if (whole.is_zero()) return BigDecimal(_bigIntValue, _decimalCount);  // this - 0, places kept
    return Subtract(*this, BigDecimal(std::move(whole)));
}

std::string BigDecimal::ToString() const {
    std::string digits = _bigIntValue.abs().to_string();
    if (_decimalCount > 0) {
        std::size_t places = static_cast<std::size_t>(_decimalCount);
        if (places + 1 > digits.size() + static_cast<std::size_t>(detail::kMaxGrowthDigits))
            throw engine::OverflowError(
                "The text would have " + std::to_string(places + 2 + (Sign() < 0 ? 1 : 0)) +
                " characters, over the limit of 1000000 digits more than the mantissa has.");
        if (digits.size() < places + 1) digits.insert(0, places + 1 - digits.size(), '0');
        digits.insert(digits.size() - places, DecimalSeparator());
    }
    if (Sign() < 0) digits.insert(0, 1, '-');
    return digits;
}

BigDecimal BigDecimal::Parse(std::string_view value) {
    const std::string sep = DecimalSeparator();
    std::string without;
    without.reserve(value.size());
    std::size_t first = std::string_view::npos;
    for (std::size_t i = 0; i < value.size();) {
        if (!sep.empty() && value.compare(i, sep.size(), sep) == 0) {
            if (first == std::string_view::npos) first = i;
            i += sep.size();
        } else {
            without += value[i++];
        }
    }
    BigInteger mantissa = engine::Culture::current().parse_integer(without);
    if (first == std::string_view::npos) return BigDecimal(std::move(mantissa), 0);
    // The places are what follows the first separator; trailing white space is not a place.
    std::string_view after = value.substr(first + sep.size());
    while (!after.empty() && is_space(after.back())) after.remove_suffix(1);
    return BigDecimal(std::move(mantissa), static_cast<std::int32_t>(code_points(after)));
}

void BigDecimal::GetObjectData(engine::NamedValues* info) const {
    if (info == nullptr)
        throw engine::ArgumentAbsentError("The serialisation record is missing.", "info");
    info->add("BigIntValue", _bigIntValue);
    info->add("DecimalCount", _decimalCount);
}

// --- conversions to machine numbers ---

std::string BigDecimal::OverflowMessage(std::size_t bits, bool is_signed) {
    return "Value was either too large or too small for a " + std::to_string(bits) + "-bit " +
           (is_signed ? "signed" : "unsigned") + " integer.";
}

namespace {

// n x 10^scale / 10^count truncated, as one scaling either way.
BigInteger rescaled(const BigInteger& n, std::int32_t count, int scale) {
    if (count <= scale) return n.times_pow10(static_cast<std::uint64_t>(scale - count));
    return n.divide_pow10(static_cast<std::uint64_t>(count) - static_cast<std::uint64_t>(scale));
}

// 10^0 to 10^308, each the nearest double to the exact power.
const std::array<double, kDoubleMaxScale + 1>& double_powers_of_ten() {
    static const std::array<double, kDoubleMaxScale + 1> table = [] {
        std::array<double, kDoubleMaxScale + 1> out{};
        for (int i = 0; i <= kDoubleMaxScale; ++i) out[static_cast<std::size_t>(i)] = BigInteger::pow10(i).to_double();
        return out;
    }();
    return table;
}

}  // namespace

BigDecimal::operator double() const {
    // 10^count is safe for a double up to 10^308.
    if (_decimalCount <= kDoubleMaxScale && safe_for_double(_bigIntValue))
        return _bigIntValue.to_double() / double_powers_of_ten()[static_cast<std::size_t>(_decimalCount)];
    BigInteger s = rescaled(_bigIntValue, _decimalCount, kDoubleMaxScale);
    if (s.is_zero()) return Sign() < 0 ? -0.0 : 0.0;
    // Past 2^2046, s is still above the largest double after the 307 divisions by ten the
    // passes below could make: an infinity without making them.
    if (s.bit_length() > 2046)
        return Sign() < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    double r = 0.0;
    bool taken = false;
    const BigInteger ten(10);
    for (int pass = 0; pass < kDoubleMaxScale; ++pass) {
        if (!taken) {
            if (safe_for_double(s)) {
                r = s.to_double();
                taken = true;
            } else {
                s = s / ten;
            }
        }
        r /= 10.0;
    }
    if (taken) return r;
    return Sign() < 0 ? -std::numeric_limits<double>::infinity()
                      : std::numeric_limits<double>::infinity();
}

BigDecimal::operator engine::Decimal128() const {
    // 10^count is safe for a decimal up to 10^28.
    if (_decimalCount <= engine::Decimal128::kMaxScale && safe_for_decimal(_bigIntValue))
        return engine::Decimal128::from_big_integer(_bigIntValue) /
               engine::Decimal128::from_big_integer(BigInteger::pow10(_decimalCount));
    BigInteger s = rescaled(_bigIntValue, _decimalCount, engine::Decimal128::kMaxScale);
    if (s.is_zero()) return engine::Decimal128();
    // Past 2^190, s is still above 2^96 after the 28 divisions by ten the scales below make.
    if (s.bit_length() > 190)
        throw engine::OverflowError("Value was either too large or too small for a Decimal.");
    const BigInteger ten(10);
    for (int scale = engine::Decimal128::kMaxScale; scale >= 0; --scale) {
        if (safe_for_decimal(s)) return engine::Decimal128::from_big_integer(s, scale);
        s = s / ten;
    }
    throw engine::OverflowError("Value was either too large or too small for a Decimal.");
}

}  // namespace Patterns
