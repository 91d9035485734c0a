#pragma once

// Counts the heap allocations the whole program makes (alloc_counter.cpp replaces the
// global operator new), so a benchmark can report how many one iteration makes.

#include <cstddef>

namespace bench {
std::size_t allocations();
}  // namespace bench
