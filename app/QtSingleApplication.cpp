#include "QtSingleApplication.h"

#include "appPlatformQuitSignals.h"

#include <QWidget>

#include <optional>

namespace {

// The asynchronous signals are blocked while QApplication is built, so the
// threads Qt starts meanwhile (the X11 event reader) are born with them
// blocked, as every thread of the program's own is; a quit signal that comes
// meanwhile is taken when the constructor's body lets them through again.
std::optional<appPlatform::AsyncSignalsBlocked> g_whileBuilt;

int& blockedWhileBuilt(int& argc)
{
    g_whileBuilt.emplace();
    return argc;
}

} // namespace

QtSingleApplication::QtSingleApplication(const QString& appId, int& argc, char** argv)
    : QApplication(blockedWhileBuilt(argc), argv)
    , m_id(appId)
{
    g_whileBuilt.reset();
}

void QtSingleApplication::setActivationWindow(QWidget* window)
{
    m_activationWindow = window;
}

void QtSingleApplication::activateWindow()
{
    if (!m_activationWindow)
        return;
    m_activationWindow->setWindowState(m_activationWindow->windowState() & ~Qt::WindowMinimized);
    m_activationWindow->raise();
    m_activationWindow->activateWindow();
}
