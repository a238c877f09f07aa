// A program that says what it inherited from whoever started it: its
// arguments, the signals not at their default disposition, the blocked
// signals, the open descriptors above 2, whether it leads a session of its
// own and its real-time CPU time limit. The report goes whole (by a rename)
// to the file that QUORIX_INHERIT_REPORT names.

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const char* target = std::getenv("QUORIX_INHERIT_REPORT");
    if (!target)
        return 2;
    std::string report = "args:";
    for (int i = 1; i < argc; ++i)
        report += std::string(" ") + argv[i];
    report += "\nnot default:";
    sigset_t blocked;
    sigprocmask(SIG_SETMASK, nullptr, &blocked);
    std::string blockedList;
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction action {};
        if (sigaction(sig, nullptr, &action) == 0 && action.sa_handler != SIG_DFL)
            report += " " + std::to_string(sig);
        if (sigismember(&blocked, sig) == 1)
            blockedList += " " + std::to_string(sig);
    }
    report += "\nblocked:" + blockedList + "\ndescriptors:";
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(fds)) {
            const int fd = std::atoi(entry->d_name);
            if (entry->d_name[0] != '.' && fd > 2 && fd != dirfd(fds))
                report += std::string(" ") + entry->d_name;
        }
        closedir(fds);
    }
    report += std::string("\nsession leader: ") + (getsid(0) == getpid() ? "yes" : "no");
    rlimit limit{};
    getrlimit(RLIMIT_RTTIME, &limit);
    report += "\nrttime: " + std::to_string(limit.rlim_cur) + " " + std::to_string(limit.rlim_max) + "\n";

    const std::string part = std::string(target) + ".part";
    FILE* out = std::fopen(part.c_str(), "w");
    if (!out)
        return 3;
    std::fputs(report.c_str(), out);
    std::fclose(out);
    return std::rename(part.c_str(), target) == 0 ? 0 : 4;
}
