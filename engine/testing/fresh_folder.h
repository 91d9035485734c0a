#pragma once

#include <string>
#include <string_view>

namespace engine::testing {

// Makes a new, empty folder in the system's temporary folder, named `prefix` and a random
// tag, and returns its path; the name is claimed by making the folder, so parallel test
// processes never share one. (Neither a process id nor mkdtemp will do under node: every
// process there has the same id, and mkdtemp's names come from a coarse clock.)
std::string make_fresh_folder(std::string_view prefix);

}  // namespace engine::testing
