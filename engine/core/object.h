#pragma once

// Object: the base of everything the engine owns and game code refers to through Ref<T>
// (scene objects and components). Each object has a unique instance id and a slot in the
// process-wide handle table; destroying the object bumps the slot's generation, so every
// handle to it reads as null from then on, even while its memory is still held.

#include <cstdint>

namespace engine {

template <class T>
class Ref;

namespace detail {

// Generation per handle slot. Plain constant-initialised globals (never freed), so handles
// stay safe to test during static destruction and from any translation unit.
inline std::uint32_t* g_handle_generations = nullptr;
inline std::uint32_t g_handle_capacity = 0;

inline bool handle_alive(std::uint32_t slot, std::uint32_t generation) noexcept {
    return slot != 0 && g_handle_generations[slot] == generation;
}

}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique among all objects this process has made; never reused.
    int instance_id() const noexcept { return instance_id_; }

    // False once the engine has destroyed the object.
    bool alive() const noexcept { return detail::handle_alive(slot_, generation_); }

protected:
    Object();
    virtual ~Object();

    // Makes every handle to this object read as null. Called once, when it is destroyed.
    void invalidate_handles() noexcept;

private:
    template <class T>
    friend class Ref;

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    int instance_id_ = 0;
};

}  // namespace engine
