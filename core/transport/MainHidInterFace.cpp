#include "MainHidInterFace.h"
#include "appPlatformCrash.h"
#include "appPlatformQuitSignals.h"

#include "diagnostics.h"
#include "keyboardIdentity.h"
#include "realtimeKit.h"
#include "Timer.h"
#include "timing.h"

#include <hidapi/hidapi.h>

#include <QMetaType>
#include <QTimer>

#include <pthread.h>

#include <algorithm>
#include <vector>
#include <chrono>
#include <thread>

#include <cerrno>
#include <cstring>

namespace {

constexpr int kShakeHandsIntervalMs = 700;
// How long a close may spend on the releases of what is held; nothing is
// written once a write failed, so an unplugged keyboard costs the close nothing.
constexpr auto kCloseWriteBound = std::chrono::milliseconds(200);
using KeyboardBytes = std::array<unsigned char, 8>;
// A reading thread blocks in its wait for at most this long, so what the
// reading side owes without a report (the engine's idle work) is done within
// it; a quiet keyboard costs one wake-up per bound. A close does not wait for
// it: it ends the wait at once.
constexpr int kReadBoundMs = 100;
// The second reading thread's bound: on a quiet keyboard it has nothing to do
// that the first does not, so it wakes less often.
constexpr int kSecondReadBoundMs = 200;
// While the answerer holds reports behind the GUI thread: the GUI thread
// cannot interrupt a read, so the reader looks again this soon.
constexpr int kOwedTurnMs = 1;
// A keyboard whose reads fail (unplugged, and closed only when its removal
// notice comes, if ever) is tried again after pauses that grow to a second,
// instead of being read in a tight loop for the rest of the run.
constexpr auto kFirstReadRetry = std::chrono::milliseconds(10);
constexpr auto kLongestReadRetry = std::chrono::milliseconds(1000);
// The transport whose reading side the calling thread is, if any.
thread_local const MainHidInterFace* t_readingSideOf = nullptr;
// The real-time priority asked for the reading thread: below what audio
// servers take, above every thread that is not real-time.
constexpr int kReadingThreadPriority = 10;
constexpr int kLightBatchSize = 10;      // one colour frame: 8 key packets, 2 side packets
constexpr size_t kLightQueueLimit = 30;

constexpr int kExchangeAttempts = 3;
constexpr long kExchangePauseMs = 250;
constexpr int kReplyWaitMs = 500;
constexpr int kStaleReportLimit = 64;
// How often the exchange's pauses and reply waits look for a quit signal.
constexpr long kQuitCheckMicroseconds = 10000;
// Input reports waiting for the GUI thread; about a second of fast typing
// with room to spare, a fraction of a second of a flood. Beyond it only key
// states nobody has answered yet are kept, up to the hard limit (16 seconds
// of a keyboard sending a new state every millisecond, about a megabyte).
constexpr size_t kInboundLimit = 256;
constexpr size_t kInboundHardLimit = 16384;

const char kUdevRuleFile[] = "/etc/udev/rules.d/60-quorix.rules";
const QString kUnknownKeyboardName = QStringLiteral("Keyboard Name");
const QString kUnsupportedKeyboardName = QStringLiteral("NotSupportHid");

// The HID library is released only when the last open keyboard closes.
std::mutex g_openKeyboardsMutex;
int g_openKeyboards = 0;
// The open transports, for a quit the GUI thread cannot take; a close takes
// its transport out only after its own releases, right before its handles go,
// so one listed here still has them.
std::vector<MainHidInterFace*> g_openTransports;

// Takes `mutex` unless the deadline passes first: a forced quit must end
// even when a lock's holder never lets go.
bool lockBefore(std::mutex& mutex, std::chrono::steady_clock::time_point deadline)
{
    while (!mutex.try_lock()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

using diagnostics::debug;

void exchangeLog(const QString& step)
{
    diagnostics::log(QStringLiteral("Get hid device info start: ") + step);
}

QString wideText(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

QByteArray latin1Field(const wchar_t* text)
{
    return wideText(text).toLatin1();
}

// Key-state reports carry the whole state of the keys: one that repeats the
// state queued before it tells nothing new, but every other one is a change
// the computer has to see, a press or its release.
bool isKeyState(const hidReport::Frame& report)
{
    return report[1] == hidReport::CmdKeyboard || report[1] == hidReport::CmdConsumer
        || report[1] == hidReport::CmdFullKey;
}

// Payload of a reply (bytes 6 to 63) up to its first zero byte, as UTF-8.
QString payloadText(const hidReport::Frame& report)
{
    const char* text = reinterpret_cast<const char*>(report.data() + hidReport::kPayloadOffset);
    return QString::fromUtf8(text, int(strnlen(text, hidReport::kPayloadSize)));
}

// A read that a signal handler ended early (hidraw's poll gives EINTR): the
// handle is fine and the read is made again at once; a handle that has
// really failed fails that read too. Call with errno as the read left it.
bool interrupted(int readResult)
{
    return readResult < 0 && errno == EINTR;
}

// `savedErrno` is errno right after the failed hid_open_path; hidraw also puts
// the system's text into the library's global error.
bool openDeniedForPermission(int savedErrno)
{
    if (savedErrno == EACCES || savedErrno == EPERM)
        return true;
    return wideText(hid_error(nullptr)).contains(QLatin1String("Permission denied"), Qt::CaseInsensitive);
}

void reportPermissionDenied(const QString& path)
{
    const QString text = QStringLiteral("Permission denied opening the keyboard at %1: install the udev rule "
                                        "\"%2\" and plug the keyboard in again")
                             .arg(path, QLatin1String(kUdevRuleFile));
    diagnostics::log(text);
}

bool isCandidate(const hid_device_info& device)
{
    if (device.vendor_id != keyboardIdentity::vendorId || device.product_id != keyboardIdentity::productId)
        return false;
    return device.interface_number == keyboardIdentity::vendorInterfaceNumber
        || (device.path && std::strstr(device.path, keyboardIdentity::vendorInterfacePathMark));
}

int monthNumber(const QString& name)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i) {
        if (name == QLatin1String(months[i]))
            return i + 1;
    }
    return 1;
}

// "Nov  3 2020,07:52:49" -> "2020/11/3 07:52:49"; nothing is padded.
QString buildDate(const QString& text)
{
    const int comma = text.lastIndexOf(QLatin1Char(','));
    const QString time = comma < 0 ? QString() : text.mid(comma + 1);
    const QString datePart = comma < 0 ? text : text.left(comma);
    const QString year = datePart.right(4);
    const QString day = datePart.mid(4, 2).remove(QLatin1Char(' '));
    return year + QLatin1Char('/') + QString::number(monthNumber(text.left(3))) + QLatin1Char('/') + day
        + QLatin1Char(' ') + time;
}

// The firmware text (prefixed with the running number) split at its last two
// commas: what precedes the second-to-last one, the model name between them,
// and what follows the last one.
struct FirmwareFields {
    QString head;
    QString model;
    QString tail;
};

FirmwareFields splitFirmwareText(const QString& prefixed)
{
    const int last = prefixed.lastIndexOf(QLatin1Char(','));
    if (last < 0)
        return {prefixed, prefixed, QString()};
    const QString beforeLast = prefixed.left(last);
    const int secondToLast = beforeLast.lastIndexOf(QLatin1Char(','));
    if (secondToLast < 0)
        return {beforeLast, beforeLast, prefixed.mid(last + 1)};
    return {beforeLast.left(secondToLast), beforeLast.mid(secondToLast + 1), prefixed.mid(last + 1)};
}

// A quit signal ends the exchange where it is: the program is going, and the
// exchange's pauses and reply waits would hold its quit for seconds per
// keyboard (the first exchange runs on the GUI thread while the main window
// is built, before the event loop can read the signal).
bool quitting()
{
    return appPlatform::quitSignalReceived();
}

// At least `milliseconds`, unless a quit signal comes meanwhile.
void pauseUnlessQuitting(long milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!quitting()) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return;
        timing::pauseMicroseconds(long(std::min<long long>(left, kQuitCheckMicroseconds)));
    }
}

