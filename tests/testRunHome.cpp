// A test that ctest starts runs in a home of its own, made fresh for the run
// inside the folder its registration names (QUORIX_TEST_HOME, which HOME is
// set to): two runs of one build's tests side by side (the test command
// beside scripts/test-under-load.sh, or two people's) never share a data
// folder, settings, a macro library, a daily log, a profile file or Qt's
// runtime folder, which a test's set-up empties and fills as its own.
//
// Every test program has this linked in (quorix_add_test), whatever its
// main(): QtTest's, GoogleTest's or its own. It is made before any other
// static object of the program, so before anything reads those folders, and
// removed when the process that made it ends. A child the test starts, or
// forks, keeps the run's home; a test started by hand with another HOME
// keeps that one.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

class RunHome
{
public:
    RunHome()
    {
        const char* registered = std::getenv("QUORIX_TEST_HOME");
        const char* home = std::getenv("HOME");
        if (!registered || !*registered || !home || std::strcmp(registered, home) != 0)
            return;
        const std::string runs = std::string(registered) + "/runs";
        if (::mkdir(runs.c_str(), 0700) != 0 && errno != EEXIST)
            fail(runs);
        std::string made = runs + "/XXXXXX";
        if (!::mkdtemp(made.data()))
            fail(made);
        m_path = made;
        m_maker = ::getpid();
        // Qt wants its runtime folder private.
        if (::mkdir((made + "/run").c_str(), 0700) != 0)
            fail(made + "/run");
        ::setenv("HOME", made.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (made + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (made + "/config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (made + "/cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (made + "/run").c_str(), 1);
    }
    // Without Qt: its own static objects may be gone by now. A forked child
    // that ends through exit() leaves the home to the process that made it.
    ~RunHome()
    {
        if (m_path.empty() || ::getpid() != m_maker)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    RunHome(const RunHome&) = delete;
    RunHome& operator=(const RunHome&) = delete;

private:
    // The registered home, shared with every other run, is no place to run
    // in: the test fails before it starts rather than share it.
    [[noreturn]] void fail(const std::string& path)
    {
        std::fprintf(stderr, "cannot make this run's home %s: %s\n", path.c_str(), std::strerror(errno));
        if (!m_path.empty())
            ::rmdir(m_path.c_str());
        std::_Exit(1);
    }

    std::string m_path;
    pid_t m_maker = 0;
};

// 101: before every static object of default priority, in any file.
__attribute__((init_priority(101))) RunHome g_runHome;

} // namespace
