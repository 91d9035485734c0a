/*
 * Runs the game's executable in a child process and collects what it prints and how it ends. The
 * constructor makes two pipes, starts the clock and the child, and keeps the reading ends; wait()
 * then gathers both streams until they close or the time is up, and reaps the child. A pid_ above
 * zero means a child still to be reaped: wait() resets it, and otherwise the destructor kills and
 * reaps. Call wait() once, since it uses up both the pipes and the child.
 */
#include "pottery_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace app::testing {

namespace {

// The steady clock does not jump when the system's time is set, so a deadline keeps its length.
double seconds_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Inherited variables that the launch names are dropped first, and those with a value are then
// added, so an old value never stands beside its replacement.
std::vector<std::string> child_environment(const Launch& launch) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool replaced = false;
        for (const auto& [changed, value] : launch.environment)
            replaced = replaced || changed == name;
        if (!replaced) variables.push_back(variable);
    }
    for (const auto& [name, value] : launch.environment)
        if (value) variables.push_back(name + "=" + *value);
    return variables;
}

// The pointers lead into the given strings, which must outlive the result and stay unchanged. The
// null at the end is how execve finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

std::string Ended::describe() const {
    // The order matters: a child killed for time or on its cue also died of a signal, and the more
    // telling reason must win.
    std::string how =
        timed_out       ? "killed when its time was up"
        : killed_on_cue ? "killed once it had printed its cue"
        : signal != 0   ? "ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")"
                      : "exit status " + std::to_string(exit_status);
    return how + "\n--- stdout ---\n" + out + "--- stderr ---\n" + err;
}

PotteryProcess::PotteryProcess(const Launch& launch) {
    // Both lists are built before the fork, because allocating in the child could hang on a lock
    // that another thread held at that moment.
    std::vector<std::string> argv_texts{POTTERY_EXECUTABLE};
    argv_texts.insert(argv_texts.end(), launch.args.begin(), launch.args.end());
    std::vector<std::string> env_texts = child_environment(launch);
    std::vector<char*> argv = pointers(argv_texts), envp = pointers(env_texts);

    int out[2], err[2];
    // Close-on-exec keeps these descriptors out of the started programs; a stray copy of a writing
    // end would hold back the end of file that wait() reads for. The copies dup2 makes for the
    // child do not carry the flag.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    deadline_ = seconds_now() + launch.timeout_seconds;
    cue_ = launch.kill_once_printed;
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    // execve returns only if it failed, and the child then leaves with 127. It uses _exit so that
    // this process's exit handlers and buffered output are not run a second time.
    if (pid_ == 0) {
        // Only what is safe between fork and exec.
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        // The game must set up its own signal handling: start it from the default.
        ::signal(SIGXFSZ, SIG_DFL);
        if (launch.file_size_limit) {
            rlimit limit{*launch.file_size_limit, *launch.file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
}

PotteryProcess::~PotteryProcess() {
    // The test for a real child is vital: kill with -1 would signal every process it is allowed to
    // reach.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
}

Ended PotteryProcess::wait() {
    Ended ended;
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    std::string* texts[2] = {&ended.out, &ended.err};
    int open = 2;
    while (open > 0) {
        const double left = deadline_ - seconds_now();
        if (left <= 0) {
            ended.timed_out = true;
            ::kill(pid_, SIGKILL);
            break;
        }
        // Rounded up by a millisecond: with 0.0004 s left the product is cut to 0, and poll would
        // return at once, over and over, until the deadline.
        const int ready = ::poll(fds, 2, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        for (int i = 0; i < 2; ++i) {
            // On a timeout of poll both streams are skipped here, and the loop goes back to the
            // deadline. A closed pipe may report only a hang-up, so any event leads to a read.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
                // The whole output so far is searched, since the cue may arrive split between two
                // reads. After the kill the loop goes on, to collect what the pipes still hold.
                if (i == 0 && cue_ && !ended.killed_on_cue && ended.out.find(*cue_) != std::string::npos) {
                    ended.killed_on_cue = true;
                    ::kill(pid_, SIGKILL);
                }
            } else if (got == 0 || errno != EINTR) {
                // poll passes over a negative descriptor, so the other stream can be read on
                // alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    if (WIFEXITED(status)) ended.exit_status = WEXITSTATUS(status);
    // After a timeout the signal stays 0, as it was sent from here; after a kill on cue it is
    // recorded.
    if (WIFSIGNALED(status) && !ended.timed_out) ended.signal = WTERMSIG(status);
    return ended;
}

}  // namespace app::testing
