#pragma once

// The game's executable run as a player runs it, in a child process: its command line, its
// environment, optionally a file size limit (as `ulimit -f` or prlimit set it), and what it
// printed and how it ended. Several may run at once: start them all, then wait for each.

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app::testing {

struct Launch {
    std::vector<std::string> args;
    // Variables to set, or with no value to remove, over this process's environment.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    std::optional<rlim_t> file_size_limit;  // bytes
    double timeout_seconds = 60;            // then it is killed, and the run says so
    // Killed (SIGKILL) as soon as its standard output holds this text: a kill at a known point
    // of the play, however fast the machine is.
    std::optional<std::string> kill_once_printed;
};

struct Ended {
    int exit_status = -1;  // -1 unless it exited
    int signal = 0;        // the signal that ended it, if one did
    bool timed_out = false;
    bool killed_on_cue = false;  // Launch::kill_once_printed was printed
    std::string out, err;

    // For a failure message: how it ended and what it printed.
    std::string describe() const;
};

class PotteryProcess {
public:
    explicit PotteryProcess(const Launch& launch);
    ~PotteryProcess();
    PotteryProcess(const PotteryProcess&) = delete;
    PotteryProcess& operator=(const PotteryProcess&) = delete;

    // Reads what it prints until it ends (or its time is up) and reaps it.
    Ended wait();

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    double deadline_ = 0;
    std::optional<std::string> cue_;
};

inline Ended run_pottery(const Launch& launch) {
    return PotteryProcess(launch).wait();
}

}  // namespace app::testing
