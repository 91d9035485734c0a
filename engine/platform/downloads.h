#pragma once

// Handing a file the game wrote to the player. On the desktop it is in the data folder, the
// player's already; in the browser the data folder lives in the page, so the page offers the
// file as a download.

#include <string>

namespace engine {

// Offers the file at `path` to the player under the name `name` (a download in the browser;
// nothing more on the desktop). False when the platform could not offer it.
bool offer_download(const std::string& path, const std::string& name);

}  // namespace engine
