#pragma once

// Handing a file the game wrote to the player. On the desktop it is in the data folder, the
// player's already; in the browser the data folder lives in the page, so the page offers the
// file as a download.

#include <string>

namespace engine {

// Offers the file at `path` to the player under the name `name` (a download in the browser;
// nothing more on the desktop). False when the platform could not offer it.
bool offer_download(const std::string& path, const std::string& name);

// True where an offered file goes on to the player's downloads (the browser), false where it
// stays in the data folder only (the desktop): what the game tells the player depends on it.
bool offers_downloads();

}  // namespace engine
