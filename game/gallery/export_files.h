#pragma once

// A kept pot exported into the data folder's "Exports/" in both formats, "<entry>.glb" and
// "<entry>.stl", each handed to the player (in the browser, offered as a download).

#include <string>
#include <vector>

namespace Gallery {

// The paths written, glb first. EntryError when the entry cannot be read; InvalidOperationError
// "as <file>: <why>" when a format could not be written (the .glb may be out by then).
std::vector<std::string> ExportIntoTheDataFolder(const std::string& entry);

// Where the player finds the exported files, as the messages after an export say it: "to the
// Exports folder" on the desktop, "to Downloads" in the browser, which offers them there.
std::string WhereTheExportWent();

}  // namespace Gallery
