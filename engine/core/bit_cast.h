#pragma once

// engine::bit_cast: std::bit_cast where the library has it; a copy of the bytes where it does
// not (the browser build's libc++ 13), which compilers turn into the same single move.

#include <bit>
#include <cstring>
#include <type_traits>

namespace engine {

template <class To, class From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
             std::is_trivially_copyable_v<From>)
To bit_cast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

}  // namespace engine
