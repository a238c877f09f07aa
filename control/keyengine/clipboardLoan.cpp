#include "clipboardLoan.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

int clipboardLoan::settleMs = 1000;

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

} // namespace

clipboardLoan::clipboardLoan()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { takeBack(); });
}

clipboardLoan::~clipboardLoan() = default;

void clipboardLoan::lend(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    m_timer.stop();
    const bool stillLent = m_lent && clipboard->mimeData() == m_lent;
    if (!stillLent)
        m_before = copyOf(clipboard->mimeData());
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    m_lent = data;
    clipboard->setMimeData(data);
}

void clipboardLoan::pasteReleased()
{
    if (m_lent)
        m_timer.start(settleMs);
}

void clipboardLoan::takeBack()
{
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
