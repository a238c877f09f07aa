// Programs started through a helper that keeps the start-up limits (see the header).

#include "processSpawn.h"

#include <QByteArray>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace processSpawn {

namespace {

// A request is a 32-bit length, then the argument count, the environment
// count (32 bits each) and that many NUL-terminated strings; the reply is the
// spawn's error number, 0 when the program was executed.
constexpr std::uint32_t kMaxRequest = 4u << 20;  // far above what exec accepts
// The helper answers as soon as the program is executed or has failed to be.
constexpr int kReplyTimeoutMs = 10000;

std::mutex g_mutex;
int g_helper = -1;              // our end of the helper's socket
std::vector<pid_t> g_ownChildren;  // spawned without the helper, to be reaped

bool readAll(int fd, void* data, size_t size)
{
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool writeAll(int fd, const void* data, size_t size)
{
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        // No SIGPIPE when the other end has gone: the failure is the answer.
        const ssize_t n = send(fd, at, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

// Default dispositions for every signal, none blocked, nothing but 0, 1 and 2
// open, and a session of its own, so the program is detached from ours.
int spawnClean(pid_t* pid, const char* path, char* const argv[], char* const envp[])
{
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    if (int error = posix_spawnattr_init(&attributes))
        return error;
    if (int error = posix_spawn_file_actions_init(&actions)) {
        posix_spawnattr_destroy(&attributes);
        return error;
    }
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    int error = posix_spawnattr_setsigdefault(&attributes, &all);
    if (!error)
        error = posix_spawnattr_setsigmask(&attributes, &none);
    if (!error)
        error = posix_spawnattr_setflags(&attributes,
                                         POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
    if (!error)
        error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!error)
        error = posix_spawn(pid, path, &actions, &attributes, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error;
}

// The request's strings as exec wants them: argv then envp, each ending in null.
bool parseRequest(std::vector<char>& payload, std::vector<char*>* argv, std::vector<char*>* envp)
{
    if (payload.size() < 8 || payload.back() != '\0')
        return false;
    std::uint32_t counts[2];
    std::memcpy(counts, payload.data(), sizeof counts);
    char* at = payload.data() + 8;
    char* const end = payload.data() + payload.size();
    for (int list = 0; list < 2; ++list) {
        std::vector<char*>& out = list == 0 ? *argv : *envp;
        out.clear();
        for (std::uint32_t i = 0; i < counts[list]; ++i) {
            if (at >= end)
                return false;
            out.push_back(at);
            at += std::strlen(at) + 1;
        }
        out.push_back(nullptr);
    }
    return at == end && argv->size() > 1;
}

[[noreturn]] void helperMain(int fd)
{
    // The helper itself: nothing of the program's own signal handling, and
    // no descriptor but its socket.
    for (int sig = 1; sig < NSIG; ++sig)
        signal(sig, SIG_DFL);
    // The kernel reaps the programs: the helper never waits for one.
    signal(SIGCHLD, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    prctl(PR_SET_NAME, "quorix-launch", 0, 0, 0);
    if (fd != 3) {
        if (dup2(fd, 3) < 0)
            _exit(1);
        fd = 3;
    }
    closefrom(4);

    std::vector<char> payload;
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (;;) {
        std::uint32_t length = 0;
        if (!readAll(fd, &length, sizeof length) || length > kMaxRequest)
            _exit(0);
        payload.resize(length);
        if (!readAll(fd, payload.data(), length))
            _exit(0);
        std::int32_t error = EINVAL;
        if (parseRequest(payload, &argv, &envp)) {
            pid_t pid = 0;
            error = spawnClean(&pid, argv[0], argv.data(), envp.data());
        }
        if (!writeAll(fd, &error, sizeof error))
            _exit(0);
    }
}

QByteArray request(const QString& program, const QStringList& arguments, const QStringList& environment)
{
    QByteArray strings;
    auto add = [&](const QString& text) {
        strings += text.toLocal8Bit();
        strings += '\0';
    };
    add(program);
    for (const QString& argument : arguments)
        add(argument);
    for (const QString& variable : environment)
        add(variable);
    const std::uint32_t header[3] = {std::uint32_t(8 + strings.size()), std::uint32_t(arguments.size() + 1),
                                     std::uint32_t(environment.size())};
    return QByteArray(reinterpret_cast<const char*>(header), sizeof header) + strings;
}

// The helper's answer; false when it is gone or does not answer.
bool askHelper(const QByteArray& message, int* error)
{
    if (!writeAll(g_helper, message.constData(), size_t(message.size())))
        return false;
    pollfd wait{g_helper, POLLIN, 0};
    int ready;
    do
        ready = poll(&wait, 1, kReplyTimeoutMs);
    while (ready < 0 && errno == EINTR);
    std::int32_t reply = 0;
    if (ready <= 0 || !readAll(g_helper, &reply, sizeof reply))
        return false;
    *error = reply;
    return true;
}

int spawnHere(const QByteArray& message)
{
    // Programs spawned earlier by this process itself are reaped as they end.
    for (auto it = g_ownChildren.begin(); it != g_ownChildren.end();)
        it = waitpid(*it, nullptr, WNOHANG) != 0 ? g_ownChildren.erase(it) : it + 1;
    std::vector<char> payload(message.constBegin() + 4, message.constEnd());
    std::vector<char*> argv;
    std::vector<char*> envp;
    if (!parseRequest(payload, &argv, &envp))
        return EINVAL;
    pid_t pid = 0;
    const int error = spawnClean(&pid, argv[0], argv.data(), envp.data());
    if (!error)
        g_ownChildren.push_back(pid);
    return error;
}

} // namespace

bool startHelper()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_helper >= 0)
        return true;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (pid == 0) {
        close(ends[0]);
        helperMain(ends[1]);
    }
    close(ends[1]);
    g_helper = ends[0];
    return true;
}

bool startDetached(const QString& program, const QStringList& arguments, QString* error)
{
    if (!program.startsWith(QLatin1Char('/'))) {
        if (error)
            *error = QStringLiteral("not an absolute path");
        return false;
    }
    const QByteArray message = request(program, arguments, QProcessEnvironment::systemEnvironment().toStringList());
    if (message.size() - 4 > int(kMaxRequest)) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(E2BIG));
        return false;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    int result = 0;
    if (g_helper < 0 || !askHelper(message, &result)) {
        if (g_helper >= 0) {
            // A helper that failed once is not asked again.
            close(g_helper);
            g_helper = -1;
        }
        result = spawnHere(message);
    }
    if (result != 0 && error)
        *error = QString::fromLocal8Bit(std::strerror(result));
    return result == 0;
}

} // namespace processSpawn
