// The LargeNumber text constructor on any text, and printing: a value that parses prints as
// text that, read and printed again, settles at once. The first print rounds to two decimals
// (and may carry into the next suffix, "999.999K" to "1000.00K" to "1.00M"); after that
// printing loses nothing, so the second and third prints agree.
//
// Refusals: the constructor only splits off the suffix, parses the rest and normalises it by
// dividing or multiplying by a thousand. FormatError (text that is not a number, an unknown
// suffix) is its one legitimate refusal. It never divides by anything but a thousand, so a
// DivisionByZeroError is a bug; an OverflowError could only come from a power of a thousand
// past 2^31, which text that fits in memory cannot reach, so it is a bug too. Both end the run.
//
// Past the suffix table ToString prints a power of ten ("1.50e249"), which the constructor
// does not read: a print that does not parse back ends the check for that value.

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/errors.h"
#include "engine/numeric/culture.h"
#include "framework/numbers/large_number.h"
#include "tests/framework/numbers/fuzz/fuzz_input.h"

using Patterns::LargeNumber;

namespace {

std::optional<LargeNumber> read(std::string_view text) {
    try {
        return LargeNumber(text);
    } catch (const engine::FormatError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    engine::CultureScope culture(numbers_fuzz::culture_of(data[0]));
    std::optional<LargeNumber> n = read(numbers_fuzz::text_of(data, size));
    if (!n) return 0;
    std::optional<LargeNumber> n2 = read(n->ToString());
    if (!n2) return 0;
    std::string t2 = n2->ToString();
    std::optional<LargeNumber> n3 = read(t2);
    if (!n3) return 0;
    if (n3->ToString() != t2) std::abort();
    return 0;
}
