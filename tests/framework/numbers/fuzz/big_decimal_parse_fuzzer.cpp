// BigDecimal::Parse on any text: a value that parses prints as text that parses back to the
// very same representation (mantissa and decimal count), so ToString loses nothing.
// FormatError is the only way to refuse text; any other exception is a bug and ends the run.

#include <cstdlib>

#include "engine/core/errors.h"
#include "engine/numeric/culture.h"
#include "framework/numbers/big_decimal.h"
#include "tests/framework/numbers/fuzz/fuzz_input.h"

using Patterns::BigDecimal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    engine::CultureScope culture(numbers_fuzz::culture_of(data[0]));
    BigDecimal value;
    try {
        value = BigDecimal::Parse(numbers_fuzz::text_of(data, size));
    } catch (const engine::FormatError&) {
        return 0;
    }
    BigDecimal again = BigDecimal::Parse(value.ToString());
    if (again.BigIntValue() != value.BigIntValue() || again.DecimalCount() != value.DecimalCount())
        std::abort();
    return 0;
}
