#include "appPlatformCrash.h"

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char kNoticeName[] = "crash.pending";
constexpr std::size_t kPathMax = 4096;
const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Everything the handler reads is prepared beforehand in static storage.
char g_dataDir[kPathMax];
char g_dumpDir[kPathMax];
// The dump folder as the user knows it, for the standard error output.
char g_shownDumpDir[kPathMax];
std::atomic<bool> g_ready{false};
// g_dataDir is a descriptor's name in /proc/self/fd.
std::atomic<bool> g_dataDirHeld{false};
// The dump folder below the data folder, as crashDumpFolder() makes it.
const char kDumpBelow[] = "/dump";
std::atomic<long> g_utcOffset{0};
std::atomic_flag g_inHandler = ATOMIC_FLAG_INIT;
alignas(16) char g_altStack[64 * 1024];

// ---- async-signal-safe helpers: no allocation, no locks, no stdio ----

struct Buffer {
    char data[kPathMax + 256];
    std::size_t len = 0;

    void add(const char* s)
    {
        while (*s && len + 1 < sizeof(data))
            data[len++] = *s++;
        data[len] = '\0';
    }
    void addNumber(unsigned long long v, int minDigits = 1, int base = 10)
    {
        char digits[32];
        int n = 0;
        do {
            const int d = int(v % base);
            digits[n++] = char(d < 10 ? '0' + d : 'a' + d - 10);
            v /= base;
        } while (v && n < 32);
        while (n < minDigits && n < 32)
            digits[n++] = '0';
        while (n > 0 && len + 1 < sizeof(data))
            data[len++] = digits[--n];
        data[len] = '\0';
    }
};

void writeAll(int fd, const char* s, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        s += w;
        n -= std::size_t(w);
    }
}

void writeText(int fd, const Buffer& b)
{
    writeAll(fd, b.data, b.len);
}

// Creates every folder of the path, as a whole-path mkdir would.
void makePath(const char* path)
{
    char p[kPathMax];
    std::size_t n = 0;
    while (path[n] && n + 1 < sizeof(p)) {
        p[n] = path[n];
        ++n;
    }
    p[n] = '\0';
    for (std::size_t i = 1; i <= n; ++i) {
        if (p[i] == '/' || p[i] == '\0') {
            const char c = p[i];
            p[i] = '\0';
            ::mkdir(p, 0700);
            p[i] = c;
        }
    }
}

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void civilFromDays(long long z, int* y, unsigned* m, unsigned* d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = int(yy + (*m <= 2));
}

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// The dump folder as the user knows it now. A data folder held through its
// descriptor's name in /proc goes with the folder when it is renamed while
// the program runs, and the path taken when it was found then names the old
// place: the kernel's link names where the folder is now.
void addShownDumpFolder(Buffer* out)
{
    if (g_dataDirHeld.load()) {
        char now[kPathMax];
        const ssize_t n = ::readlink(g_dataDir, now, sizeof now - 1);
        if (n > 0 && now[0] == '/' && std::size_t(n) < sizeof now - 1) {
            now[n] = '\0';
            out->add(now);
            out->add(kDumpBelow);
            return;
        }
    }
    out->add(g_shownDumpDir);
}

