#pragma once
// What every test may need and nobody should write twice: waiting on the event
// loop until a condition holds, and QStrings printed as text in GoogleTest's
// failure messages.

#include <QDeadlineTimer>
#include <QString>
#include <QThread>
#include <QTest>

#include <functional>
#include <ostream>

namespace quorixtest {

// Runs the event loop (queued signals, timers, deferred deletes) until `done`
// holds or `timeoutMs` passes; returns done(), so a late success still counts.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// Polls `done` every millisecond without running the event loop, for the
// tests that stand for a busy GUI thread while another thread works; returns
// done() once it holds or `timeoutMs` has passed.
inline bool waitWithoutEvents(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QThread::msleep(1);
    }
    return true;
}

// The descendant of that type and object name; the test stops when there is
// none, since every later line would only fail less clearly.
template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

} // namespace quorixtest

// In Qt's namespace, where GoogleTest's argument-dependent lookup finds it.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
