#pragma once

// InChildProcess: runs a piece of a test in a child process, for what would change the whole
// test process (a file size limit, a private mount) or may kill it.

#include <functional>
#include <string>

namespace services_test {

// What `body` returned in the child, or how the child ended when it did not return
// ("killed by signal 25", "raised: <what>").
std::string InChildProcess(const std::function<std::string()>& body);

}  // namespace services_test
