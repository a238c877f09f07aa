#include "clipboardLoan.h"

#include "clipboardSnapshot.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QStringList>
#include <QVariant>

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

// What another program's clipboard held, kept as the bytes it sent: the
// text is decoded only if someone asks for it as a string, and then only by
// Qt, for that request. Under X, Qt offers "text/plain" as UTF8_STRING and
// STRING too and hands UTF8_STRING over as these bytes.
class keptContent : public QMimeData
{
public:
    // Whether any format came that Qt can offer again.
    bool keep(const clipboardSnapshot::snapshot& taken)
    {
        const clipboardSnapshot::format* latin1 = nullptr;
        for (const clipboardSnapshot::format& format : taken.formats) {
            if (format.target == QLatin1String("UTF8_STRING"))
                put(kText, format.data, true);
            else if (format.target == QLatin1String("STRING"))
                latin1 = &format;
            else if (format.target.contains(QLatin1Char('/')))
                put(format.target, format.data, false);
        }
        if (latin1 && !m_data.contains(kText)) {
            put(kText, latin1->data, false);
            m_latin1 = true;
        }
        return !m_formats.isEmpty();
    }

    QStringList formats() const override { return m_formats; }
    bool hasFormat(const QString& format) const override { return m_data.contains(format); }

protected:
    QVariant retrieveData(const QString& format, QVariant::Type type) const override
    {
        const auto found = m_data.constFind(format);
        if (found == m_data.constEnd())
            return QVariant();
        if (m_latin1 && format == kText)
            return type == QVariant::String ? QVariant(QString::fromLatin1(*found))
                                            : QVariant(QString::fromLatin1(*found).toUtf8());
        return *found;
    }

private:
    // UTF8_STRING stands for the text whatever came as "text/plain".
    void put(const QString& format, const QByteArray& data, bool replace)
    {
        if (!m_data.contains(format))
            m_formats.append(format);
        else if (!replace)
            return;
        m_data.insert(format, data);
    }

    const QString kText = QStringLiteral("text/plain");
    QStringList m_formats;  // in the order they came
    QHash<QString, QByteArray> m_data;
    bool m_latin1 = false;  // the text came as STRING only
};

std::unique_ptr<QMimeData> mimeDataOf(const clipboardSnapshot::snapshot& taken)
{
    auto kept = std::make_unique<keptContent>();
    if (!kept->keep(taken))
        return nullptr;
    return kept;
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
