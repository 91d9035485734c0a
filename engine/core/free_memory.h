#pragma once

// Hands the memory the allocator keeps free back to the system. glibc keeps what a program
// frees in its arenas for later, so after a burst of large, short-lived buffers (a scene's
// worth on a reload, a picture and its PNG) the resident size stays at the burst's height;
// elsewhere it does nothing.

namespace engine {

void release_free_memory();

}  // namespace engine
