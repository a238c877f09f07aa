/*
 * Helpers for tests that drive hidsim's simulated keyboards: pumping events, filtering and
 * awaiting the reports a keyboard was written, building reports and enumeration records, and
 * recording a MainHidInterFace's signals. Qt messages are captured through one process-wide
 * handler that DebugCapture installs and later restores.
 */
#include "transportTestSupport.h"

#include "keyboardIdentity.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace transporttest {

void runEvents(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Each pass processes events for at most 10 ms and then sleeps 2 ms. With ms at zero or below,
    // nothing is processed.
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

std::vector<hidsim::Written> writtenReports(int keyboard, int command)
{
    std::vector<hidsim::Written> out;
    for (const hidsim::Written& w : hidsim::written(keyboard)) {
        // Byte 1 holds the command; a negative command keeps every write.
        if (command < 0 || w.data[1] == command)
            out.push_back(w);
    }
    return out;
}

hidsim::Report toReport(const hidReport::Frame& frame)
{
    hidsim::Report r{};
    // Report bytes past the frame's end stay zero.
    std::copy(frame.begin(), frame.end(), r.begin());
    return r;
}

hidsim::Report keyReport(uint8_t usage)
{
    // Every byte other than these four is zero.
    hidsim::Report r{};
    r[0] = 0x01;
    r[1] = 0x04;
    r[5] = 9;
    r[8] = usage;
    return r;
}

bool waitForReport(int keyboard, const hidsim::Report& report, int timeoutMs)
{
    // The predicate sees the keyboard's whole write list on each check and needs an exact match of
    // every byte.
    return hidsim::waitWritten(
        keyboard,
        [&](const std::vector<hidsim::Written>& writes) {
            for (const hidsim::Written& w : writes) {
                if (w.data == report)
                    return true;
            }
            return false;
        },
        timeoutMs);
}

bool forgetWrittenOnceOut(int keyboard, MainHidInterFace* hid, int timeoutMs)
{
    // A null hid counts as success without waiting. The writes are cleared whatever the wait
    // returned.
    const bool out = !hid || quorixtest::waitWithoutEvents([hid] { return hid->commandsWritten(); }, timeoutMs);
    hidsim::clearWritten(keyboard);
    return out;
}

QString simPath(int keyboard)
{
    return QString::fromStdString(hidsim::path(keyboard));
}

hidStructInfo enumerated(int keyboard, const QByteArray& model)
{
    hidStructInfo info;
    info.vendorId = keyboardIdentity::vendorId;
    info.productId = keyboardIdentity::productId;
    copyHidField(info.path, hidsim::path(keyboard).c_str());
    copyHidField(info.manufacturer, "Quorix Simulated");
    copyHidField(info.product, "Gaming Keyboard");
    copyHidField(info.hidName, model.constData());
    return info;
}

std::vector<OpenFailureCase> openFailureCases()
{
    return {
        {"PermissionDenied", "Failed to open a device with path '/dev/hidraw3': Permission denied", true},
        {"NoSuchDevice", "Failed to open a device with path '/dev/hidraw3': No such device", false},
    };
}

const QString kUdevRuleMention = QStringLiteral("\"/etc/udev/rules.d/60-quorix.rules\"");

Received::Received(MainHidInterFace* hid)
{
    // The lambdas hold their own copy of the shared_ptr rather than `this`, so a late signal still
    // lands in live storage after Received is gone. Using hid as the context ends the connections
    // together with hid.
    const std::shared_ptr<Kept> kept = m_kept;
    QObject::connect(hid, &MainHidInterFace::sigHidDataArrived, hid,
                     [kept](const hidReport::Frame& data, int length, int index, bool answered) {
                         kept->arrived.push_back({data, length, index, answered});
                     });
    QObject::connect(hid, &MainHidInterFace::sigHidSnGetOver, hid,
                     [kept](void* handle, const hidReport::Frame& data, QString name) {
                         kept->serials.push_back({data, handle, name});
                     });
    QObject::connect(hid, &MainHidInterFace::sigHidWriteErrorInfo, hid, [kept](QString text) { kept->writeErrors << text; });
    QObject::connect(hid, &MainHidInterFace::sigOpenHidSuccessful, hid, [kept] { ++kept->openSignals; });
}

int Received::arrivedWithCommand(int command) const
{
    int n = 0;
    for (const Arrived& a : arrived)
        n += a.data[1] == command ? 1 : 0;
    return n;
}

namespace {
// One set of captured lines for the whole process, guarded by the mutex because messages can come
// from transport threads.
std::mutex g_captureMutex;
QStringList g_captured;
QtMessageHandler g_previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        std::lock_guard<std::mutex> lock(g_captureMutex);
        g_captured << text;
    }
    // Forwards each message so it still reaches the handler that was installed before.
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}
} // namespace

DebugCapture::DebugCapture()
{
    std::lock_guard<std::mutex> lock(g_captureMutex);
    g_captured.clear();
    // The previous handler is saved so captureMessage can forward to it and the destructor can
    // restore it.
    g_previousHandler = qInstallMessageHandler(captureMessage);
}

DebugCapture::~DebugCapture()
{
    // The captured lines are kept until the next DebugCapture clears them.
    qInstallMessageHandler(g_previousHandler);
}

QStringList DebugCapture::lines() const
{
    std::lock_guard<std::mutex> lock(g_captureMutex);
    // Returns a copy, so contains() can iterate the lines without holding the lock.
    return g_captured;
}

bool DebugCapture::contains(const QString& text) const
{
    for (const QString& line : lines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

} // namespace transporttest
