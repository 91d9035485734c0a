#pragma once

// The process's memory as the kernel counts it.

namespace app {

struct MemoryUse {
    double resident_mb = 0;  // resident now
    double peak_mb = 0;      // the highest resident size so far
};

// Zeros where /proc cannot be read.
MemoryUse memory_use();

}  // namespace app
