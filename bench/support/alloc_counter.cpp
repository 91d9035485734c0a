/*
 * Replaces the plain and array forms of global new and delete with malloc and free, adding one to
 * a shared counter for each new.
 */
#include "bench/support/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t g_allocations = 0;  // benchmarks run on one thread
}  // namespace

std::size_t bench::allocations() {
    return g_allocations;
}

void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc may return null for zero bytes, which would pass for failure here.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
