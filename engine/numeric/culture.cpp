/*
 * Formats doubles, parses integers and lower-cases text by ICU's locale data. Culture::get builds
 * a culture under a lock and keeps it for the life of the process, so the references it hands out
 * stay valid, and the current culture is an atomic pointer into that store. Culture::format cuts a
 * composite string into literal text and items, picks a section by sign and passes it to
 * Impl::format_section, which hands ICU the exact digits of a finite value. CultureScope changes
 * the setting for the whole process, so other threads see it too.
 */
#include "engine/numeric/culture.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/core/errors.h"

namespace engine {

namespace {

std::string to_utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// '\t' to '\r' is the unbroken ASCII range 9 to 13. Unlike std::isspace, the answer does not
// depend on the C locale.
bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// "de_DE.UTF-8" -> "de-DE"; "C", "POSIX" and nothing -> "en-US".
std::string name_from_environment() {
    // The first variable that is set and not empty decides, even when it says "C": LC_ALL=C with
    // LANG=de_DE gives "en-US".
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        std::string name(value);
        name = name.substr(0, name.find_first_of(".@"));
        if (name == "C" || name == "POSIX") return "en-US";
        for (char& c : name)
            if (c == '_') c = '-';
        return name;
    }
    return "en-US";
}

// Whether ICU has data of its own for the locale or for one of its parents ("en-ZZ" has
// "en"). ICU itself never refuses a name: it falls back to the process's default locale.
bool has_data(const icu::Locale& locale) {
    std::string name = locale.getName();
    if (name.empty()) return true;  // the root locale
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    while (!name.empty()) {
        for (int32_t i = 0; i < count; ++i)
            if (name == available[i].getName()) return true;
        // Each turn drops the last part of the name: "en_ZZ", then "en", then the empty root name,
        // which ends the loop. Reaching the root this way counts as no data, or else any name
        // would pass.
        char parent[ULOC_FULLNAME_CAPACITY] = {};
        UErrorCode status = U_ZERO_ERROR;
        uloc_getParent(name.c_str(), parent, sizeof parent, &status);
        if (U_FAILURE(status)) return false;
        name = parent;
    }
    return false;
}

// The exact decimal expansion of a finite double ("-0.1000000000000000055511151231257827...").
std::string exact_decimal(double value) {
    // frexp gives a fraction from 0.5 up to 1, or 0 for zero, so the mantissa below stays under
    // 2^53 and the cast loses nothing. For 1.5 that is 0.75 with exponent 1, hence shift -52 and
    // 52 decimal places.
    int exponent = 0;
    double fraction = std::frexp(std::fabs(value), &exponent);
    // fraction * 2^53 is a whole number: the value is that times 2^(exponent - 53).
    BigInteger mantissa(static_cast<std::uint64_t>(std::ldexp(fraction, 53)));
    int shift = exponent - 53;
    std::string digits;
    int places = 0;
    if (shift >= 0) {
        digits = (mantissa << static_cast<unsigned long>(shift)).to_string();
    } else {
        // m / 2^k = m * 5^k / 10^k
        places = -shift;
        digits = (mantissa * BigInteger::pow(BigInteger(5), static_cast<unsigned long>(places)))
                     .to_string();
        // Leaves at least one digit before the point: "25" with 3 places becomes "0025", then
        // "0.025".
        if (static_cast<int>(digits.size()) <= places)
            digits.insert(0, static_cast<std::size_t>(places + 1) - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(places), 1, '.');
    }
    if (std::signbit(value)) digits.insert(0, 1, '-');
    return digits;
}

// One section of a custom numeric pattern ("0.00") as an ICU pattern, every character but
// the digit and separator placeholders quoted so that it stands for itself.
std::string icu_pattern(std::string_view section) {
    // Quotes open and close only where the kind of character changes: "-0.00 kg" becomes "'-'0.00'
    // kg'". Quoting also takes away ICU's special meanings, so a '%' is printed without
    // multiplying the value by 100.
    std::string out;
    bool quoting = false;
    for (char c : section) {
        bool special = c == '0' || c == '#' || c == '.' || c == ',';
        if (special == quoting) {
            out += '\'';
            quoting = !quoting;
        }
        if (c == '\'') out += '\'';  // a quote inside quotes is doubled
        out += c;
    }
    if (quoting) out += '\'';
    return out;
}

}  // namespace

// Culture::get fills in all but the formats before other threads can see the object. After that
// only the formats change, under formats_lock.
struct Culture::Impl {
    std::string name;
    icu::Locale locale;
    std::string decimal_separator;
    std::string plus_sign;
    std::string minus_sign;
    std::unique_ptr<icu::DecimalFormatSymbols> symbols;
    mutable std::mutex formats_lock;  // a culture is shared by every thread
    // Entries are never removed, so a reference from format_for outlives the lock. std::less<>
    // lets a string_view be looked up without building a string.
    mutable std::map<std::string, std::unique_ptr<icu::DecimalFormat>, std::less<>> formats;

