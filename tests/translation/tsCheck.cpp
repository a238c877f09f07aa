// Reads a .ts file with the stream reader and applies the translation rules.
#include "tsCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace tsCheck {

QStringList placeholders(const QString& text)
{
    QStringList found;
    static const QRegularExpression re(QStringLiteral("%(\\d+)"));
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QString p = it.next().captured(0);
        if (!found.contains(p))
            found << p;
    }
    found.sort();
    return found;
}

QString accelerators(const QString& text)
{
    QString letters;
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // Rich text uses entities and attributes, not accelerators.
        if (text.at(i + 1).isLetterOrNumber() && !text.contains(QLatin1Char('<')))
            letters += text.at(i + 1).toUpper();
    }
    return letters;
}

namespace {

struct Message {
    QString context;
    QString source;
    QString translation;
    QString type;
    bool hasTranslation = false;
    bool numerus = false;
};

QString check(const Message& m)
{
    if (!m.hasTranslation)
        return QStringLiteral("no translation element");
    if (m.type == QLatin1String("unfinished"))
        return QStringLiteral("unfinished");
    if (m.type == QLatin1String("obsolete") || m.type == QLatin1String("vanished"))
        return QStringLiteral("obsolete");
    if (m.translation.isEmpty() && !m.source.isEmpty() && !m.numerus)
        return QStringLiteral("empty translation");
    if (placeholders(m.source) != placeholders(m.translation))
        return QStringLiteral("placeholders differ: %1 / %2")
            .arg(placeholders(m.source).join(QLatin1Char(',')), placeholders(m.translation).join(QLatin1Char(',')));
    if (accelerators(m.source) != accelerators(m.translation))
        return QStringLiteral("accelerators differ: %1 / %2").arg(accelerators(m.source), accelerators(m.translation));
    return QString();
}

} // namespace

QStringList problems(const QString& tsPath)
{
    const QString name = QFileInfo(tsPath).fileName();
    QFile file(tsPath);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("%1: cannot be read").arg(name)};

    QStringList found;
    QXmlStreamReader xml(&file);
    QString context;
    Message m;
    bool inMessage = false;
    int messages = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto tag = xml.name();
            if (tag == QLatin1String("context")) {
                context.clear();
            } else if (tag == QLatin1String("name") && !inMessage) {
                context = xml.readElementText();
            } else if (tag == QLatin1String("message")) {
                m = Message();
                m.context = context;
                m.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
                inMessage = true;
            } else if (inMessage && tag == QLatin1String("source")) {
                m.source = xml.readElementText();
            } else if (inMessage && tag == QLatin1String("translation")) {
                m.hasTranslation = true;
                m.type = xml.attributes().value(QLatin1String("type")).toString();
                m.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            inMessage = false;
            ++messages;
            const QString fault = check(m);
            if (!fault.isEmpty())
                found << QStringLiteral("%1: %2: \"%3\": %4").arg(name, m.context, m.source, fault);
        }
    }
    if (xml.hasError())
        found << QStringLiteral("%1: not a readable translation source (%2)").arg(name, xml.errorString());
    else if (messages == 0)
        found << QStringLiteral("%1: holds no message").arg(name);
    return found;
}

} // namespace tsCheck
