#pragma once

// Files that outlive the program. On the desktop every file does. In the browser the data
// folder is a file system in memory whose copy in the page's IndexedDB is read before the
// game starts (by the page) and must be brought up to date after the game changes it.

namespace engine {

// Says that files were written or removed: in the browser, the IndexedDB copy is brought up
// to date soon after (changes in one frame are saved together); elsewhere nothing happens.
void files_changed();

}  // namespace engine
