#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/numeric/big_integer.h"
#include "framework/numbers/big_decimal.h"

namespace numbers_test {

using engine::BigInteger;
using Patterns::BigDecimal;

// A representation written out: rep("15", 1) is 1.5 held as (15, 1).
inline BigDecimal rep(const std::string& mantissa, int decimals) {
    return BigDecimal::FromParts(BigInteger::parse(mantissa), decimals);
}

// "(15, 1)": how a failing representation reads in a test message.
inline std::string show(const BigDecimal& value) {
    return "(" + value.BigIntValue().to_string() + ", " + std::to_string(value.DecimalCount()) + ")";
}

#define EXPECT_REP(value, mantissa, decimals) \
    EXPECT_EQ(::numbers_test::show(value), ::numbers_test::show(::numbers_test::rep(mantissa, decimals)))

}  // namespace numbers_test
