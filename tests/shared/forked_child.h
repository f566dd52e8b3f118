// Work done in a forked child process, so that what it sets up (a file size limit, another user,
// a mount namespace) stays out of the test process: what the work returns is the child's exit
// status, and what it writes to standard error is caught. The work runs no test assertions,
// which a child could not report; it says what it found through its status and its message.
#pragma once
#include <cerrno>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>

#include <sys/mman.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

struct ChildEnd {
    int status = -1; // the exit status, or -1 when a signal ended the child
    int signal = 0;  // the signal that ended it
    std::string err; // what it wrote to standard error
};

// Runs `work` in a child, and `meanwhile` (with the child's PID) in the test while the child
// runs; gives back how the child ended. An exception out of the work ends it with status 127.
inline ChildEnd run_forked(const std::function<int()>& work, const std::function<void(pid_t)>& meanwhile = {}) {
    const int err_fd = memfd_create("child-stderr", MFD_CLOEXEC);
    std::fflush(nullptr); // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err_fd, STDERR_FILENO);
        int status = 127;
        try {
            status = work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        std::fflush(nullptr);
        _exit(status);
    }
    ChildEnd end;
    if (pid < 0) {
        end.err = "cannot fork";
        close(err_fd);
        return end;
    }
    if (meanwhile) meanwhile(pid);
    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wait_status)) end.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) end.signal = WTERMSIG(wait_status);
    char buffer[4096];
    for (ssize_t n; (n = pread(err_fd, buffer, sizeof buffer, off_t(end.err.size()))) > 0;)
        end.err.append(buffer, size_t(n));
    close(err_fd);
    return end;
}

// In a forked child: `setup` (false from it: status 125), then `program` with `args` in `folder`
// (125 when it cannot be entered); returns only when the program cannot be run (126). The
// program is opened before the setup, which may take away the way to it (another user).
inline int run_program(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                       const std::function<bool()>& setup) {
    const int opened = open(program.c_str(), O_PATH | O_CLOEXEC);
    if (!setup() || chdir(folder.c_str()) != 0) return 125;
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    fexecve(opened, argv.data(), environ);
    return 126;
}

} // namespace test
