// Reads a .ts file with the stream reader and applies the translation rules.
#include "tsCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>

namespace tsCheck {

// The arguments go in this order: options, folders, "-ts", catalogues. Merged channels make
// readAll return what lupdate wrote to stderr too. The wait is 120000 ms, two minutes, and it also
// returns false when the program could not start, which gives the "did not finish" line with Qt's
// error string. After kill() the second wait lets the process end before QProcess is destroyed.
QStringList updateFromCode(const QString& lupdate, const QString& root, const QStringList& options,
                           const QStringList& folders, const QStringList& catalogues)
{
    QProcess tool;
    tool.setWorkingDirectory(root);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(lupdate, options + folders + QStringList{QStringLiteral("-ts")} + catalogues);
    if (!tool.waitForFinished(120000)) {
        tool.kill();
        tool.waitForFinished();
        return {QStringLiteral("%1: did not finish (%2)").arg(lupdate, tool.errorString())};
    }
    // Output is decoded in the local 8-bit encoding, and empty lines are dropped, so a silent run
    // gives an empty list.
    const QStringList said = QString::fromLocal8Bit(tool.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A crash or a nonzero exit puts a leading line before whatever lupdate said.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QStringList{QStringLiteral("%1: failed with exit code %2").arg(lupdate).arg(tool.exitCode())} + said;
    return said;
}

// Returns each distinct "%n" once, sorted as strings. "%1/%2.xml" gives ["%1","%2"] and
// "%1/%1.xml" gives ["%1"]. Multi-digit placeholders are captured whole, and since both texts sort
// the same way, comparing the lists also ignores the order in which the placeholders appear.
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
    // The loop stops one short of the end, so a trailing '&' has no letter and is ignored.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        // "&&" skips both characters, so "Save && close" gives no accelerator.
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // Rich text uses entities and attributes, not accelerators.
        if (text.at(i + 1).isLetterOrNumber() && !text.contains(QLatin1Char('<')))
            letters += text.at(i + 1).toUpper();
    }
    // Letters are uppercased and kept in order, so "&q" matches "&Q", but two accelerators in a
    // different order do not match.
    return letters;
}

QString filePatterns(const QString& text)
{
    // The file dialogs take the patterns from the parentheses that end the
    // text, and only when every character between them is one of these.
    static const QRegularExpression re(
        QStringLiteral("^(.*)\\(([a-zA-Z0-9_.,*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)$"),
        QRegularExpression::DotMatchesEverythingOption);
    // The greedy "(.*)" leaves the final parenthesised group, since the allowed characters exclude
    // both parentheses. The group must close the text, so "(*.xml)" followed by U+2069 gives
    // nothing.
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return QString();
    const QString patterns = m.captured(2);
    // "Quit(&Q)" has the form too; only wildcards make it a file filter.
    return patterns.contains(QLatin1Char('*')) || patterns.contains(QLatin1Char('?')) ? patterns : QString();
}

namespace {

bool isRichText(const QString& text)
{
    // Any '<' counts as markup, including one in plain text.
    return text.contains(QLatin1Char('<'));
}

bool isRightToLeft(QChar c)
{
    // The two strong right-to-left classes: R, as in Hebrew letters, and AL, as in Arabic letters.
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
}

bool isIsolateControl(QChar c)
{
    const auto d = c.direction();
    // U+2066 to U+2069: LRI, RLI, FSI and PDI.
    return d == QChar::DirLRI || d == QChar::DirRLI || d == QChar::DirFSI || d == QChar::DirPDI;
}

} // namespace

QStringList unisolatedLeftToRightRuns(const QString& text)
{
    // A text with no right-to-left letter needs no isolates, so nothing is reported.
    if (std::none_of(text.begin(), text.end(), isRightToLeft))
        return {};

    // Whether each character sits in a left-to-right or first-strong
    // isolate. One still open at the end is closed by the end of the line.
    QVector<bool> isolated(text.size(), false);
    // A stack of the isolates still open. The innermost one decides: LRI or FSI holds the
    // characters, RLI does not, so an LRI opened inside an RLI holds again. The controls
    // themselves are never marked held, and a PDI with nothing open is treated as an ordinary
    // character.
    QVector<QChar::Direction> open;
    for (int i = 0; i < text.size(); ++i) {
        const auto d = text.at(i).direction();
        if (d == QChar::DirLRI || d == QChar::DirRLI || d == QChar::DirFSI)
            open.append(d);
        else if (d == QChar::DirPDI && !open.isEmpty())
            open.removeLast();
        else
            isolated[i] = !open.isEmpty() && open.last() != QChar::DirRLI;
    }

    // A run reaches from a left-to-right letter over everything but blanks
    // and right-to-left letters: the slash before a path and the brackets
    // of a filter are placed with it, or they land on the run's other side.
    // Sentence punctuation after it belongs to the sentence.
    QStringList runs;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace() || isRightToLeft(c)) {
            ++i;
            continue;
        }
        int end = i;
        // A run is a stretch without spaces or right-to-left letters.
        while (end < text.size() && !text.at(end).isSpace() && !isRightToLeft(text.at(end)))
            ++end;
        int last = end;
        while (last > i && (isIsolateControl(text.at(last - 1)) || text.at(last - 1).category() == QChar::Punctuation_Other))
            --last;
        bool leftToRight = false;
        bool whole = true;
        QString run;
        for (int k = i; k < last; ++k) {
            if (isIsolateControl(text.at(k)))
                continue;
            run += text.at(k);
            leftToRight = leftToRight || text.at(k).direction() == QChar::DirL;
            whole = whole && isolated.at(k);
        }
        // Only runs with a direction-L character count, so digits and "%1" alone pass. Any unheld
        // character, such as a slash before the isolate, reports the whole run.
        if (leftToRight && !whole)
            runs << run;
        // The scan resumes after the untrimmed end, so trimmed punctuation is never taken as the
        // start of a run.
        i = end;
    }
    return runs;
}

