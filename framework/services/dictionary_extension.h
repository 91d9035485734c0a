#pragma once

// Extension operations on dictionaries: any map type with find, insert and the standard
// member types (std::map, std::unordered_map, ...). Each takes the dictionary by reference,
// or by pointer where an absent dictionary is to raise ArgumentAbsentError.

#include <concepts>

#include "engine/core/errors.h"

namespace GameUtils::Extension {

template <class Map>
concept Dictionary = requires(Map& map, const typename Map::value_type& pair) {
    typename Map::mapped_type;
    map.find(pair.first) != map.end();
    map.insert(pair);
    { map.empty() } -> std::convertible_to<bool>;
};

namespace detail {

template <class Map>
Map& Present(Map* source) {
    if (source == nullptr)
        throw engine::ArgumentAbsentError("The dictionary is null!", "The dictionary is null!");
    return *source;
}

}  // namespace detail

// Writes the pair's value under its key, adding the key when missing; returns source.
template <Dictionary Map>
Map& AddOrSet(Map& source, const typename Map::value_type& pair) {
    if (auto found = source.find(pair.first); found != source.end())
        found->second = pair.second;
    else
        source.insert(pair);
    return source;
}

template <Dictionary Map>
Map& AddOrSet(Map* source, const typename Map::value_type& pair) {
    return AddOrSet(detail::Present(source), pair);
}

// Whether source holds the pair's key with an equal value, by the value's ==. Absent
// values (null pointers, empty optionals) equal each other and nothing else.
template <Dictionary Map>
bool Exists(const Map& source, const typename Map::value_type& pair) {
    if (source.empty()) return false;
    const auto found = source.find(pair.first);
    return found != source.end() && found->second == pair.second;
}

template <Dictionary Map>
bool Exists(const Map* source, const typename Map::value_type& pair) {
    return Exists(detail::Present(source), pair);
}

}  // namespace GameUtils::Extension
