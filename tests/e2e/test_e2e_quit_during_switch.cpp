// The real program asked to quit while the user types on, with a profile-switch
// key among the keys: A (which switches to the other profile) and the digits,
// pressed and let go one after the other at a typist's pace, while a quit
// signal comes a few milliseconds after an A. Whatever the switch was doing
// when the quit was taken (its key waiting for the GUI thread, its table or
// its lights on the way), every key report the program read is answered, in
// order, or is the last one and its key let go by the close; and the daily
// log says nothing was left unanswered. The moment a switch key's job waits
// for a GUI thread that has taken the quit, and so will never run it, is
// held rather than hoped for: the GUI thread is held at the quit's stop line
// while A is pressed and read.

#include "quorixProcess.h"
#include "switchProfileFiles.h"
#ifdef QUORIX_TEST_FUSE_FOLDER
#include "slowDataDisk.h"
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace {

using Reports = QuorixProcess::Reports;
using namespace switchProfileFiles;

constexpr int kWaitMs = 60000;
const char kSerial[] = "0123456789abcdef0123456789abcdef";
const char kSwitchLine[] = "m_session.profileIndex():";
constexpr uint8_t kDigit1 = 0x1E;
constexpr int kDigits = 10;

QString profilePath(const QuorixProcess& program)
{
    return program.dataFolder() + QStringLiteral("/UserConfig/Board26/") + QLatin1String(kSerial)
        + QStringLiteral("/quorixProFile.xml");
}

bool isKeyReport(const hidsim::Report& r)
{
    return r[0] == 0x01 && r[1] == 0x04;
}

// What the answer to a key report holds: A's switch sends nothing of its own,
// a digit goes out as itself in both profiles.
hidsim::Report expectedAnswer(const hidsim::Report& read)
{
    hidsim::Report answer{};
    answer[6] = read[6];
    int at = 8;
    for (int i = 8; i < 14; ++i) {
        if (read[i] && read[i] != kUsageA)
            answer[at++] = read[i];
    }
    return answer;
}

bool sameKeys(const hidsim::Report& written, const hidsim::Report& expected)
{
    if (written[6] != expected[6])
        return false;
    std::multiset<uint8_t> a(written.begin() + 8, written.begin() + 14), b(expected.begin() + 8, expected.begin() + 14);
    return a == b;
}

// The handle the program reads its keyboard's input on: the one that both
// reads key reports and writes answers (the others only wait, or only write).
std::optional<int> readingHandle(const Reports& read, const Reports& written, uint64_t from)
{
    std::set<int> readers, writers;
    for (const QuorixProcess::Report& r : read) {
        if (r.keyboard == 1 && r.written.timeNs >= from && isKeyReport(r.written.data))
            readers.insert(r.written.handle);
    }
    for (const QuorixProcess::Report& w : written) {
        if (w.keyboard == 1 && w.written.timeNs >= from && isKeyReport(w.written.data))
            writers.insert(w.written.handle);
    }
    std::optional<int> found;
    for (int h : readers) {
        if (writers.count(h)) {
            if (found)
                return std::nullopt;
            found = h;
        }
    }
    return found;
}

struct Unanswered {
    size_t read = 0;            // key reports read from the first switch key on
    size_t unanswered = 0;      // of them, answered by no report written after
    std::string first;          // where the answers stopped
};

// Walks the reports read in order and, for each, the reports written after it,
// in order: each read report's answer must come, after the previous one's.
// The last report read may instead be let go by the close (an empty report).
Unanswered matchAnswers(const Reports& read, const Reports& written, int handle, uint64_t from)
{
    Unanswered result;
    std::vector<hidsim::Written> answers;
    for (const QuorixProcess::Report& w : written) {
        if (w.keyboard == 1 && w.written.timeNs >= from && isKeyReport(w.written.data))
            answers.push_back(w.written);
    }
    size_t next = 0;
    for (const QuorixProcess::Report& r : read) {
        if (r.keyboard != 1 || r.written.handle != handle || r.written.timeNs < from || !isKeyReport(r.written.data))
            continue;
        ++result.read;
        const hidsim::Report expected = expectedAnswer(r.written.data);
        size_t at = next;
        while (at < answers.size()
               && (answers[at].timeNs < r.written.timeNs || !sameKeys(answers[at].data, expected)))
            ++at;
        if (at == answers.size()) {
            if (!result.unanswered) {
                std::ostringstream text;
                text << "read at " << r.written.timeNs << " ns, holding 0x" << std::hex << int(r.written.data[8]);
                result.first = text.str();
            }
            ++result.unanswered;
            continue;
        }
        next = at + 1;
    }
    return result;
}

// Types the digits, each pressed and let go, until the program has gone, and
// A when asked to.
class Typist
{
public:
    explicit Typist(const QuorixProcess& program)
        : m_thread([this, &program] {
            for (int i = 0; !m_stop; ++i) {
                const bool switchKey = m_switchAsked.exchange(false);
                const uint8_t usage = switchKey ? kUsageA : uint8_t(kDigit1 + i % kDigits);
                char press[32];
                std::snprintf(press, sizeof press, "keys 1 00 %02x", usage);
                if (!program.control(QString::fromLatin1(press)) || !program.control(QStringLiteral("keys 1 00")))
                    return;
                if (switchKey)
                    m_switchKeys.fetch_add(1);
                // A typist's pace: the stream goes on through the quit.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        })
    {
    }
    ~Typist()
    {
        m_stop = true;
        m_thread.join();
    }
    // Types A next; returns once it was pressed and let go.
    bool pressSwitchKey(int timeoutMs)
    {
        const int before = m_switchKeys.load();
        m_switchAsked = true;
        return QuorixProcess::waitFor([&] { return m_switchKeys.load() > before; }, timeoutMs);
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_switchAsked{false};
    std::atomic<int> m_switchKeys{0};
    std::thread m_thread;
};

struct QuitMoment {
    const char* name;
    int signalNumber;
    int afterSwitchKeyMs;
};

void PrintTo(const QuitMoment& moment, std::ostream* os)
{
    *os << moment.name;
}

class QuitDuringASwitch : public ::testing::TestWithParam<QuitMoment>
{
};

// The program started on the default profiles with B held in profile 1 and
// let go, its answers written.
void startAndSettle(QuorixProcess& program)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(profilePath(program)).path()));
    {
        const QByteArray content = defaultFile();
        QFile file(profilePath(program));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kWaitMs));
    ASSERT_TRUE(holdBInProfile1(program, kWaitMs)) << program.errorText().right(3000).toStdString();
    ASSERT_TRUE(program.control(QStringLiteral("keys 1 00")));
    ASSERT_TRUE(program.waitWritten(
        [](const Reports& all) {
            const auto last = lastKeyReport(all);
            return last && !holds(*last, kUsageX);
        },
        kWaitMs));
}

// The program ended normally, every key report read from `from` on was
// answered in order, nothing is left held and the daily log says nothing
// was left unanswered.
void expectEveryReportAnswered(QuorixProcess& program, uint64_t from)
{
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);

    const Reports read = program.read();
    const Reports written = program.written();
    const std::optional<int> handle = readingHandle(read, written, from);
    ASSERT_TRUE(handle.has_value()) << "no one handle both read key reports and answered them";
    const Unanswered result = matchAnswers(read, written, *handle, from);
    EXPECT_GT(result.read, 0u);
    EXPECT_EQ(result.unanswered, 0u) << "of " << result.read << " key reports read, the first unanswered "
                                     << result.first << "\n"
                                     << program.errorText().right(2000).toStdString();
    const auto last = lastKeyReport(written);
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(std::all_of(last->begin() + 6, last->end(), [](uint8_t b) { return b == 0; })) << "a key was left held";
    EXPECT_FALSE(program.dailyLogText().contains(QLatin1String("not answered")))
        << program.dailyLogText().right(2000).toStdString();
}