void writeRequest(hid_device* device, const hidReport::Frame& request, const QString& name)
{
    exchangeLog(QStringLiteral("[WriteFile %1 - Before]").arg(name));
    errno = 0;
    const int result = hid_write(device, request.data(), request.size());
    const int errorCode = result < 0 ? errno : 0;
    exchangeLog(QStringLiteral("[WriteFile %1 - end  errorCode: %2]").arg(name).arg(errorCode));
    pauseUnlessQuitting(kExchangePauseMs);
}

struct ReplyLogTexts {
    const char* before;
    const char* end;
    const char* timeout;   // %1: the error code
};

const ReplyLogTexts kFirstReplyTexts = {"[ReadFile 0x01 - Before]", "[ReadFile 0x01 - End]",
                                        "[ReadFile 0x01 - End Timeout  errorCode: %1"};
const ReplyLogTexts kInfoReplyTexts = {"[ReadFile 0x0d - hexInfo Before]", "[ReadFile 0x0d - hexInfo End]",
                                       "[ReadFile 0x0d - hexInfo End Timeout  errorCode: %1]"};
const ReplyLogTexts kDateReplyTexts = {"[ReadFile 0x0d - dataTime Before]", "[ReadFile 0x0d - dataTime End]",
                                       "[ReadFile 0x0d - dataTime End Timeout  errorCode: %1]"};

// Reads the reply whose command byte is `awaited` into a cleared `report`;
// false when none came in time. Every other report read meanwhile (a key the
// user typed, the hand-shake reply of the keyboard's own open transport) is
// skipped: the keyboard sends them to every handle, and taking one for the
// reply would fail the attempt. The wait is bounded as a single read would be,
// and given up when a quit signal comes.
bool readReply(hid_device* device, hidReport::Frame& report, const ReplyLogTexts& texts, int awaited)
{
    using Clock = std::chrono::steady_clock;
    exchangeLog(QLatin1String(texts.before));
    const auto deadline = Clock::now() + std::chrono::milliseconds(kReplyWaitMs);
    int result = 0;
    int errorCode = 0;
    for (;;) {
        report.fill(0);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        errno = 0;
        const long long slice = std::clamp<long long>(left, 0, kQuitCheckMicroseconds / 1000);
        result = hid_read_timeout(device, report.data(), report.size(), int(slice));
        errorCode = result < 0 ? errno : 0;
        // A read that timed out short of the deadline, or was interrupted,
        // only ended its slice.
        if (interrupted(result))
            result = errorCode = 0;
        if (result < 0 || (result > 0 && report[1] == awaited) || left <= 0 || quitting())
            break;
    }
    exchangeLog(QLatin1String(texts.end));
    if (result > 0 && report[1] == awaited)
        return true;
    if (quitting())
        return false;   // no reply was missed: the wait was given up
    exchangeLog(QString::fromLatin1(texts.timeout).arg(errorCode));
    return false;
}

} // namespace

MainHidInterFace::MainHidInterFace(int threadIndex, QString strHidName, QObject* parent)
    : QThread(parent)
{
    qRegisterMetaType<hidReport::Frame>("hidReport::Frame");
    qRegisterMetaType<hidStructInfo>("hidStructInfo");
    qRegisterMetaType<QList<hidStructInfo>>("QList<hidStructInfo>");

    if (hid_init() != 0)
        return;
    m_hidInitOk = true;
    this->threadIndex = threadIndex;
    m_strHidName = strHidName;

    m_followUpTimer = new QTimer(this);
    m_followUpTimer->setSingleShot(true);
    m_followUpTimer->setInterval(kFollowUpDelay);
    connect(m_followUpTimer, &QTimer::timeout, this, &MainHidInterFace::drainInbound);

    m_shakeHandsTimer = new QTimer(this);
    connect(m_shakeHandsTimer, &QTimer::timeout, this, &MainHidInterFace::onShakeHandsRuning);

    m_timer = new Timer(this);
    // The tick does no work; taking it on the timer's own thread keeps it off
    // the GUI thread.
    connect(m_timer, &Timer::sigTimeout, this, &MainHidInterFace::onTimeout, Qt::DirectConnection);
    // A 1 ms multimedia timer exists for its side effect on the system timer
    // resolution, which the transport's short pauses rely on. Linux sleeps are
    // precise without it, and a tick nobody uses would wake the process a
    // thousand times a second for the whole day, so it is not started here.
}

MainHidInterFace::~MainHidInterFace()
{
    debug(QStringLiteral("________________________ MainHidInterFace::~MainHidInterFace() ........"));
    if (m_isOpen || m_closeBegun)
        hidApi_Close();
    wait();
    takeOverFromThreads();
    if (m_enumerationThread)
        m_enumerationThread->wait();
    if (m_timer)
        m_timer->stop();
}

