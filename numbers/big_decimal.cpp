/*
 * Does decimal arithmetic on a whole mantissa and a count of decimal places: 125 with count 2 is
 * 1.25. Add, Subtract and Compare first bring both operands to the larger count, while Divide
 * trims them, scales them to whole numbers and keeps up to 100 places. The double constructor and
 * negative powers go through Divide, so they share that limit. Sums and products keep trailing
 * zeros, which Equals and GetHashCode take into account and Compare does not. Text is read and
 * written with the current culture's separator.
 */
#include "numbers/big_decimal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/platform/culture.h"

namespace Patterns {

using engine::BigInteger;

namespace {

constexpr int kDivisionPlaces = 100;
constexpr int kDoubleMaxScale = 308;

// Two operands trimmed of trailing zero places and scaled to whole numbers in the same
// ratio: n / d equals dividend / divisor, and k is the number of places the scaling took.
struct WholeRatio {
    BigInteger n;
    BigInteger d;
    std::int32_t k;
};

const BigInteger& double_max() {  // the largest double as an exact integer
    // A double has 53 significant bits and a largest exponent that shifts them left by 971, so
    // this product is the largest finite value.
    static const BigInteger value = BigInteger((std::uint64_t{1} << 53) - 1) << 971;
    return value;
}

bool safe_for_double(const BigInteger& value) { return value.abs() <= double_max(); }

const BigInteger& decimal_max() {  // 2^96 - 1
    static const BigInteger value = (BigInteger(1) << 96) - BigInteger(1);
    return value;
}

bool safe_for_decimal(const BigInteger& value) { return value.abs() <= decimal_max(); }

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Code points in UTF-8 text.
std::size_t code_points(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a character, so only the other bytes are counted: a
    // two-byte character counts once.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// --- construction ---

BigDecimal::BigDecimal(const BigInteger& value) : _bigIntValue(value) {}

// Unpacks the bits into a whole fraction and divides it. For 0.5 the biased exponent is 1022, so
// exponent is -53 and the fraction is 2^52 / 2^53, which Divide turns into mantissa 5 with count
// 1. The binary value is taken as it is, so 0.1 shows the digits beyond the first that its nearest
// double really has.
BigDecimal::BigDecimal(double value) {
    if (std::isnan(value)) throw engine::ArgumentError("Argument is not a number", "value");
    if (std::isinf(value)) throw engine::ArgumentError("Argument is infinity", "value");
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    bool negative = (bits >> 63) != 0;
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0 && fraction == 0) return;  // either zero
    // Normal numbers have an implied leading bit that is not stored. Subnormals have none and
    // share the fixed exponent -1074.
    std::uint64_t significand = biased != 0 ? fraction + (std::uint64_t{1} << 52) : fraction;
    // 1075 is the exponent bias of 1023 plus the 52 fraction bits, since the significand is
    // treated as a whole number.
    int exponent = biased != 0 ? biased - 1075 : -1074;

    BigInteger numerator(significand);
    BigInteger denominator(1);
    if (exponent > 0) numerator = numerator << static_cast<unsigned long>(exponent);
    if (exponent < 0) denominator = denominator << static_cast<unsigned long>(-exponent);
    if (negative) numerator = -numerator;
    *this = Divide(BigDecimal(numerator), BigDecimal(denominator));
}

BigDecimal::BigDecimal(const engine::Decimal128& value) {
    std::uint32_t flags = value.flags();
    if ((flags & ~(engine::Decimal128::kScaleMask | engine::Decimal128::kSignMask)) != 0 ||
        value.scale() > engine::Decimal128::kMaxScale)
        throw engine::ArgumentError("invalid Decimal", "value");
    // A zero leaves before its scale is copied, so its decimal places are not carried over.
    if (value.is_zero()) return;
    _bigIntValue = value.signed_mantissa();
    _decimalCount = value.scale();
}

BigDecimal::BigDecimal(const engine::NamedValues* info) {
    if (info == nullptr)
        throw engine::ArgumentAbsentError("The serialisation record is missing.", "info");
    _bigIntValue = info->get_big_integer("BigIntValue");
    _decimalCount = info->get_int32("DecimalCount");
    // The count is used as a power of ten throughout, so a negative one from a record is refused
    // here, as FromParts does for its callers.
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

// Adds places without changing the value: 1.5 raised to 3 places goes from mantissa 15 to 1500. It
// does not take places away; a count that is already high enough comes back as it is.
BigDecimal BigDecimal::IncreaseDecimals(std::int32_t decimals) const {
    if (_decimalCount >= decimals) return *this;
    return BigDecimal(_bigIntValue * BigInteger::pow10(decimals - _decimalCount), decimals);
}

// The reverse of IncreaseDecimals: 1.500 has two spare zeros, so mantissa 1500 with count 3
// becomes 15 with count 1.
BigDecimal BigDecimal::TrimDecimals() const {
    int zeros = _bigIntValue.trailing_decimal_zeros(_decimalCount);
    if (zeros == 0) return *this;
    return BigDecimal(_bigIntValue / BigInteger::pow10(zeros), _decimalCount - zeros);
}

namespace {

// A value with its trailing zero places taken off, copied only when there are some.
struct Trimmed {
    // Keeps a pointer into the given value, which must therefore outlive this object.
    explicit Trimmed(const BigDecimal& value)
        : original(&value.BigIntValue()), count(value.DecimalCount()) {
        int zeros = original->trailing_decimal_zeros(count);
        if (zeros > 0) {
            storage = *original / BigInteger::pow10(zeros);
            count -= zeros;
        }
    }
    const BigInteger& mantissa() const { return storage ? *storage : *original; }

    const BigInteger* original;
    std::optional<BigInteger> storage;
    std::int32_t count;
};

// Trimming, then multiplying both by ten until both are whole, in one step each: after
// max(ca, cb) passes a mantissa has been multiplied by 10 for every pass past its places.
WholeRatio whole_ratio(const BigInteger& a, std::int32_t ca, const BigInteger& b,
                       std::int32_t cb) {
    // For 1.25 and 0.5, k is 2 and the whole numbers are 125 and 50, whose ratio is the same.
    std::int32_t k = std::max(ca, cb);
    return {ca < k ? a * BigInteger::pow10(k - ca) : a, cb < k ? b * BigInteger::pow10(k - cb) : b,
            k};
}

}  // namespace

// --- arithmetic ---

BigDecimal BigDecimal::Add(const BigDecimal& x, const BigDecimal& y) {
    // Each operand is raised to the other's count, so at most one changes and both end at the
    // larger. The result keeps that count: 1.50 + 2.5 is 4.00.
    BigDecimal a = x.IncreaseDecimals(y._decimalCount);
    BigDecimal b = y.IncreaseDecimals(x._decimalCount);
    return BigDecimal(a._bigIntValue + b._bigIntValue, a._decimalCount);
}

BigDecimal BigDecimal::Subtract(const BigDecimal& x, const BigDecimal& y) {
    BigDecimal a = x.IncreaseDecimals(y._decimalCount);
    BigDecimal b = y.IncreaseDecimals(x._decimalCount);
    return BigDecimal(a._bigIntValue - b._bigIntValue, a._decimalCount);
}

BigDecimal BigDecimal::Multiply(const BigDecimal& x, const BigDecimal& y) {
    // The counts add up because the powers of ten multiply: 1.5 x 0.50 is 15 x 50 with count 3, or
    // 0.750. Nothing is trimmed.
    return BigDecimal(x._bigIntValue * y._bigIntValue, x._decimalCount + y._decimalCount);
}

BigDecimal BigDecimal::Divide(const BigDecimal& dividend, const BigDecimal& divisor) {
    // Trimming and scaling to whole numbers, then n x 10^100 / d, in as few big operations
    // as possible: an operand with nothing to trim or scale is used where it is.
    Trimmed a(dividend), b(divisor);
    std::int32_t k = std::max(a.count, b.count);
    // The scaling to whole numbers and the 100 extra places share one multiplication. For 1.5 /
    // 0.25, k is 2, so 15 is multiplied by 10^101 and divided by 25, giving 6 x 10^100.
    BigInteger numerator = a.mantissa() * BigInteger::pow10(kDivisionPlaces + k - a.count);
    std::optional<BigInteger> scaled;
    if (b.count < k) scaled = b.mantissa() * BigInteger::pow10(k - b.count);
    const BigInteger& denominator = scaled ? *scaled : b.mantissa();
    // One division decides it. With a remainder, the quotient is cut off at 100 places;
    // without one, the quotient's trailing zeros give the fewest places.
    BigInteger quotient;
    // A false result means a remainder was left, as in 1 / 3, which keeps 100 threes without
    // rounding.
    if (!BigInteger::divide_truncated(numerator, denominator, quotient))
        return BigDecimal(std::move(quotient), kDivisionPlaces);
    int spare = quotient.trailing_decimal_zeros(kDivisionPlaces);
    if (spare == 0) return BigDecimal(std::move(quotient), kDivisionPlaces);
    // 1 / 8 gives 125 x 10^97, so 97 places are spare and the result is 125 with count 3.
    return BigDecimal(quotient / BigInteger::pow10(spare), kDivisionPlaces - spare);
}

BigDecimal BigDecimal::Remainder(const BigDecimal& dividend, const BigDecimal& divisor) {
    BigDecimal a = dividend.TrimDecimals();
    BigDecimal b = divisor.TrimDecimals();
    WholeRatio r = whole_ratio(a._bigIntValue, a._decimalCount, b._bigIntValue, b._decimalCount);
    // Both operands were multiplied by 10^k, so the remainder carries the same factor and k
    // becomes its count: 5.5 % 2 is 55 % 20 = 15 with count 1, or 1.5.
    return BigDecimal(r.n % r.d, r.k);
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
        // The reciprocal is taken before the power, so its cut at 100 places is raised along with
        // it. For 2 to the -3, the base becomes 0.5 and the result is 125 with count 3.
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
    return BigDecimal(BigInteger::pow(base._bigIntValue, static_cast<unsigned long>(times)),
                      static_cast<std::int32_t>(places));
}

// --- comparison and equality ---

int BigDecimal::Compare(const BigDecimal& r1, const BigDecimal& r2) {
    int s1 = r1.Sign(), s2 = r2.Sign();
    // Different signs settle the order without scaling either mantissa.
    if (s1 != s2) return s1 < s2 ? -1 : 1;
    if (r1._decimalCount == r2._decimalCount) {
        auto order = r1._bigIntValue <=> r2._bigIntValue;
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    // Scaling to a common count makes 1.5 and 1.50 compare as 0.
    BigDecimal a = r1.IncreaseDecimals(r2._decimalCount);
    BigDecimal b = r2.IncreaseDecimals(r1._decimalCount);
    auto order = a._bigIntValue <=> b._bigIntValue;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int BigDecimal::CompareTo(const std::any& obj) const {
    // An empty argument sorts before every value.
    if (!obj.has_value()) return 1;
    if (const auto* other = std::any_cast<BigDecimal>(&obj)) return Compare(*this, *other);
    throw engine::ArgumentError("Argument must be of type BigDecimal", "obj");
}

bool BigDecimal::Equals(const BigDecimal& other) const {
    // Stricter than Compare: 1.5 and 1.50 differ here because their counts do.
    return _decimalCount == other._decimalCount && _bigIntValue == other._bigIntValue;
}

bool BigDecimal::Equals(const std::any& obj) const {
    const auto* other = std::any_cast<BigDecimal>(&obj);
    return other != nullptr && Equals(*other);
}

std::size_t BigDecimal::GetHashCode() const {
    // Mixes the same two fields that Equals tests, so equal values get equal hashes. Trimming in
    // only one of the two would break that.
    return _bigIntValue.hash() ^ static_cast<std::size_t>(static_cast<std::uint32_t>(_decimalCount));
}

// --- parts, text, serialisation ---

BigInteger BigDecimal::GetWholePart() const {
    if (_decimalCount == 0) return _bigIntValue;
    // Dividing by the power of ten drops the places: 12.34 gives 1234 / 100 = 12, and GetDecimals
    // subtracts that to leave 0.34.
    return _bigIntValue / BigInteger::pow10(_decimalCount);
}

BigDecimal BigDecimal::GetDecimals() const { return Subtract(*this, BigDecimal(GetWholePart())); }

std::string BigDecimal::ToString() const {
    std::string digits = _bigIntValue.abs().to_string();
    if (_decimalCount > 0) {
        std::size_t places = static_cast<std::size_t>(_decimalCount);
        // Pads with zeros so that at least one digit stands before the separator: mantissa 5 with
        // count 3 becomes 0005, then 0.005 where the separator is a point. The sign is added last,
        // so it does not count as a digit here.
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
        // An empty separator would match at each position without moving i on, and the loop would
        // not end.
        if (!sep.empty() && value.compare(i, sep.size(), sep) == 0) {
            if (first == std::string_view::npos) first = i;
            i += sep.size();
        } else {
            without += value[i++];
        }
    }
    // The digits are parsed as one whole number with the separator taken out: 1.25 is read as 125,
    // and the count of 2 is worked out below.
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
    // The names must stay the same as those the record constructor reads.
    info->add("BigIntValue", _bigIntValue);
    info->add("DecimalCount", _decimalCount);
}

// --- conversions to machine numbers ---

std::string BigDecimal::OverflowMessage(std::size_t bits, bool is_signed) {
    return "Value was either too large or too small for a " + std::to_string(bits) + "-bit " +
           (is_signed ? "signed" : "unsigned") + " integer.";
}

BigDecimal::operator double() const {
    const BigInteger& den = BigInteger::pow10(_decimalCount);
    // When both numbers fit a double, one division is enough. Otherwise the value is scaled by
    // 10^308 and brought back down below.
    if (safe_for_double(_bigIntValue) && safe_for_double(den))
        return _bigIntValue.to_double() / den.to_double();
    BigInteger s = _bigIntValue * BigInteger::pow10(kDoubleMaxScale) / den;
    // Nothing is left of a value smaller than 10^-308, so it becomes a zero with the value's sign.
    if (s.is_zero()) return Sign() < 0 ? -0.0 : 0.0;
    double r = 0.0;
    bool taken = false;
    const BigInteger ten(10);
    // Each pass divides by ten once, on the big integer until it fits a double and on the double
    // from then on, so 308 passes undo the scaling. With 5 x 10^399 and count 400, s is 5 x
    // 10^307, fits at once, and is divided down to about 0.5.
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
    // If no pass brought s into range, the result is infinity with the value's sign.
    if (taken) return r;
    return Sign() < 0 ? -std::numeric_limits<double>::infinity()
                      : std::numeric_limits<double>::infinity();
}

BigDecimal::operator engine::Decimal128() const {
    const BigInteger& den = BigInteger::pow10(_decimalCount);
    if (safe_for_decimal(_bigIntValue) && safe_for_decimal(den))
        return engine::Decimal128::from_big_integer(_bigIntValue) /
               engine::Decimal128::from_big_integer(den);
    BigInteger s = _bigIntValue * BigInteger::pow10(engine::Decimal128::kMaxScale) / den;
    if (s.is_zero()) return engine::Decimal128();
    const BigInteger ten(10);
    // Each division by ten removes one digit and the scale falls by one with it, so the value
    // stays the same apart from the dropped digit. The first s that fits keeps the most places,
    // and one still too large at scale 0 raises the error.
    for (int scale = engine::Decimal128::kMaxScale; scale >= 0; --scale) {
        if (safe_for_decimal(s)) return engine::Decimal128::from_big_integer(s, scale);
        s = s / ten;
    }
    throw engine::OverflowError("Value was either too large or too small for a Decimal.");
}

}  // namespace Patterns