TEST_P(QuitDuringASwitch, AnswersEveryReportRead)
{
    const QuitMoment moment = GetParam();
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    ASSERT_NO_FATAL_FAILURE(startAndSettle(program));
    const uint64_t from = hidsim::nowNs();

    {
        Typist typist(program);
        // A switch there and back first, with the typing going on.
        for (int i = 0; i < 2; ++i) {
            const int switches = program.errorText().count(QLatin1String(kSwitchLine));
            ASSERT_TRUE(typist.pressSwitchKey(kWaitMs));
            ASSERT_TRUE(QuorixProcess::waitFor(
                [&] { return program.errorText().count(QLatin1String(kSwitchLine)) > switches; }, kWaitMs))
                << program.errorText().right(3000).toStdString();
        }
        ASSERT_TRUE(typist.pressSwitchKey(kWaitMs));
        // The moment of the quit after the switch key is what each case is.
        std::this_thread::sleep_for(std::chrono::milliseconds(moment.afterSwitchKeyMs));
        ASSERT_TRUE(program.quitBySignal(moment.signalNumber, kWaitMs));
    }
    expectEveryReportAnswered(program, from);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, QuitDuringASwitch,
    ::testing::Values(QuitMoment{"SigtermAtTheSwitchKey", SIGTERM, 0}, QuitMoment{"Sigterm5msAfter", SIGTERM, 5},
                      QuitMoment{"Sigterm10msAfter", SIGTERM, 10}, QuitMoment{"Sigint20msAfter", SIGINT, 20},
                      QuitMoment{"Sighup40msAfter", SIGHUP, 40}),
    [](const ::testing::TestParamInfo<QuitMoment>& info) { return std::string(info.param.name); });