int MainHidInterFace::hidOpenPath(int vendorId, int productId, QString path)
{
    Q_UNUSED(vendorId)
    Q_UNUSED(productId)
    m_strHidPath = path;
    debug(QStringLiteral("________________________ MainHidInterFace hidOpenPath:") + path);

    // One handle for each reading thread to wait on, the writing side's and
    // the reading side's: hidraw gives every open file its own copy of the
    // input, from its open on. The wait handles come first, so a report that
    // reaches the read handle always wakes a reading thread too.
    std::array<hid_device*, kReadingThreads + 2> handles{};
    int openErrno = 0;
    if (m_hidInitOk) {
        for (hid_device*& handle : handles) {
            errno = 0;
            handle = hid_open_path(path.toLatin1().constData());
            openErrno = errno;
            if (!handle) {
                for (hid_device* opened : handles) {
                    if (opened)
                        hid_close(opened);
                }
                handles = {};
                break;
            }
        }
    }
    hid_device* device = handles[kReadingThreads];
    if (!device) {
        debug(QStringLiteral("Unable to open device\n"));
        if (m_hidInitOk && openDeniedForPermission(openErrno))
            reportPermissionDenied(path);
        m_isOpen = false;
        return -1;
    }
    debug(QStringLiteral("Open device success\n"));
    assertNoTransportThread();
    m_device = device;
    m_readDevice = handles[kReadingThreads + 1];
    for (size_t i = 0; i < m_wakeDevices.size(); ++i)
        m_wakeDevices[i] = handles[i];
    m_isOpen = true;
    m_failed = false;
    m_holds = {};
    {
        std::lock_guard<std::mutex> lock(g_openKeyboardsMutex);
        ++g_openKeyboards;
        g_openTransports.push_back(this);
    }
    m_serialWriteClaimed = false;

    const Frame inquiry = hidReport::serialInquiry();
    m_serialInquiryOutstanding = true;
    if (queueReport(inquiry.data(), int(inquiry.size())) < 0)
        debug(QStringLiteral("---------- *** Inquire [Device SN] Failed *** ----------"));
    else
        debug(QStringLiteral("--------------------------------------------------------------------------------------- "
                            "*** Inquire [Device SN  0x15] Successful *** ---------- "));

    m_ShakeHandsRunNum = 0;
    m_shakeHandsTimer->start(kShakeHandsIntervalMs);
    hid_set_nonblocking(m_device, 1);
    emit sigOpenHidSuccessful();
    return 0;
}

void MainHidInterFace::beginClose()
{
    if (!m_isOpen)
        return;
    m_closeBegun = true;
    m_isOpen = false;
    wakeForClose();
}

void MainHidInterFace::stopThreads()
{
    if (!m_isOpen && !m_closeBegun)
        return;
    beginClose();
    waitForReadingThreads();
    if (isRunning())
        wait();
    takeOverFromThreads();
    assertNoTransportThread();
}

int MainHidInterFace::hidApi_Close()
{
    if (m_isOpen || m_closeBegun) {
        debug(QStringLiteral("------------------------------------ hidApi_Close ------------------------------------ 000"));
        // The loop must be over before the handle goes, so no read or write is
        // in flight on a closed device.
        stopThreads();
        m_closeBegun = false;
        releaseBeforeClose();
        // Only now, with nothing held any more, and before its handles go: a
        // quit the GUI thread cannot take releases what a listed keyboard
        // holds, and keeps the list to the end.
        {
            std::lock_guard<std::mutex> lock(g_openKeyboardsMutex);
            g_openTransports.erase(std::remove(g_openTransports.begin(), g_openTransports.end(), this),
                                   g_openTransports.end());
        }
        for (hid_device*& wake : m_wakeDevices) {
            hid_close(wake);
            wake = nullptr;
        }
        hid_close(m_readDevice);
        m_readDevice = nullptr;
        hid_close(m_device);
        m_device = nullptr;
        debug(QStringLiteral("------------------------------------ hidApi_Close ------------------------------------ 001"));
        bool lastOpenKeyboard = false;
        {
            std::lock_guard<std::mutex> lock(g_openKeyboardsMutex);
            lastOpenKeyboard = --g_openKeyboards == 0;
        }
        if (lastOpenKeyboard) {
            hid_exit();
            debug(QStringLiteral("------------------------------------ hidApi_Close ------------------------------------ 002"));
        }
        debug(QStringLiteral("------------------------------------ hidApi_Close ------------------------------------ "
                            "00A m_strHidName:")
             + m_strHidName);
        if (m_shakeHandsTimer->isActive()) {
            m_shakeHandsTimer->stop();
            m_ShakeHandsRunNum = 0;
        }
        debug(QStringLiteral("------------------------------------ hidApi_Close ------------------------------------ 003"));
        {
            std::lock_guard<std::mutex> lock(m_commandQueueMutex);
            commandQueue.clear();
        }
        clearLightQueue();
    }
    if (m_timer && m_timer->GetIsCreateFlag())
        m_timer->stop();
    debug(QStringLiteral("------------------------------------ hidApi_Close ------------------------------------ 004"));
    return 0;
}

int MainHidInterFace::queueReport(const unsigned char* report, int length)
{
    Q_UNUSED(length)
    return queueReportThenPause(report, std::chrono::milliseconds(0));
}

int MainHidInterFace::queueReportThenPause(const unsigned char* report, std::chrono::milliseconds pause)
{
    // A failed handle takes nothing: the report would never reach the keyboard.
    if (!m_isOpen || m_failed)
        return -1;
    Command command;
    std::memcpy(command.report.data(), report, command.report.size());
    command.pauseAfter = pause;
    {
        std::lock_guard<std::mutex> lock(m_commandQueueMutex);
        commandQueue.push_back(command);
    }
    wakeWriter();
    return 0;
}

std::optional<MainHidInterFace::Command> MainHidInterFace::takeCommandLocked()
{
    const auto now = std::chrono::steady_clock::now();
    if (commandQueue.empty() || now < m_commandsPausedUntil)
        return std::nullopt;
    const Command command = commandQueue.front();
    commandQueue.pop_front();
    // Held from the take, so nothing is written between the take and the
    // write; pauseFromWrite() then counts it from the write.
    if (command.pauseAfter.count() > 0)
        m_commandsPausedUntil = now + command.pauseAfter;
    return command;
}

void MainHidInterFace::pauseFromWrite(const Command& command)
{
    // The keyboard needs the whole pause after it has the report: a write
    // held up on a busy machine must not use up part of it.
    if (command.pauseAfter.count() <= 0)
        return;
    std::lock_guard<std::mutex> lock(m_commandQueueMutex);
    m_commandsPausedUntil = std::chrono::steady_clock::now() + command.pauseAfter;
}

int MainHidInterFace::queueLightReport(const unsigned char* report, int length)
{
    Q_UNUSED(length)
    if (!m_isOpen || m_failed)
        return -1;
    bool batchClosed = false;
    {
        std::lock_guard<std::mutex> lock(m_lightQueueMutex);
        // A batch begins only with a report that finds the queue empty,
        // whether or not light data is enabled.
        if (lightDataQueue.empty())
            lightBatchOpen = true;
        if (!lightDataEnabled || !lightBatchOpen)
            return 0;
        if (lightDataQueue.size() >= size_t(kLightBatchSize - 1)) {
            lightBatchOpen = false;
            batchClosed = true;
        }
        Frame copy;
        std::memcpy(copy.data(), report, copy.size());
        lightDataQueue.push_back(copy);
    }
    // Nothing of a batch may go out before it is complete.
    if (batchClosed)
        wakeWriter();
    return 0;
}

