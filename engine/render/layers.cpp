/*
 * Keeps one table of 32 names, built on first use, which lookups scan and renames overwrite in
 * place.
 */
#include "engine/render/layers.h"

#include <array>

#include "engine/core/errors.h"

namespace engine {

namespace {

std::array<std::string, 32>& names() {
    static std::array<std::string, 32> table = [] {
        std::array<std::string, 32> t;
        t[Layers::kDefault] = "Default";
        t[Layers::kNoRaycast] = "NoRaycast";
        t[Layers::kUi] = "UI";
        t[Layers::kModel] = "Model";
        return t;
    }();
    return table;
}

}  // namespace

int Layers::name_to_layer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match layer 1.
    if (name.empty()) return -1;
    const auto& table = names();
    // If two layers share a name, the lower number is returned.
    for (int i = 0; i < 32; ++i)
        if (table[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::layer_to_name(int layer) {
    if (layer < 0 || layer > 31) return {};
    return names()[static_cast<std::size_t>(layer)];
}

void Layers::set_name(int layer, std::string name) {
    if (layer < 0 || layer > 31) throw ArgumentError("A layer is a number from 0 to 31.", "layer");
    // The old name stops resolving; an empty one leaves the layer unnamed.
    names()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine
