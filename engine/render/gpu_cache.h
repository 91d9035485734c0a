#pragma once

// GpuCache: what a graphics device keeps for a mesh or texture (buffers, a texture object),
// with the version of the data it was made from. The device alone knows its contents; the
// owner only holds it, so the copy goes when the asset goes.

#include <cstdint>
#include <memory>

namespace engine {

struct GpuCache {
    std::shared_ptr<void> data;
    std::uint64_t version = 0;  // the asset's version the data was made from
    std::uint64_t device_id = 0;  // the device that made it
};

}  // namespace engine