int MainHidInterFace::queueColourFrame(const hidReport::ColourFrame& frame)
{
    int result = 0;
    for (const Frame& report : frame)
        if (queueLightReport(report.data(), hidReport::kReportSize) < 0)
            result = -1;
    return result;
}

void MainHidInterFace::setEmitData(bool emitData)
{
    this->emitData = emitData;
}

void MainHidInterFace::setLightDataEnabled(bool enabled)
{
    lightDataEnabled = enabled;
    // A batch that waited while light data was off may go now.
    if (enabled)
        wakeWriter();
}

void MainHidInterFace::requestLightQueueFlush()
{
    lightQueueFlushPending = true;
}

void MainHidInterFace::clearLightQueue()
{
    std::lock_guard<std::mutex> lock(m_lightQueueMutex);
    lightDataQueue.clear();
}

bool MainHidInterFace::isOpen() const
{
    return m_isOpen;
}

bool MainHidInterFace::hasFailed() const
{
    return m_failed;
}

bool MainHidInterFace::claimSerialWrite()
{
    if (m_serialWriteClaimed)
        return false;
    m_serialWriteClaimed = true;
    return true;
}

quint64 MainHidInterFace::droppedReports() const
{
    return m_droppedReports;
}

int MainHidInterFace::unseenReportsWaiting() const
{
    std::lock_guard<std::mutex> lock(m_inboundMutex);
    return m_unseenQueued + m_unseenEmitting;
}

bool MainHidInterFace::commandsWritten()
{
    // Held by the writing side from a command's take to the end of its
    // write, and by the reading side for the whole write of an answer: a
    // command taken from the queue and not yet written holds it.
    std::unique_lock<std::mutex> writing(m_commandWriteMutex, std::try_to_lock);
    if (!writing.owns_lock())
        return false;
    std::lock_guard<std::mutex> lock(m_commandQueueMutex);
    return commandQueue.empty();
}

int MainHidInterFace::getThreadIndex() const
{
    return threadIndex;
}

QString MainHidInterFace::serialNumber() const
{
    return m_serialNumber;
}

void MainHidInterFace::setSerialNumber(QString serialNumber)
{
    m_serialNumber = serialNumber;
}

void MainHidInterFace::onShakeHandsRuning()
{
    const Frame report = hidReport::handShake();
    if (queueReport(report.data(), int(report.size())) == 0) {
        ++m_ShakeHandsRunNum;
        return;
    }
    debug(QStringLiteral("---------- *** ShakeHands Failed [MainHidInterFace] *** ---------- m_strHidName:") + m_strHidName
         + QStringLiteral("  Stop_m_ShakeHandsRunNum:") + QString::number(m_ShakeHandsRunNum));
}

void MainHidInterFace::onTimeout()
{
    // The tick only keeps the timer's thread alive; it does no work.
}

void MainHidInterFace::wakeWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_writePending = true;
    }
    m_writeWake.notify_one();
}

void MainHidInterFace::wakeForClose()
{
    // Taking the lock orders the cleared open flag before any wait that has
    // not yet begun, so no side misses it.
    { std::lock_guard<std::mutex> lock(m_wakeMutex); }
    m_writeWake.notify_all();
    m_readerWake.notify_all();
    std::lock_guard<std::mutex> lock(m_readersMutex);
    wakeReadingThreadsLocked();
}

void MainHidInterFace::wakeReadingThreadsLocked()
{
    for (const ReadingThread& reader : m_readers) {
        if (reader.running)
            appPlatform::wakeThread(reader.thread);
    }
}

void MainHidInterFace::waitForReadingThreads()
{
    // A thread that has not been run since the last wake ends its wait when
    // it is; the repeat only covers a wake that came just before the wait.
    constexpr auto kWakeAgain = std::chrono::milliseconds(2);
    const auto running = [this] {
        return std::any_of(m_readers.begin(), m_readers.end(), [](const ReadingThread& r) { return r.running; });
    };
    std::unique_lock<std::mutex> lock(m_readersMutex);
    while (running()) {
        if (m_readersLeft.wait_for(lock, kWakeAgain, [&] { return !running(); }))
            break;
        wakeReadingThreadsLocked();
    }
}

void MainHidInterFace::run()
{
    appPlatform::ThreadCrashStack crashStack;   // a stack overflow here still gets its report
    // They go to the main thread; the reading threads, and the threads they
    // start, inherit the mask.
    appPlatform::blockAsyncSignals();
    // The reading side is part of this thread's life: it starts here and has
    // ended when `run` returns, so a close that waited for `run` closes the
    // device with no read in flight.
    // Standard threads, joined below: ThreadSanitizer sees the join, which it
    // does not for a QThread's wait.
    std::array<std::thread, kReadingThreads> readers;
    {
        std::lock_guard<std::mutex> lock(m_readersMutex);
        for (size_t i = 0; i < readers.size(); ++i) {
            readers[i] = std::thread([this, i] {
                t_readingSideOf = this;
                pthread_setname_np(pthread_self(), "hidRead");
                readLoop(i);
                {
                    std::lock_guard<std::mutex> lock(m_readersMutex);
                    m_readers[i].running = false;
                }
                m_readersLeft.notify_all();
            });
            m_readers[i] = {readers[i].native_handle(), true};
        }
    }
    while (m_isOpen) {
        // Commands held by a pause are written once it is over. Read before
        // the wait's lock is taken (the lock order): whatever is queued or
        // paused after this wakes the thread anyway.
        std::optional<std::chrono::steady_clock::time_point> pausedUntil;
        {
            std::lock_guard<std::mutex> queue(m_commandQueueMutex);
            if (!commandQueue.empty())
                pausedUntil = m_commandsPausedUntil;
        }
        {
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            const auto woken = [this] { return m_writePending || !m_isOpen; };
            if (pausedUntil)
                m_writeWake.wait_until(lock, *pausedUntil, woken);
            else
                m_writeWake.wait(lock, woken);
            m_writePending = false;
        }
        // One report per turn, and each turn looks at the command queue first,
        // so a key answer never waits behind a colour frame.
        while (m_isOpen && writeTurn()) {
        }
    }
    for (std::thread& reader : readers)
        reader.join();
    // The last thing this thread does; see takeOverFromThreads.
    std::lock_guard<std::mutex> ended(m_threadsEndedMutex);
}

void MainHidInterFace::takeOverFromThreads()
{
    // The owner has waited for `run`, but a QThread's wait is made inside Qt,
    // where ThreadSanitizer cannot see it order what the transport threads did
    // before what the owner does next. Taking the lock `run` released last
    // states that order where it can.
    std::lock_guard<std::mutex> ended(m_threadsEndedMutex);
}

void MainHidInterFace::requestRealtimePriority()
{
    // Asked off this thread: the round trip to RealtimeKit must not delay the
    // first read, and a bus that does not answer must not hold it at all.
    const qint64 thread = realtimeKit::currentThreadId();
    const QString path = m_strHidPath;
    // A thread of its own that owns only copies: it may outlive this object.
    // Not Qt's thread pool, whose hand-over ThreadSanitizer cannot follow.
    std::thread([thread, path] {
        const realtimeKit::Result result = realtimeKit::makeThreadRealtime(thread, kReadingThreadPriority);
        diagnostics::log(result.granted ? QStringLiteral("Real-time priority %1 granted to a reading thread of %2")
                                              .arg(result.priority)
                                              .arg(path)
                                        : QStringLiteral("No real-time priority for a reading thread of %1: %2")
                                              .arg(path, result.detail));
    }).detach();
}

void MainHidInterFace::readLoop(size_t index)
{
    // Before the wake is let through: the request's thread inherits this
    // thread's mask, every asynchronous signal blocked.
    requestRealtimePriority();
    // A close ends this thread's wait at once.
    appPlatform::allowThreadWake();
    // Either thread takes and answers the reports, and either one's bound
    // follows what the reading side owes (a held-back report, a follow-up),
    // whichever of them answered last. The second has the longer bound of a
    // quiet keyboard, so it wakes less often.
    const int quietBound = index == 0 ? kReadBoundMs : kSecondReadBoundMs;
    auto retry = kFirstReadRetry;
    while (m_isOpen) {
        const int bound = [&] {
            std::lock_guard<std::mutex> lock(m_readMutex);
            return readBoundMs(quietBound);
        }();
        // The copy of the input on this thread's own handle only wakes it.
        Frame wake{};
        errno = 0;
        const int woken = hid_read_timeout(m_wakeDevices[index], wake.data(), wake.size(), bound);
        if (interrupted(woken))
            continue;
        int taken = 0;
        if (woken > 0) {
            // Taken, not tried: the other thread may hold the lock past its
            // last read (an idle turn, the end of a read turn), let go and
            // then not be run, so the report that woke this thread is this
            // thread's to take. What the other took before is gone from the
            // read handle, and this turn then finds nothing.
            std::lock_guard<std::mutex> lock(m_readMutex);
            taken = readTurn();
        } else if (woken == 0) {
            std::lock_guard<std::mutex> lock(m_readMutex);
            idleTurn();
        }
        if (woken >= 0 && taken >= 0) {
            retry = kFirstReadRetry;
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(m_readMutex);
            wakeForFollowUps(true);
        }
        markFailed();
        std::unique_lock<std::mutex> lock(m_wakeMutex);
        m_readerWake.wait_for(lock, retry, [this] { return !m_isOpen; });
        retry = std::min(retry * 2, kLongestReadRetry);
    }
    std::lock_guard<std::mutex> lock(m_readMutex);
    // The answerer's last turn: what it held back behind work that is over
    // by now (the quit ends the GUI thread's part before it closes the
    // keyboards) is answered before the close, not left to go with it.
    if (emitData)
        answerIdle();
    wakeForFollowUps(true);
}

int MainHidInterFace::readBoundMs(int quietBound) const
{
    const int bound = m_answererOwesTurn ? kOwedTurnMs : quietBound;
    if (m_followUpsDue == std::chrono::steady_clock::time_point::max())
        return bound;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_followUpsDue - std::chrono::steady_clock::now());
    return int(std::clamp<long long>(left.count(), 0, bound));
}

void MainHidInterFace::wakeForFollowUps(bool now)
{
    if (m_followUpsDue == std::chrono::steady_clock::time_point::max()
        || (!now && std::chrono::steady_clock::now() < m_followUpsDue))
        return;
    m_followUpsDue = std::chrono::steady_clock::time_point::max();
    {
        std::lock_guard<std::mutex> lock(m_inboundMutex);
        if (m_drainPosted || m_followUpTimerArmed || m_inbound.empty())
            return;
        m_drainPosted = true;
    }
    postDrain();
}

void MainHidInterFace::postDrain()
{
    QMetaObject::invokeMethod(this, [this] { drainInbound(); }, Qt::QueuedConnection);
}

bool MainHidInterFace::writeTurn()
{
    assertWritingThread();
    // At most one report per write turn, and commands always go first.
    Frame report;
    {
        std::unique_lock<std::mutex> writing(m_commandWriteMutex);
        std::optional<Command> command;
        {
            std::lock_guard<std::mutex> lock(m_commandQueueMutex);
            command = takeCommandLocked();
        }
        if (command) {
            report = command->report;
            // Command write failures are not reported and not retried; after
            // the first one the queue is only emptied.
            if (!m_failed) {
                if (hid_write(m_device, report.data(), report.size()) < 0)
                    markFailed();
                else
                    noteWrittenLocked(report.data());
            }
            pauseFromWrite(*command);
            return true;
        }
    }
    // Light reports wait while disabled and while their batch is still open.
    // The switch is atomic and off for every keyboard but the streaming one,
    // so an idle turn does not take the light queue's lock for it.
    if (!lightDataEnabled)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_lightQueueMutex);
        if (lightDataQueue.empty() || lightBatchOpen)
            return false;
        report = lightDataQueue.front();
        lightDataQueue.pop_front();
    }
    const int result = m_failed ? 0 : hid_write(m_device, report.data(), report.size());
    {
        std::lock_guard<std::mutex> lock(m_lightQueueMutex);
        // A pending flush is used up by this write even when the queue is
        // emptied for its length anyway.
        const bool flushRequested = lightQueueFlushPending.exchange(false);
        if (flushRequested || lightDataQueue.size() > kLightQueueLimit)
            lightDataQueue.clear();
    }
    // Said once: the keyboard has gone, and its next colour frames are not written.
    if (result < 0 && markFailed())
        emit sigHidWriteErrorInfo(QStringLiteral("hid_write lightData ERROR:[%1] %2")
                                      .arg(result)
                                      .arg(wideText(hid_error(m_device))));
    return true;
}

int MainHidInterFace::readTurn()
{
    assertReadingThread();
    int taken = 0;
    // A close that has begun ends the turn: what is not read by then is
    // never read, and what was read is answered.
    while (m_isOpen) {
        Frame report{};
        errno = 0;
        const int n = hid_read_timeout(m_readDevice, report.data(), report.size(), 0);
        if (interrupted(n))
            continue;
        if (n < 0)
            return n;
        if (n == 0)
            break;
        ++taken;
        takeReport(report, n);
    }
    wakeForFollowUps(false);
    return taken;
}

void MainHidInterFace::idleTurn()
{
    assertReadingThread();
    // Nothing to read: every report wakes both threads, and the one that
    // gets the lock takes every report there is.
    if (emitData)
        answerIdle();
    wakeForFollowUps(false);
}

void MainHidInterFace::takeReport(const Frame& report, int n)
{
    if (report[1] == hidReport::CmdSerialInquiry && m_serialInquiryOutstanding.exchange(false)) {
        debug(QStringLiteral("------------------------------------ *** [hid_read  Read  0x15] *** "
                            "------------------------------------"));
        emit sigHidSnGetOver(this, report, m_strHidName);
    }
    if (emitData) {
        const AnswerResult result = answerHere(report, n);
        deliver(report, n, result == AnswerResult::Answered, result == AnswerResult::Unseen);
    } else
        queueReport(report.data(), int(report.size()));
}

template <typename Ask>
bool MainHidInterFace::askAnswerer(Ask&& ask)
{
    std::lock_guard<std::mutex> lock(m_answererMutex);
    if (!m_answerer) {
        m_answererOwesTurn = false;
        return false;
    }
    {
        // Reports delivered while there was no answerer (or before this one
        // was set) are not the answerer's to order: until the GUI thread has
        // had them, nothing is answered here.
        std::lock_guard<std::mutex> inbound(m_inboundMutex);
        if (m_unseenQueued > 0 || m_unseenEmitting > 0)
            return false;
    }
    AnswerWriter out(this);
    ask(*m_answerer, out);
    m_answererOwesTurn = m_answerer->owesReadingTurn(this);
    return true;
}

MainHidInterFace::AnswerResult MainHidInterFace::answerHere(const Frame& report, int length)
{
    // The answerer keeps the reports it leaves to the GUI thread in order
    // with those it answers: it is told on the GUI thread when their decode
    // is done.
    bool taken = false;
    const bool asked = askAnswerer([&](inputAnswerer& answerer, keyReportSink& out) {
        taken = answerer.answerOnReadingThread(this, report.data(), length, out);
    });
    if (!asked)
        return AnswerResult::Unseen;
    return taken ? AnswerResult::Answered : AnswerResult::Left;
}

void MainHidInterFace::answerIdle()
{
    askAnswerer([this](inputAnswerer& answerer, keyReportSink& out) { answerer.idleOnReadingThread(this, out); });
}

int MainHidInterFace::writeAnswer(const unsigned char* report)
{
    assertReadingThread();
    // Also once a close has begun: the report was read, and its answer goes
    // out before the close, which joins this thread first, writes its
    // releases.
    std::lock_guard<std::mutex> writing(m_commandWriteMutex);
    // Commands queued before the answer go out first, written from here
    // rather than left to the writing side, whose turn may be slow to come on
    // a busy computer: the answer then waits for their writes, never for a
    // thread to be scheduled. Those queued meanwhile stay for the writing side.
    size_t before = 0;
    {
        std::lock_guard<std::mutex> lock(m_commandQueueMutex);
        before = commandQueue.size();
    }
    // Commands held by a pause hold the answer too: it waits behind them
    // for the writing side, and this thread does not wait.
    const auto queueBehindPause = [this, report] {
        if (std::chrono::steady_clock::now() >= m_commandsPausedUntil)
            return false;
        Command answer;
        std::memcpy(answer.report.data(), report, answer.report.size());
        commandQueue.push_back(answer);
        return true;
    };
    bool queued = false;
    for (; before > 0 && !queued; --before) {
        std::optional<Command> command;
        {
            std::lock_guard<std::mutex> lock(m_commandQueueMutex);
            if (commandQueue.empty())
                break;
            command = takeCommandLocked();
            if (!command)
                queued = queueBehindPause();
        }
        if (command) {
            writeFromReadingSide(command->report.data());
            pauseFromWrite(*command);
        }
    }
    if (!queued) {
        std::lock_guard<std::mutex> lock(m_commandQueueMutex);
        queued = queueBehindPause();
    }
    if (queued) {
        wakeWriter();
        return 0;
    }
    writeFromReadingSide(report);
    return 0;
}

void MainHidInterFace::writeFromReadingSide(const unsigned char* report)
{
    if (m_failed)
        return;
    // The reading side's own handle: the library's error text is per handle.
    if (hid_write(m_readDevice, report, hidReport::kReportSize) < 0)
        markFailed();
    else
        noteWrittenLocked(report);
}

bool MainHidInterFace::markFailed()
{
    // A close ends reads and writes in flight: that is no failure.
    if (!m_isOpen || m_failed.exchange(true))
        return false;
    emit sigHandleFailed();
    return true;
}

int MainHidInterFace::heldKind(unsigned char command)
{
    switch (command) {
    case hidReport::CmdKeyboard: return 0;
    case hidReport::CmdFullKey: return 1;
    case hidReport::CmdConsumer: return 2;
    case hidReport::CmdMouse: return 3;
    default: return -1;
    }
}

void MainHidInterFace::noteWrittenLocked(const unsigned char* report)
{
    const int kind = heldKind(report[1]);
    if (kind < 0)
        return;
    const unsigned char* payload = report + hidReport::kPayloadOffset;
    m_holds[size_t(kind)] = std::any_of(payload, payload + hidReport::kPayloadSize, [](unsigned char b) { return b; });
}

void MainHidInterFace::releaseBeforeClose()
{
    assertNoTransportThread();
    // The queue is dropped with the handle: the computer saw only what was
    // written, so what the last written report of each kind holds is let go,
    // whatever the engine meant to send after it (a play's queued release).
    std::lock_guard<std::mutex> writing(m_commandWriteMutex);
    writeReleasesLocked(m_device, std::chrono::steady_clock::now() + kCloseWriteBound);
}

void MainHidInterFace::writeReleasesLocked(hid_device* handle, std::chrono::steady_clock::time_point deadline)
{
    const Frame releases[] = {hidReport::keyboardReport(KeyboardBytes{}.data()), hidReport::fullKeyEcho(Frame{}.data()),
                              hidReport::consumerReport(0, 0, 0), hidReport::mouseReport(0, 0)};
    for (const Frame& release : releases) {
        if (m_failed || std::chrono::steady_clock::now() >= deadline)
            break;
        if (!m_holds[size_t(heldKind(release[1]))])
            continue;
        if (hid_write(handle, release.data(), release.size()) < 0)
            m_failed = true;
        else
            noteWrittenLocked(release.data());
    }
}

