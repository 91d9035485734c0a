#pragma once

// The program's memory as the system counts it: the resident set on the desktop (the kernel's
// figures), the WebAssembly memory in the browser (all the program can ever hold there).

namespace engine {

struct MemoryUse {
    double resident_mb = 0;  // now
    double peak_mb = 0;      // the highest so far
};

// Zeros where the system does not say.
MemoryUse memory_use();

}  // namespace engine
