#pragma once

// Ref<T>: the handle game code keeps to a scene object or component across frames.
// It reads as null once its target is destroyed (the handle's generation no longer
// matches the slot's), so a stale handle can be tested instead of dangling.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/errors.h"
#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target != nullptr) {
            const Object& object = *target;
            slot_ = object.slot_;
            generation_ = object.generation_;
        }
    }
    Ref(T& target) : Ref(&target) {}

    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.ptr_), slot_(other.slot_), generation_(other.generation_) {}

    // The target, or null when there is none or it has been destroyed.
    T* get() const noexcept {
        return ptr_ != nullptr && detail::handle_alive(slot_, generation_) ? ptr_ : nullptr;
    }
    explicit operator bool() const noexcept { return get() != nullptr; }

    // Access that fails loudly instead of touching freed memory.
    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }

    void reset() noexcept { *this = Ref(); }

    // The target as a derived type, or an empty handle when it is not one.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    // Handles compare by their live targets: two handles to destroyed objects are equal.
    template <class U>
    bool operator==(const Ref<U>& other) const noexcept {
        return get() == other.get();
    }
    bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }
    bool operator==(const T* other) const noexcept { return get() == other; }

private:
    template <class U>
    friend class Ref;

    T& checked() const {
        T* target = get();
        if (target == nullptr) {
            throw InvalidOperationError(ptr_ == nullptr
                                            ? "The reference is empty."
                                            : "The referenced object has been destroyed.");
        }
        return *target;
    }

    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
