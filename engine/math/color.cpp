#include "engine/math/color.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

std::ostream& operator<<(std::ostream& os, const Color32& c) {
    // Unary + so the bytes print as numbers rather than characters.
    return os << "RGBA(" << +c.r << ", " << +c.g << ", " << +c.b << ", " << +c.a << ')';
}

}  // namespace engine
