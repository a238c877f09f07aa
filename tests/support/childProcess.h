#pragma once
// A piece of a test run in a forked child, so that what it sets up there (a
// file-size limit, dropped rights, a kill in the middle of a write) never
// reaches the test process. The child sees the test's objects as they were at
// the fork and ends with _exit: nothing of the test's state is written twice.
// Where the test process itself must meet the limit (a page that cannot be
// forked with its threads), FileSizeLimit sets it for a scope.

#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorixtest {

struct ChildEnd {
    bool exited = false;   // returned from run (else killed by a signal, or the fork failed)
    bool result = false;   // what run returned
    int signal = 0;        // the signal that ended it, when it did not exit
    bool setUpFailed = false;
};

// Runs setUp, then run, in a child; setUp returning false ends the child
// before run with setUpFailed.
inline ChildEnd runInChild(const std::function<bool()>& setUp, const std::function<bool()>& run)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (setUp && !setUp())
            _exit(3);
        _exit(run() ? 0 : 1);
    }
    ChildEnd end;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return end;
    if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
        return end;
    }
    end.setUpFailed = WIFEXITED(status) && WEXITSTATUS(status) == 3;
    end.exited = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
    end.result = end.exited && WEXITSTATUS(status) == 0;
    return end;
}

// In a child: a write that would make a file larger than bytes fails (EFBIG)
// instead of killing the process with SIGXFSZ, as a full disk would.
inline bool limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// In the test process, while it lives: writes that grow a file past `bytes`
// fail (EFBIG), as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace quorixtest
