// The other run's side of dataLocationOfAnotherRun(): asked through its
// environment, the run says the data location it was given and ends before
// its test framework starts. It runs after the run's home was made (that is
// made first of all), and its exit removes that home as a test's end does.

#include "otherRun.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

struct SayWhenAsked {
    SayWhenAsked()
    {
        if (!qEnvironmentVariableIsSet(smoketest::kSayDataLocation))
            return;
        // The name the test program's application would take from its
        // command line, so the location is the one its tests use.
        QCoreApplication::setApplicationName(QString::fromLocal8Bit(program_invocation_short_name));
        std::printf("data location: %s\n", qPrintable(smoketest::dataLocation()));
        std::fflush(stdout);
        std::exit(0);
    }
};

const SayWhenAsked g_sayWhenAsked;

} // namespace