void MainHidInterFace::releaseOpenKeyboardsAtForcedQuit(std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // Never let go: no close may take a handle away, and no answer or
    // command may be written after the releases, until the process ends.
    if (!lockBefore(g_openKeyboardsMutex, deadline))
        return;
    std::vector<MainHidInterFace*> left = g_openTransports;
    // Round after round, so that a keyboard whose lock stays held (a write
    // that hangs) holds back its own releases only.
    for (;;) {
        for (auto it = left.begin(); it != left.end();) {
            MainHidInterFace* transport = *it;
            // In the transport's lock order: the reading side's handle is
            // used only under m_readMutex, and every report that holds a key
            // is written under m_commandWriteMutex.
            if (transport->m_readMutex.try_lock()) {
                if (transport->m_commandWriteMutex.try_lock()) {
                    transport->writeReleasesLocked(transport->m_readDevice, deadline);
                    it = left.erase(it);
                    continue;
                }
                transport->m_readMutex.unlock();
            }
            ++it;
        }
        if (left.empty() || std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void MainHidInterFace::setAnswerer(inputAnswerer* answerer)
{
    inputAnswerer* previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_answererMutex);
        previous = m_answerer;
        m_answerer = answerer;
    }
    // Told outside the lock: the reading thread is out of the previous one.
    if (previous == answerer)
        return;
    if (previous)
        previous->answererAttached(this, false);
    if (answerer)
        answerer->answererAttached(this, true);
}

void MainHidInterFace::deliver(const Frame& report, int length, bool answered, bool unseen)
{
    // The scheduler tends to run a thread this one wakes on this one's
    // processor, ahead of it: under load, waking the GUI thread for every
    // report cost the reading thread the next report's prompt read. An
    // answered report is only followed up there: it waits for the GUI
    // thread's own look after a span, or wakes it once its span has passed.
    const auto now = std::chrono::steady_clock::now();
    bool post = false;
    bool firstLoss = false;
    {
        std::lock_guard<std::mutex> lock(m_inboundMutex);
        if (keepInbound(report, answered)) {
            m_inbound.push_back(Inbound{report, length, answered, unseen, {}});
            m_unseenQueued += unseen ? 1 : 0;
        } else {
            firstLoss = m_droppedReports.fetch_add(1) == 0;
        }
        if (!m_drainPosted && !m_inbound.empty()) {
            if (!answered) {
                post = true;
            } else if (!m_followUpTimerArmed) {
                if (m_followUpsDue == std::chrono::steady_clock::time_point::max())
                    m_followUpsDue = now + kFollowUpDelay;
                else
                    post = now >= m_followUpsDue;
            }
            m_drainPosted = post;
        }
        if (m_drainPosted || m_followUpTimerArmed)
            m_followUpsDue = std::chrono::steady_clock::time_point::max();
    }
    if (firstLoss)
        diagnostics::log(QStringLiteral("Input reports dropped: the program fell behind the keyboard at %1")
                             .arg(m_strHidPath));
    if (post)
        postDrain();
}

void MainHidInterFace::queueGuiWork(std::function<void()> work)
{
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_inboundMutex);
        Inbound item{};
        item.work = std::move(work);
        m_inbound.push_back(std::move(item));
        post = !m_drainPosted;
        m_drainPosted = true;
        m_followUpsDue = std::chrono::steady_clock::time_point::max();
    }
    if (post)
        postDrain();
}

bool MainHidInterFace::keepInbound(const Frame& report, bool answered) const
{
    if (m_inbound.size() < kInboundLimit)
        return true;
    // Full. An answered report is only followed up (lighting, key capture):
    // it goes. So does any other report but a key state, and a key state that
    // repeats the newest queued one of its command. Every other key state is
    // a press or release the computer has not seen yet: merging it with its
    // neighbour would lose a quick tap, so it is kept up to the hard limit.
    if (answered || !isKeyState(report) || m_inbound.size() >= kInboundHardLimit)
        return false;
    const auto same = std::find_if(m_inbound.rbegin(), m_inbound.rend(), [&](const Inbound& queued) {
        return !queued.answered && queued.report[1] == report[1];
    });
    return same == m_inbound.rend() || same->report != report;
}

void MainHidInterFace::drainInbound()
{
    size_t queued = 0;
    {
        std::lock_guard<std::mutex> lock(m_inboundMutex);
        queued = m_inbound.size();
        m_drainPosted = false;
        // Reports came: more may follow, and the GUI thread looks for them
        // itself after a span rather than being woken by the reading thread.
        m_followUpTimerArmed = queued > 0;
    }
    if (queued > 0)
        m_followUpTimer->start();
    // One at a time from the front, and only as many as were queued when the
    // turn began: a receiver that runs an event loop of its own (a profile
    // switch waiting for the keyboard) drains again inside it, and that drain
    // must take the reports queued behind this one before any newer one.
    for (; queued > 0; --queued) {
        Inbound item;
        {
            std::lock_guard<std::mutex> lock(m_inboundMutex);
            if (m_inbound.empty())
                break;   // a drain inside a receiver took them
            item = std::move(m_inbound.front());
            m_inbound.pop_front();
            if (item.unseen) {
                --m_unseenQueued;
                ++m_unseenEmitting;
            }
        }
        if (item.work) {
            item.work();
            continue;
        }
        // Queued to this object's thread by `deliver`, so a direct emission
        // reaches the receivers on the GUI thread.
        emit sigHidDataArrived(item.report, item.length, threadIndex, item.answered);
        // A report the answerer never saw has nobody to acknowledge it: it
        // counts as handled once its emission returns.
        if (item.unseen) {
            std::lock_guard<std::mutex> lock(m_inboundMutex);
            --m_unseenEmitting;
        }
    }
}

void MainHidInterFace::assertWritingThread() const
{
    Q_ASSERT_X(QThread::currentThread() == this, "MainHidInterFace",
               "the write handle is used on the writing thread only");
}

void MainHidInterFace::assertReadingThread() const
{
    Q_ASSERT_X(t_readingSideOf == this, "MainHidInterFace", "the read handle is used on a reading thread only");
}

void MainHidInterFace::assertNoTransportThread() const
{
    Q_ASSERT_X(QThread::currentThread() == thread() && !isRunning(), "MainHidInterFace",
               "the handles are opened and closed on the owner's thread while no transport thread runs");
}

void MainHidInterFace::setHidNameList(QStringList hidNameList)
{
    m_hidNameList = hidNameList;
}

QList<hidStructInfo> MainHidInterFace::hidStructInfoList() const
{
    return m_hidStructInfoList;
}

QMap<QString, QString> MainHidInterFace::deviceInfoMap() const
{
    return m_deviceInfoMap;
}

void MainHidInterFace::getuUsbHidDeviceList()
{
    takeEnumeration(enumerate(m_hidStructInfoList));
}

