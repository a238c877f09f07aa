#include "timing.h"

#include <cerrno>
#include <ctime>

namespace timing {

void pauseMicroseconds(long microseconds)
{
    if (microseconds <= 0)
        return;
    // An absolute deadline, so a pause that a signal interrupts resumes for
    // the rest of the time instead of starting over.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += microseconds / 1000000;
    deadline.tv_nsec += (microseconds % 1000000) * 1000;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

} // namespace timing
