#pragma once

// The command line of `pottery`.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool autoplay = false;  // forced; without a display the game plays itself anyway
    int pots = 1;           // autoplay: pots to make, with a reload between them
    std::optional<std::string> data;  // the data folder for pictures and files
};

// A command line the game cannot run; the message says why.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options parse_options(const std::vector<std::string>& args);
const char* usage();

}  // namespace app