bool MainHidInterFace::startBackgroundEnumeration()
{
    if (m_enumerating.exchange(true))
        return false;
    const QList<hidStructInfo> previous = m_hidStructInfoList;
    // The thread is joined before this object goes (see the destructor), so
    // the result always finds its receiver.
    QThread* worker = QThread::create([this, previous] {
        appPlatform::blockAsyncSignals();   // they go to the main thread
        EnumerationResult result = enumerate(previous);
        QMetaObject::invokeMethod(
            this, [this, result] {
                m_enumerating = false;
                takeEnumeration(result);
            },
            Qt::QueuedConnection);
    });
    worker->setObjectName(QStringLiteral("hidEnumerate"));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_enumerationThread = worker;
    worker->start();
    return true;
}

void MainHidInterFace::takeEnumeration(EnumerationResult result)
{
    m_hidStructInfoList = result.list;
    m_deviceInfoMap = result.infoMap;
    m_runningNumber = result.runningNumber;
    emit sigGetHidListSuccessful();
}

MainHidInterFace::EnumerationResult MainHidInterFace::enumerate(const QList<hidStructInfo>& previous) const
{
    diagnostics::log(QStringLiteral("********************--------------------INTO getuUsbHidDeviceList: 000-1"));
    EnumerationResult result;
    int runningNumber = 0;

    // The library may have been released when the last open keyboard closed.
    hid_init();
    hid_device_info* devices = hid_enumerate(0, 0);
    diagnostics::log(QStringLiteral("********************--------------------INTO getuUsbHidDeviceList: 000-2"));

    for (hid_device_info* device = devices; device; device = device->next) {
        if (!isCandidate(*device))
            continue;
        const QString path = QString::fromLatin1(device->path);
        debug(QStringLiteral("--------------------------------------- ****** getuUsbHidDeviceList ****** "
                            "------------------------------------- m_strHidPath:")
             + path);
        ++runningNumber;
        const QString name = identify(path, runningNumber, &result.infoMap);
        debug(QStringLiteral("--------------------------------------- ****** getuUsbHidDeviceList [getHidName] over "
                            "****** -------------------------------------strHidName:")
             + name);
        if (!m_hidNameList.contains(name)) {
            // A keyboard listed before that is still there keeps its entry when
            // its exchange did not complete this time, so a keyboard that is
            // open and working is never dropped for a failed identification.
            if (name == kUnknownKeyboardName) {
                for (const hidStructInfo& known : previous) {
                    if (path == QLatin1String(known.path)) {
                        result.list.append(known);
                        break;
                    }
                }
            }
            continue;
        }
        hidStructInfo info;
        info.vendorId = device->vendor_id;
        info.productId = device->product_id;
        copyHidField(info.path, device->path);
        copyHidField(info.manufacturer, latin1Field(device->manufacturer_string).constData());
        copyHidField(info.product, latin1Field(device->product_string).constData());
        copyHidField(info.hidName, name.toLatin1().constData());
        result.list.append(info);
    }
    hid_free_enumeration(devices);
    result.runningNumber = runningNumber;
    return result;
}

QString MainHidInterFace::getHidInfo(int vendorId, int productId, QString path)
{
    Q_UNUSED(vendorId)
    Q_UNUSED(productId)
    return identify(path, m_runningNumber, &m_deviceInfoMap);
}

QString MainHidInterFace::identify(const QString& path, int runningNumber, QMap<QString, QString>* infoMap) const
{
    exchangeLog(QStringLiteral("Get hide info Start"));

    errno = 0;
    hid_device* device = hid_open_path(path.toLatin1().constData());
    const int openErrno = errno;
    if (!device) {
        exchangeLog(QStringLiteral("[CreateFile - Failed]"));
        if (openDeniedForPermission(openErrno))
            reportPermissionDenied(path);
        return kUnknownKeyboardName;
    }
    exchangeLog(QStringLiteral("[CreateFile - Successful]"));

    QString result = kUnknownKeyboardName;
    for (int attempt = 0; attempt < kExchangeAttempts && !quitting(); ++attempt) {
        QString model;
        const ExchangeOutcome outcome = exchangeAttempt(device, runningNumber, &model, infoMap);
        if (outcome == ExchangeOutcome::Retry)
            continue;
        if (outcome == ExchangeOutcome::Unsupported) {
            hid_close(device);
            return kUnsupportedKeyboardName;
        }
        result = model;
        exchangeLog(QStringLiteral("Get hide info End ------------------------------- getHidInfo_End"));
        break;
    }
    hid_close(device);
    return result;
}

// One request-and-reply round: hand-shake with the information flag, the
// information inquiry, then the three replies.
MainHidInterFace::ExchangeOutcome MainHidInterFace::exchangeAttempt(hid_device* device, int runningNumber,
                                                                    QString* model,
                                                                    QMap<QString, QString>* infoMap) const
{
    // Replies that came too late for the last attempt (or a key report that
    // took a reply's place) would otherwise be read as this attempt's replies
    // and put every further attempt out of step.
    Frame stale;
    for (int i = 0; i < kStaleReportLimit && hid_read_timeout(device, stale.data(), stale.size(), 0) > 0; ++i) {
    }
    writeRequest(device, hidReport::handShakeWithInfoFlag(), QStringLiteral("0x01"));
    if (quitting())
        return ExchangeOutcome::Retry;
    writeRequest(device, hidReport::deviceInfoInquiry(), QStringLiteral("0x0d"));

    Frame firstReply;
    if (!readReply(device, firstReply, kFirstReplyTexts, hidReport::CmdHandShake))
        return ExchangeOutcome::Retry;

    Frame infoReply;
    if (!readReply(device, infoReply, kInfoReplyTexts, hidReport::CmdDeviceInfo))
        return ExchangeOutcome::Retry;
    const QString firmwareText = QString::number(runningNumber) + QLatin1Char('-') + payloadText(infoReply);
    if (firmwareText.contains(QLatin1Char(':'))) {
        exchangeLog(QStringLiteral("[ReadFile 0x0d - Read_InfoError gotto Loop]"));
        return ExchangeOutcome::Retry;
    }
    const FirmwareFields fields = splitFirmwareText(firmwareText);
    if (!m_hidNameList.contains(fields.model))
        return ExchangeOutcome::Unsupported;

    Frame dateReply;
    if (!readReply(device, dateReply, kDateReplyTexts, hidReport::CmdDeviceInfo))
        return ExchangeOutcome::Retry;
    const QString key = QString(fields.head).remove(QLatin1Char(',')) + QLatin1Char(',') + fields.model;
    infoMap->insert(key, fields.tail + QStringLiteral("---") + buildDate(payloadText(dateReply)));
    *model = fields.model;
    return ExchangeOutcome::Done;
}
