/*
 * Gives each Object a slot in the global generation table and retires it on destruction. Freed
 * slots are reused, last freed first, and the generation tells a slot's successive owners apart.
 */
#include "engine/core/object.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace engine {

namespace {

int g_next_instance_id = 1;
std::vector<std::uint32_t>& free_slots() {
    static auto* slots = new std::vector<std::uint32_t>();  // outlives every static object
    return *slots;
}

std::uint32_t allocate_slot() {
    auto& free = free_slots();
    if (!free.empty()) {
        std::uint32_t slot = free.back();
        free.pop_back();
        return slot;
    }
    static std::uint32_t next = 1;  // slot 0 means "no object"
    if (next >= detail::g_handle_capacity) {
        // The table starts at 1024 entries and doubles when next reaches the end: slot 1024 grows
        // it to 2048.
        std::uint32_t capacity =
            detail::g_handle_capacity == 0 ? 1024 : detail::g_handle_capacity * 2;
        auto* grown = static_cast<std::uint32_t*>(
            std::realloc(detail::g_handle_generations, capacity * sizeof(std::uint32_t)));
        if (grown == nullptr) throw std::bad_alloc();
        // realloc leaves the added part uninitialised, while the constructor counts up from 0.
        std::memset(grown + detail::g_handle_capacity, 0,
                    (capacity - detail::g_handle_capacity) * sizeof(std::uint32_t));
        detail::g_handle_generations = grown;
        detail::g_handle_capacity = capacity;
    }
    return next++;
}

}  // namespace

Object::Object() : slot_(allocate_slot()), instance_id_(g_next_instance_id++) {
    // Generations start at 1 so that a slot's first owner never matches a zeroed handle.
    generation_ = ++detail::g_handle_generations[slot_];
}

Object::~Object() {
    invalidate_handles();
}

void Object::invalidate_handles() noexcept {
    if (slot_ == 0) return;
    // Once the generation has moved on, a repeated call does nothing. This matters because the
    // destructor calls it too, and a slot listed twice would go to two objects. A first owner has
    // generation 1, its destruction makes it 2, and the next owner gets 3.
    if (detail::g_handle_generations[slot_] == generation_) {
        ++detail::g_handle_generations[slot_];
        free_slots().push_back(slot_);
    }
}

}  // namespace engine
