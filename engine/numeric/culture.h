#pragma once

// Culture: the number conventions of a language and region ("en-US", "de-DE", "fr-FR"),
// read from ICU. The current culture is a setting of the process that code and tests can
// change; everything that prints or parses numbers for people asks it.

#include <memory>
#include <string>
#include <string_view>

#include "engine/numeric/big_integer.h"

namespace engine {

class Culture {
public:
    // The current culture. Until set_current is called it is the environment's locale
    // (LC_ALL, LC_NUMERIC, LANG), or "en-US" where that names none.
    static const Culture& current();
    // Makes the named culture current. Raises ArgumentError for a name ICU has no data for.
    static void set_current(std::string_view name);
    // The culture of a name, made once and kept.
    static const Culture& get(std::string_view name);

    ~Culture();
    Culture(const Culture&) = delete;
    Culture& operator=(const Culture&) = delete;

    // The name as given ("de-DE").
    const std::string& name() const;
    // Symbols of the culture's number format, as UTF-8.
    const std::string& decimal_separator() const;
    const std::string& plus_sign() const;
    const std::string& minus_sign() const;

    // Parses an integer: optional white space (tab, line feed, vertical tab, form feed,
    // carriage return, space) before and after, at most one leading sign (this culture's
    // plus or minus sign, or the ASCII ones), then one or more ASCII digits. Anything else
    // raises FormatError.
    BigInteger parse_integer(std::string_view text) const;

    // Formats one number with a composite format of the form "{0:<pattern>}", where the
    // pattern has a positive and a negative section ("0.00;-0.00"): '0' is an ASCII digit in
    // every culture, '.' the culture's decimal separator, and every other character stands
    // for itself (the '-' of "-0" is the ASCII hyphen-minus). Text outside the braces is
    // copied. The value is rounded at its exact binary value, and exact halves round away
    // from zero.
    std::string format(std::string_view composite, double value) const;

    // Lower-cases text by the culture's rules (Turkish dotted and dotless i included).
    std::string to_lower(std::string_view text) const;

private:
    struct Impl;
    explicit Culture(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Makes a culture current for a scope and puts the previous one back.
class CultureScope {
public:
    explicit CultureScope(std::string_view name);
    ~CultureScope();
    CultureScope(const CultureScope&) = delete;
    CultureScope& operator=(const CultureScope&) = delete;

private:
    std::string previous_;
};

}  // namespace engine
