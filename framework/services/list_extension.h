#pragma once

// Extension operations on lists (std::vector).

#include <cstddef>
#include <vector>

#include "engine/core/random.h"

namespace GameUtils::Extension {

// An element picked by the engine's shared generator; T's default value for an empty list.
// A list of one draws no number, so the generator's sequence stays where it was.
template <class T>
T Random(const std::vector<T>& list) {
    if (list.empty()) return T{};
    if (list.size() == 1) return list.front();
    return list[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(list.size())))];
}

// Appends bList's elements to list and returns list. Appending a list to itself doubles it:
// the count is read once.
template <class T>
std::vector<T>& AppendList(std::vector<T>& list, const std::vector<T>& bList) {
    const std::size_t count = bList.size();
    list.reserve(list.size() + count);  // so that bList's elements stay put when it is list
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(bList[i]);
    return list;
}

// Makes listB's content a copy of list's; listB stays the same object.
template <class T>
void CopyTo(const std::vector<T>& list, std::vector<T>& listB) {
    if (&list == &listB) return;
    listB.assign(list.begin(), list.end());
}

}  // namespace GameUtils::Extension
