#include "clipboardLoan.h"

#include "clipboardSnapshot.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

#include <optional>

int clipboardLoan::settleMs = 1000;
clipboardSnapshot::bounds clipboardLoan::before;

namespace {

std::unique_ptr<QMimeData> copyOf(const QMimeData* data)
{
    if (!data || data->formats().isEmpty())
        return nullptr;
    auto copy = std::make_unique<QMimeData>();
    for (const QString& format : data->formats())
        copy->setData(format, data->data(format));
    return copy;
}

std::unique_ptr<QMimeData> mimeDataOf(const clipboardSnapshot::snapshot& taken)
{
    auto copy = std::make_unique<QMimeData>();
    for (const clipboardSnapshot::format& format : taken.formats) {
        if (format.target.contains(QLatin1Char('/')))
            copy->setData(format.target, format.data);
        else if (format.target == QLatin1String("UTF8_STRING"))
            copy->setText(QString::fromUtf8(format.data));
        else if (format.target == QLatin1String("STRING") && !copy->hasText())
            copy->setText(QString::fromLatin1(format.data));
    }
    if (copy->formats().isEmpty())
        return nullptr;
    return copy;
}

// What the clipboard holds, without waiting on another program that owns it.
std::unique_ptr<QMimeData> previousContent(QClipboard* clipboard)
{
    const QString platform = QGuiApplication::platformName();
    const bool x11 = platform == QLatin1String("xcb");
    // Ours: answered from this process. Under X the server says whether it
    // still is: Qt may not have read yet that another program took it.
    if (clipboard->ownsClipboard() && (!x11 || clipboardSnapshot::heldByThisProcess()))
        return copyOf(clipboard->mimeData());
    if (x11) {
        const std::optional<clipboardSnapshot::snapshot> taken =
            clipboardSnapshot::take(clipboardLoan::before);
        return taken ? mimeDataOf(*taken) : nullptr;
    }
    // Wayland reads another client's clipboard through a pipe it waits on;
    // the platforms without a desktop keep the clipboard in this process.
    if (platform.startsWith(QLatin1String("wayland")))
        return nullptr;
    return copyOf(clipboard->mimeData());
}

} // namespace

clipboardLoan::clipboardLoan()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { takeBack(); });
    if (QCoreApplication* application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, &m_timer, [this] { takeBack(); });
}

clipboardLoan::~clipboardLoan()
{
    takeBack();
}

void clipboardLoan::lend(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    m_timer.stop();
    const bool stillLent = m_lent && clipboard->mimeData() == m_lent;
    if (!stillLent)
        m_before = previousContent(clipboard);
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    m_lent = data;
    clipboardSnapshot::claimAtServerTime();
    clipboard->setMimeData(data);
}

void clipboardLoan::pasteReleased()
{
    if (m_lent)
        m_timer.start(settleMs);
}

void clipboardLoan::takeBack()
{
    m_timer.stop();
    if (!m_lent)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard && m_lent && clipboard->mimeData() == m_lent) {
        if (m_before)
            clipboard->setMimeData(m_before.release());
        else
            clipboard->clear();
    }
    m_lent = nullptr;
    m_before.reset();
}