#ifdef QUORIX_TEST_FUSE_FOLDER

// Whether `handle` read a press of A at or after `since`, and a key report
// after it: the reading thread takes each report before it reads the next,
// so A's function then waits for the GUI thread, and the reports behind it
// wait for that.
bool readBehindASwitchKey(const Reports& read, int handle, uint64_t since)
{
    bool switchKeyRead = false;
    for (const QuorixProcess::Report& r : read) {
        if (r.keyboard != 1 || r.written.handle != handle || r.written.timeNs < since || !isKeyReport(r.written.data))
            continue;
        if (switchKeyRead)
            return true;
        switchKeyRead = holds(r.written.data, kUsageA);
    }
    return false;
}

// The quit is taken by the GUI thread (it writes the stop line, before its
// event loop ends), and A is pressed right then, with the typing going on:
// the stop line's write is held on the data disk until A and a report behind
// it have been read. A's job then waits for a GUI thread that will never run
// it, every run, and so do the reports read behind it, until the key path
// ends: the job is answered without its switch, the reports behind it after
// it, and no switch is made.
TEST(QuitWhileASwitchKeyWaits, AnswersEveryReportRead)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a file system of its own";
    }
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    SlowDataDisk dataDisk;
    ASSERT_TRUE(dataDisk.mountUnder(program));
    ASSERT_NO_FATAL_FAILURE(startAndSettle(program));
    const uint64_t from = hidsim::nowNs();

    {
        Typist typist(program);
        std::optional<int> handle;
        ASSERT_TRUE(QuorixProcess::waitFor(
            [&] { return (handle = readingHandle(program.read(), program.written(), from)).has_value(); }, kWaitMs));
        const int switches = program.errorText().count(QLatin1String(kSwitchLine));
        dataDisk.disk.holdWritesOf("Stop collect log:");
        ASSERT_EQ(::kill(pid_t(program.pid()), SIGTERM), 0);
        ASSERT_TRUE(QuorixProcess::waitFor([&] { return dataDisk.disk.writesHeld() > 0; }, kWaitMs))
            << program.errorText().right(3000).toStdString();
        const uint64_t quitTaken = hidsim::nowNs();
        ASSERT_TRUE(typist.pressSwitchKey(kWaitMs));
        // The GUI thread is held in a write, which the quit watch takes for a
        // thread that cannot take the quit once it has lasted 1.3 s: the
        // stop line goes on as soon as A and a report behind it were read.
        const bool waited = QuorixProcess::waitFor(
            [&] { return readBehindASwitchKey(program.read(), *handle, quitTaken); }, kWaitMs);
        dataDisk.disk.releaseWrites();
        ASSERT_TRUE(waited) << "A was not read";
        ASSERT_TRUE(program.process().waitForFinished(kWaitMs));
        EXPECT_FALSE(program.errorText().contains(QLatin1String("the GUI thread is held")))
            << "the quit watch ended the program: the hold outlasted its bound";
        EXPECT_EQ(program.errorText().count(QLatin1String(kSwitchLine)), switches) << "a switch ran during the quit";
    }
    expectEveryReportAnswered(program, from);
    // A's job waited until the key path ended, and was answered there.
    EXPECT_TRUE(program.dailyLogText().contains(QLatin1String("Quit: 1 key function(s) read during the quit not run")))
        << program.dailyLogText().right(2000).toStdString();
}

#else

TEST(QuitWhileASwitchKeyWaits, AnswersEveryReportRead)
{
    GTEST_SKIP() << "built without libfuse3";
}

#endif

} // namespace
