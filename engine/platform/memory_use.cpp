/*
 * Picks the process's memory figures out of the kernel's status text; if it cannot be opened, both
 * stay zero.
 */
#include "engine/platform/memory_use.h"

#include <fstream>
#include <sstream>
#include <string>

namespace engine {

MemoryUse memory_use() {
    MemoryUse use;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string key;
        double kb = 0;
        // "VmRSS: 20480 kB" gives the key with its colon and 20480, so 20 MB.
        fields >> key >> kb;
        if (key == "VmRSS:") use.resident_mb = kb / 1024.0;
        if (key == "VmHWM:") use.peak_mb = kb / 1024.0;
    }
    return use;
}

}  // namespace engine
