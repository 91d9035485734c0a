#pragma once

// Layers: names for the 32 object layers. Cameras draw the layers in their culling mask;
// ray casts skip the layers outside theirs.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kDefault = 0;
    static constexpr int kNoRaycast = 2;
    static constexpr int kUi = 5;
    static constexpr int kModel = 8;
    static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;

    // The layer with this name, or -1.
    static int name_to_layer(std::string_view name);
    // The name of a layer, empty for an unnamed one.
    static std::string layer_to_name(int layer);
    static void set_name(int layer, std::string name);
    // The mask with the bit of each named layer set; unknown names add nothing.
    template <class... Names>
    static std::uint32_t mask(Names... names) {
        std::uint32_t out = 0;
        ((out |= bit(name_to_layer(names))), ...);
        return out;
    }
    static std::uint32_t bit(int layer) {
        return layer < 0 ? 0u : (1u << (static_cast<unsigned>(layer) % 32u));
    }
};

}  // namespace engine
