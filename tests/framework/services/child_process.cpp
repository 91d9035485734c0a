/*
 * Runs a function in a forked child and brings its outcome back as text, so a crash there does not
 * end the caller. The child sends its report, or the message of a raised exception, through a
 * pipe; the parent reads it to the end and then collects the exit status. Death by a signal or a
 * nonzero exit replaces the report.
 */
#include "child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

#include <fmt/format.h>

namespace services_test {

namespace {

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        done += static_cast<std::size_t>(put);
    }
}

std::string ReadAll(int fd) {
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return text;
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::string InChildProcess(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe to a child";
    const pid_t child = ::fork();
    if (child < 0) return "no child process";
    if (child == 0) {
        ::close(channel[0]);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& error) {
            report = fmt::format("raised: {}", error.what());
        }
        WriteAll(channel[1], report);
        // No exit handlers: the child shares the test process's state, which is not its own to
        // tear down.
        ::_exit(0);
    }
    ::close(channel[1]);
    // Read before waiting: a report larger than the pipe's buffer would block the child until it
    // is drained. The read can end only because the parent has closed its own write end.
    const std::string report = ReadAll(channel[0]);
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return fmt::format("killed by signal {}", WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fmt::format("exited with {}", WEXITSTATUS(status));
    return report;
}

}  // namespace services_test
