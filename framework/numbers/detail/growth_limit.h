#pragma once

// How much longer than its operands a number an operation may make. A decimal count is a
// 32-bit number that a 45-byte record can set to two billion; the exact result of adding
// one to such a decimal, or of printing it, would take minutes and gigabytes.

namespace Patterns::detail {

inline constexpr double kMaxGrowthDigits = 1000000;

// OverflowError when a number of `built_digits` digits would be more than kMaxGrowthDigits
// digits longer than the longest operand it is made from (`operand_digits`).
void require_growth_within_limit(double built_digits, double operand_digits);

}  // namespace Patterns::detail