    const icu::DecimalFormat& format_for(std::string_view section) const {
        std::lock_guard<std::mutex> guard(formats_lock);
        auto it = formats.find(section);
        if (it != formats.end()) return *it->second;
        // A pattern's '0' is an ASCII digit in every culture, as parse_integer reads them.
        auto digits = std::make_unique<icu::DecimalFormatSymbols>(*symbols);
        // Setting the zero also sets the digits one to nine, which setSymbol derives from it by
        // default. The change is made on a copy, so the culture's own symbols stay as ICU gave
        // them.
        digits->setSymbol(icu::DecimalFormatSymbols::kZeroDigitSymbol, icu::UnicodeString(u'0'));
        UErrorCode status = U_ZERO_ERROR;
        // The formatter takes ownership of the symbols, hence the release.
        auto format = std::make_unique<icu::DecimalFormat>(
            icu::UnicodeString::fromUTF8(icu_pattern(section)), digits.release(), status);
        // Thrown before the emplace, so a bad pattern is never cached and fails again on the next
        // call.
        if (U_FAILURE(status))
            throw FormatError("The number format \"" + std::string(section) + "\" is not valid.");
        // ICU's half-up goes away from zero on a tie: 0.125 shown with "0.00" is "0.13", where
        // ICU's default of half to even would give "0.12".
        format->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
        return *formats.emplace(std::string(section), std::move(format)).first->second;
    }

    // A finite value reaches ICU as its full digits, so rounding sees what the double really
    // holds: 1.005 is stored slightly below that, and "0.00" shows "1.00".
    std::string format_section(std::string_view section, double value) const {
        icu::UnicodeString out;
        UErrorCode status = U_ZERO_ERROR;
        if (std::isfinite(value)) {
            std::string exact = exact_decimal(value);
            format_for(section).format(
                icu::StringPiece(exact.data(), static_cast<int32_t>(exact.size())), out, nullptr,
                status);
        } else {
            // Infinities and NaN have no decimal expansion, so ICU writes its own symbols for
            // them. This overload reports no status.
            format_for(section).format(value, out);
        }
        if (U_FAILURE(status)) throw FormatError("The number could not be formatted.");
        return to_utf8(out);
    }
};