void crashHandler(int sig, siginfo_t* info, void*)
{
    if (g_inHandler.test_and_set()) {
        // Another thread is writing the report and will end the process.
        for (;;)
            ::pause();
    }
    Buffer dumpPath;
    int fd = -1;
    if (g_ready.load()) {
        ::mkdir(g_dataDir, 0700);
        makePath(g_dumpDir);

        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const long long local = (long long)now.tv_sec + g_utcOffset.load();
        long long days = local / 86400;
        long long secs = local % 86400;
        if (secs < 0) {
            secs += 86400;
            --days;
        }
        int year;
        unsigned month, day;
        civilFromDays(days, &year, &month, &day);

        Buffer name;
        name.addNumber(unsigned(year), 4);
        name.add("_");
        name.addNumber(month, 2);
        name.add("_");
        name.addNumber(day, 2);
        name.add("_");
        name.addNumber(unsigned(secs / 3600), 2);
        name.add("_");
        name.addNumber(unsigned(secs % 3600 / 60), 2);
        name.add("_");
        name.addNumber(unsigned(secs % 60), 2);
        name.add(".dmp");

        dumpPath.add(g_dumpDir);
        dumpPath.add("/");
        dumpPath.add(name.data);
        // A dump of the same second replaces the earlier one.
        fd = ::open(dumpPath.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

        Buffer notice;
        notice.add(g_dumpDir);
        notice.add("/");
        notice.add(kNoticeName);
        int nfd = ::open(notice.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (nfd < 0) {
            // No dump folder (a file in its place, no room): the next start
            // still has to learn of the crash.
            Buffer fallback;
            fallback.add(g_dataDir);
            fallback.add("/");
            fallback.add(kNoticeName);
            nfd = ::open(fallback.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        }
        if (nfd >= 0) {
            writeAll(nfd, name.data, name.len);
            ::close(nfd);
        }
    }

    Buffer head;
    head.add("Exe Crash\nsignal: ");
    head.addNumber(unsigned(sig));
    head.add(" (");
    head.add(signalName(sig));
    head.add(")\n");
    // Only a fault the kernel raised has an address; for a signal sent by a
    // process (kill, raise, abort) the field holds the sender's process id.
    if (info && info->si_code > 0) {
        head.add("address: 0x");
        head.addNumber((unsigned long long)(uintptr_t)info->si_addr, 1, 16);
        head.add("\n");
    }
    head.add("process: ");
    head.addNumber(unsigned(::getpid()));
    head.add("\nthread: ");
    head.addNumber((unsigned long long)::syscall(SYS_gettid));
    head.add("\nbacktrace:\n");

    void* frames[128];
    const int count = ::backtrace(frames, 128);
    if (fd >= 0) {
        writeText(fd, head);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    writeText(STDERR_FILENO, head);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // Only a dump that was written is named.
    if (fd >= 0) {
        Buffer where;
        where.add("dump: ");
        addShownDumpFolder(&where);
        where.add(dumpPath.data + std::strlen(g_dumpDir));
        where.add("\n");
        writeText(STDERR_FILENO, where);
    }
    // The disposition is back to the default: end as the signal would have.
    ::raise(sig);
}

bool copyPath(const QString& path, char* out)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.isEmpty() || std::size_t(bytes.size()) >= kPathMax - 64)
        return false;
    std::memcpy(out, bytes.constData(), std::size_t(bytes.size()) + 1);
    return true;
}

} // namespace

namespace appPlatform {

bool installCrashHandler()
{
    // The first call of backtrace() loads its unwinder; do it now, not in the
    // handler.
    void* frame[1];
    ::backtrace(frame, 1);

    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof(g_altStack);
    ss.ss_flags = 0;
    bool ok = ::sigaltstack(&ss, nullptr) == 0;

    struct sigaction sa{};
    sa.sa_sigaction = crashHandler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    for (int sig : kSignals)
        ok = ::sigaction(sig, &sa, nullptr) == 0 && ok;
    return ok;
}

QString crashDumpFolder(const QString& dataFolder)
{
    return dataFolder + QLatin1String(kDumpBelow);
}

void setCrashDataFolder(const QString& dataFolder, const QString& shownFolder)
{
    g_ready.store(false);
    g_utcOffset.store(QDateTime::currentDateTime().offsetFromUtc());
    if (!copyPath(dataFolder, g_dataDir) || !copyPath(crashDumpFolder(dataFolder), g_dumpDir))
        return;
    if (shownFolder.isEmpty() || !copyPath(crashDumpFolder(shownFolder), g_shownDumpDir))
        std::memcpy(g_shownDumpDir, g_dumpDir, sizeof g_shownDumpDir);
    g_dataDirHeld.store(dataFolder.startsWith(QLatin1String("/proc/self/fd/")));
    g_ready.store(true);
}

QString takeCrashNotice(const QString& dataFolder)
{
    QFile notice(crashDumpFolder(dataFolder) + QLatin1Char('/') + QLatin1String(kNoticeName));
    if (!notice.exists())
        notice.setFileName(dataFolder + QLatin1Char('/') + QLatin1String(kNoticeName));
    if (!notice.exists())
        return QString();
    QString name;
    if (notice.open(QIODevice::ReadOnly))
        name = QString::fromLocal8Bit(notice.readAll().left(256)).trimmed();
    notice.close();
    notice.remove();
    return name.isEmpty() ? QStringLiteral("?") : name;
}

ThreadCrashStack::ThreadCrashStack()
{
    constexpr std::size_t kSize = 64 * 1024;
    m_stack = std::malloc(kSize);
    if (!m_stack)
        return;
    stack_t ss{};
    ss.ss_sp = m_stack;
    ss.ss_size = kSize;
    if (::sigaltstack(&ss, nullptr) != 0) {
        std::free(m_stack);
        m_stack = nullptr;
    }
}

ThreadCrashStack::~ThreadCrashStack()
{
    if (!m_stack)
        return;
    stack_t ss{};
    ss.ss_flags = SS_DISABLE;
    ::sigaltstack(&ss, nullptr);
    std::free(m_stack);
}

} // namespace appPlatform
