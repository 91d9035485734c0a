#pragma once

// GMP's memory as BigInteger hands it out, seen from tests: what GMP holds, and a failed
// allocation made to order.

#include <cstdint>

namespace engine::detail {

// Bytes GMP has taken on this thread less the bytes it has given back on this thread (a
// number made on one thread and dropped on another counts on both).
std::int64_t gmp_bytes_held();

// The next `successes` GMP allocations on this thread succeed and the one after fails as
// if memory had run out; a negative count turns this off.
void fail_gmp_allocation_after(int successes);

}  // namespace engine::detail
