#pragma once

// The gallery from the command line: `pottery --gallery` lists the kept pots,
// `pottery --export ENTRY --format glb|stl --out FILE` writes one out. Neither plays.

#include <functional>
#include <string>
#include <string_view>

namespace app {

using Print = std::function<void(std::string_view)>;

// One line a kept pot, newest first: its name and when it was made, or why it cannot be read
// (and a warning in the log). Returns the exit status: 0.
int list_gallery(const Print& print);
// Writes the entry as glb or stl to `out`; 1, with the reason on stderr, when the entry is not
// one of the gallery's, cannot be read, or the file cannot be written.
int export_kept_pot(const std::string& entry, const std::string& format, const std::string& out,
                    const Print& print);
// Exports the entry into the data folder's Exports/ in both formats and prints the paths;
// false (the reason in the log) when one could not be written.
bool export_into_the_data_folder(const std::string& entry, const Print& print);

}  // namespace app