namespace {

// type is the translation element's type attribute, empty for a finished one. hasTranslation tells
// a missing element from an empty one, and numerus comes from the message's numerus="yes".
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type;
    bool hasTranslation = false;
    bool numerus = false;
};

// When fault is set, problems() and wordingProblems() return only that line and ignore messages.
struct Catalogue {
    QString name;
    QString language;
    QList<Message> messages;
    QString fault; // the file could not be read or parsed
};

Catalogue read(const QString& tsPath)
{
    Catalogue c;
    c.name = QFileInfo(tsPath).fileName();
    QFile file(tsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        c.fault = QStringLiteral("%1: cannot be read").arg(c.name);
        return c;
    }
    // The reader decodes entities, so "&amp;Q" in the file reaches the checks as "&Q".
    QXmlStreamReader xml(&file);
    QString context;
    Message m;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto tag = xml.name();
            if (tag == QLatin1String("TS")) {
                c.language = xml.attributes().value(QLatin1String("language")).toString();
            } else if (tag == QLatin1String("context")) {
                // A new context clears the name until its name element is read.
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
                // IncludeChildElements joins the text of child elements, so a numerus message's
                // forms are read as one string.
                m.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            inMessage = false;
            // A message is stored only at its end tag, so the unfinished message of a truncated
            // file is dropped.
            c.messages << m;
        }
    }
    // A parse error is reported before an empty catalogue.
    if (xml.hasError())
        c.fault = QStringLiteral("%1: not a readable translation source (%2)").arg(c.name, xml.errorString());
    else if (c.messages.isEmpty())
        c.fault = QStringLiteral("%1: holds no message").arg(c.name);
    return c;
}

// The line format the header documents and the tests match on.
QString line(const Catalogue& c, const Message& m, const QString& fault)
{
    return QStringLiteral("%1: %2: \"%3\": %4").arg(c.name, m.context, m.source, fault);
}

// Returns the first fault only, so each message gives at most one line. In this order, an
// unfinished entry with text reports "unfinished", and an empty translation of a source with "%1"
// reports "empty translation" rather than a placeholder mismatch.
QString check(const Message& m, bool rightToLeft)
{
    if (!m.hasTranslation)
        return QStringLiteral("no translation element");
    if (m.type == QLatin1String("unfinished"))
        return QStringLiteral("unfinished");
    if (m.type == QLatin1String("obsolete") || m.type == QLatin1String("vanished"))
        return QStringLiteral("obsolete");
    // An empty source, or a numerus message, may have an empty translation.
    if (m.translation.isEmpty() && !m.source.isEmpty() && !m.numerus)
        return QStringLiteral("empty translation");
    if (placeholders(m.source) != placeholders(m.translation))
        return QStringLiteral("placeholders differ: %1 / %2")
            .arg(placeholders(m.source).join(QLatin1Char(',')), placeholders(m.translation).join(QLatin1Char(',')));
    if (accelerators(m.source) != accelerators(m.translation))
        return QStringLiteral("accelerators differ: %1 / %2").arg(accelerators(m.source), accelerators(m.translation));
    if (filePatterns(m.source) != filePatterns(m.translation))
        return QStringLiteral("file patterns differ: %1 / %2 (the text must end with the patterns in parentheses)")
            .arg(filePatterns(m.source), filePatterns(m.translation));
    // Rich text is laid out by its markup; a desktop file's keyword list
    // ("a;b;") is searched, not shown, and a control character would stop a
    // keyword from matching.
    if (rightToLeft && !isRichText(m.translation) && !m.source.endsWith(QLatin1Char(';'))) {
        const QStringList runs = unisolatedLeftToRightRuns(m.translation);
        if (!runs.isEmpty())
            return QStringLiteral("left-to-right run not isolated (U+2066 ... U+2069): \"%1\"")
                .arg(runs.join(QStringLiteral("\", \"")));
    }
    return QString();
}