Culture::Culture(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Culture::~Culture() = default;

namespace {

std::mutex g_cultures_lock;  // cultures may be looked up from any thread
// The map is allocated once and never freed, so cultures remain usable even while static objects
// are being destroyed. Callers hold g_cultures_lock.
std::map<std::string, std::unique_ptr<Culture>, std::less<>>& cultures() {
    static auto* made = new std::map<std::string, std::unique_ptr<Culture>, std::less<>>();
    return *made;
}
// Null until a culture is first asked for or set. It owns nothing, as the store above does.
std::atomic<const Culture*> g_current{nullptr};

}  // namespace

// The lock is held through the whole construction, so two threads asking for one name get one
// object. The key is the name as given: "de-DE" and "de_DE" make two cultures, each reporting its
// own spelling. A failure throws before the emplace and leaves no entry.
const Culture& Culture::get(std::string_view name) {
    std::lock_guard<std::mutex> guard(g_cultures_lock);
    auto& made = cultures();
    if (auto it = made.find(name); it != made.end()) return *it->second;

    auto impl = std::make_unique<Impl>();
    impl->name = std::string(name);
    std::string icu_name(name);
    for (char& c : icu_name)
        if (c == '-') c = '_';
    impl->locale = icu::Locale(icu_name.c_str());
    UErrorCode status = U_ZERO_ERROR;
    // The symbols' status cannot tell: ICU warns U_USING_DEFAULT_WARNING for "de-DE" too.
    if (!impl->locale.isBogus() && has_data(impl->locale))
        impl->symbols = std::make_unique<icu::DecimalFormatSymbols>(impl->locale, status);
    if (!impl->symbols || U_FAILURE(status))
        throw ArgumentError("There is no culture named \"" + std::string(name) + "\".", "name");
    impl->decimal_separator =
        to_utf8(impl->symbols->getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    impl->plus_sign = to_utf8(impl->symbols->getSymbol(icu::DecimalFormatSymbols::kPlusSignSymbol));
    impl->minus_sign =
        to_utf8(impl->symbols->getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
    // make_unique cannot reach the private constructor.
    auto culture = std::unique_ptr<Culture>(new Culture(std::move(impl)));
    return *made.emplace(std::string(name), std::move(culture)).first->second;
}

const Culture& Culture::current() {
    const Culture* culture = g_current.load();
    if (culture != nullptr) return *culture;
    try {
        culture = &get(name_from_environment());
    } catch (const ArgumentError&) {
        // The environment may name a locale that ICU has no data for, and that must not make every
        // number fail.
        culture = &get("en-US");
    }
    // A set_current on another thread in the meantime wins.
    const Culture* expected = nullptr;
    // When the exchange fails it writes the pointer it found into expected, so *expected is the
    // other thread's culture. The strong form matters: a spurious failure would leave expected
    // null.
    return g_current.compare_exchange_strong(expected, culture) ? *culture : *expected;
}

void Culture::set_current(std::string_view name) {
    // get throws before the assignment, so an unknown name leaves the current culture as it was.
    g_current = &get(name);
}

const std::string& Culture::name() const {
    return impl_->name;
}
const std::string& Culture::decimal_separator() const {
    return impl_->decimal_separator;
}
const std::string& Culture::plus_sign() const {
    return impl_->plus_sign;
}
const std::string& Culture::minus_sign() const {
    return impl_->minus_sign;
}

BigInteger Culture::parse_integer(std::string_view text) const {
    std::size_t begin = 0, end = text.size();
    while (begin < end && is_space(text[begin]))
        ++begin;
    while (end > begin && is_space(text[end - 1]))
        --end;
    std::string_view body = text.substr(begin, end - begin);

    bool negative = false;
    auto take_sign = [&](std::string_view sign, bool is_minus) {
        // An empty sign would match any text and stop the chain below before the real sign was
        // tried.
        if (sign.empty() || body.substr(0, sign.size()) != sign) return false;
        body.remove_prefix(sign.size());
        negative = is_minus;
        return true;
    };
    // The first match ends the chain, so one sign at most is taken: "--5" leaves "-5", which the
    // digit check refuses. The culture's signs may be several bytes long, so they are compared as
    // strings.
    take_sign(impl_->minus_sign, true) || take_sign(impl_->plus_sign, false) ||
        take_sign("-", true) || take_sign("+", false);

    if (body.empty()) throw FormatError("The text is not an integer.");
    // Checked here because GMP's own parser skips white space inside a number and would accept "1
    // 2".
    for (char c : body)
        if (c < '0' || c > '9') throw FormatError("The text is not an integer.");
    std::string digits;
    digits.reserve(body.size() + 2);
    if (negative) digits += '-';
    digits.append(body);
    mpz_class value(digits, 10);
    return BigInteger(std::move(value));
}

std::string Culture::format(std::string_view composite, double value) const {
    std::string out;
    std::size_t i = 0;
    while (i < composite.size()) {
        char c = composite[i];
        // Tested before an item is looked for, so "{{0}}" comes out as the text "{0}".
        if ((c == '{' || c == '}') && i + 1 < composite.size() && composite[i + 1] == c) {
            out += c;  // "{{" and "}}" stand for one brace
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // For "{0:0.00;-0.00}" the item is "0:0.00;-0.00", the positive section "0.00" and the
        // negative one "-0.00". With no closing brace the item runs to the end and the check below
        // throws.
        std::size_t close = composite.find('}', i);
        std::string_view item = composite.substr(
            i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
        if (close == std::string_view::npos || item.substr(0, 2) != "0:")
            throw FormatError("The format \"" + std::string(composite) + "\" is not valid.");
        std::string_view pattern = item.substr(2);
        std::size_t split = pattern.find(';');
        std::string_view positive = pattern.substr(0, split);
        std::string_view negative =
            split == std::string_view::npos ? std::string_view() : pattern.substr(split + 1);

        // The magnitude is shown first and compared with how zero looks. With "0.00;-0.00", -0.004
        // gives "0.00", the same as zero, and stays so, while -1.5 gives "1.50", differs, and is
        // formatted again as "-1.50". NaN takes no sign even if its sign bit is set.
        std::string shown = impl_->format_section(positive, std::fabs(value));
        // A negative number that shows as zero takes the positive section: never "-0.00".
        if (std::signbit(value) && !std::isnan(value) &&
            shown != impl_->format_section(positive, 0.0)) {
            // A negative section carries its own sign; without one the culture's minus leads.
            shown = negative.empty() ? impl_->minus_sign + shown
                                     : impl_->format_section(negative, std::fabs(value));
        }
        out += shown;
        i = close + 1;
    }
    return out;
}

std::string Culture::to_lower(std::string_view text) const {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Without the argument ICU would use the process's default locale. The result can differ in
    // byte length from the input.
    unicode.toLower(impl_->locale);
    return to_utf8(unicode);
}

// previous_ is initialised before the body changes the setting. If the new name is refused, the
// constructor throws with nothing changed and no destructor runs.
CultureScope::CultureScope(std::string_view name) : previous_(Culture::current().name()) {
    Culture::set_current(name);
}

CultureScope::~CultureScope() {
    // The previous culture is still in the store, so this lookup cannot raise ArgumentError.
    // Nested scopes have to end in reverse order to restore the right one.
    Culture::set_current(previous_);
}

}  // namespace engine
