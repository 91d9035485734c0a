#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The readable (demangled) name of a type, for log lines and error messages.
std::string type_name(const std::type_info& type);

template <class T>
std::string type_name_of(const T& value) {
    return type_name(typeid(value));
}

}  // namespace engine