// None means the text gives no verdict, and any comparison with it passes.
enum class LetterCase { None, Upper, Lower };

// The case of a text's first letter. A first word all in capitals ("MS",
// "USB") is an abbreviation and says nothing about the sentence's case.
LetterCase firstLetterCase(const QString& text)
{
    if (isRichText(text))
        return LetterCase::None;
    // The first word is the stretch of letters starting at the first letter.
    const auto first = std::find_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
    if (first == text.end())
        return LetterCase::None;
    QString word;
    for (auto it = first; it != text.end() && it->isLetter(); ++it)
        word += *it;
    // "%1 MS" gives None, because its first word "MS" has more than one letter, all capitals. A
    // single capital such as "A" still counts as Upper.
    if (word.size() > 1 && word == word.toUpper() && word != word.toLower())
        return LetterCase::None;
    if (first->isUpper())
        return LetterCase::Upper;
    if (first->isLower())
        return LetterCase::Lower;
    // Letters without case, as in Japanese, are neither upper nor lower.
    return LetterCase::None;
}

// Texts that a reader takes for the same: equal but for case and the last
// letter of each longer word of a cased script (an ending: "сочетание" and
// "сочетания").
QString readingOf(const QString& text)
{
    // Whitespace is collapsed before splitting, so spacing differences vanish.
    QStringList words = text.toCaseFolded().simplified().split(QLatin1Char(' '));
    for (QString& w : words) {
        // Non-letters pass this test, so a word of digits or punctuation also loses its last
        // character when it is long enough.
        const bool cased = std::all_of(w.begin(), w.end(), [](QChar c) { return !c.isLetter() || c.toUpper() != c.toLower(); });
        // "Shortcuts" becomes "shortcut". Words of three characters or fewer are kept whole.
        if (cased && w.size() > 3)
            w.chop(1);
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

QStringList problems(const QString& tsPath)
{
    const Catalogue c = read(tsPath);
    if (!c.fault.isEmpty())
        return {c.fault};
    // The catalogue's language attribute decides direction: "es" is left-to-right and "ar" is
    // right-to-left.
    const bool rightToLeft = QLocale(c.language).textDirection() == Qt::RightToLeft;
    QStringList found;
    for (const Message& m : c.messages) {
        const QString fault = check(m, rightToLeft);
        if (!fault.isEmpty())
            found << line(c, m, fault);
    }
    return found;
}

QStringList wordingProblems(const QString& tsPath, const QString& referencePath)
{
    const Catalogue c = read(tsPath);
    if (!c.fault.isEmpty())
        return {c.fault};
    // A fault in the translation is reported before one in the reference, and either fault stops
    // the comparison.
    const Catalogue reference = read(referencePath);
    if (!reference.fault.isEmpty())
        return {reference.fault};
    QHash<QPair<QString, QString>, QString> referenceText;
    for (const Message& m : reference.messages)
        referenceText.insert({m.context, m.source}, m.translation.isEmpty() ? m.source : m.translation);
    // An entry missing from the reference is judged against its own source, as with "Save".
    auto shown = [&](const Message& m) { return referenceText.value({m.context, m.source}, m.source); };

    QStringList found;
    for (int i = 0; i < c.messages.size(); ++i) {
        const Message& m = c.messages.at(i);
        // Untranslated entries are left to problems().
        if (m.translation.isEmpty())
            continue;
        const LetterCase want = firstLetterCase(shown(m));
        const LetterCase have = firstLetterCase(m.translation);
        // Both sides must give a verdict, so abbreviations, rich text and uncased scripts never
        // clash.
        if (want != LetterCase::None && have != LetterCase::None && want != have)
            found << line(c, m, QStringLiteral("starts with a %1 letter, \"%2\" with a %3 one")
                                    .arg(have == LetterCase::Upper ? QStringLiteral("capital") : QStringLiteral("small"),
                                         shown(m),
                                         want == LetterCase::Upper ? QStringLiteral("capital") : QStringLiteral("small")));
        // Each entry is compared only with earlier ones in its own context, so a pair is reported
        // once, on the later entry, naming the earlier one.
        for (int j = 0; j < i; ++j) {
            const Message& other = c.messages.at(j);
            if (other.context != m.context || other.translation.isEmpty())
                continue;
            // A fault needs translations that read alike while their reference texts read
            // differently, so "Profile name" and "Profile Name" may share one translation.
            if (readingOf(other.translation) == readingOf(m.translation)
                && readingOf(shown(other)) != readingOf(shown(m)))
                found << line(c, m, QStringLiteral("\"%1\" reads like \"%2\" of \"%3\"")
                                        .arg(m.translation, other.translation, other.source));
        }
    }
    return found;
}

} // namespace tsCheck
