// The settings file's text read as QSettings' INI format reads it, line by
// line, and our values set in it without a settings object: a settings
// object writes its file (and a lock file and a side file beside it) to
// make the text, and a full or slow data disk then cuts or stalls it.

#include "iniText.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace iniText {

namespace {

// The classes of bytes QSettings' INI reader tells apart.
enum Trait { Space = 1, Special = 2 };

int traitOf(char c)
{
    switch (c) {
    case '\t':
    case ' ':
        return Space;
    case '\n':
    case '\r':
        return Space | Special;
    case '"':
    case ';':
    case '=':
    case '\\':
        return Special;
    default:
        return 0;
    }
}

// One logical line as the INI reader takes it: where it starts, how long it
// is and where its first "=" outside quotes is (-1: none). A comment that
// starts a line is no line; one after a header or a value ends that line.
struct Line {
    int start = 0;
    int length = 0;
    int equals = -1;
};

// The next line of data before end, from *pos on, as QSettings reads it: a
// quote runs over line ends, a backslash takes the byte after it (and the
// rest of a CRLF or LFCR). False at the end.
bool nextLine(const QByteArray& data, int end, int* pos, Line* line)
{
    bool inQuotes = false;
    line->equals = -1;
    int start = *pos;
    while (start < end && (traitOf(data[start]) & Space))
        ++start;
    int i = start;
    while (i < end) {
        char ch = data[i];
        while (!(traitOf(ch) & Special)) {
            if (++i == end)
                break;
            ch = data[i];
        }
        if (i == end)
            break;
        ++i;
        if (ch == '=') {
            if (!inQuotes && line->equals == -1)
                line->equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < end) {
                const char escaped = data[i++];
                if (i < end) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (i == start + 1) { // ';' starting the line: a comment
            while (i < end && data[i] != '\n' && data[i] != '\r')
                ++i;
            while (i < end && (traitOf(data[i]) & Space))
                ++i;
            start = i;
        } else if (!inQuotes) { // ';' after the line's text
            --i;
            break;
        }
    }
    *pos = i;
    line->start = start;
    line->length = i - start;
    return line->length > 0;
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A key or section name as the INI reader unescapes it: "\" is "/", "%XX"
// and "%UXXXX" are characters, every other byte a Latin-1 character. False
// for a "%" whose digits its number reader might still take (a sign, a
// space, an "x"), where what it makes of them cannot be said for sure.
bool unescaped(const QByteArray& data, int from, int to, QString* name)
{
    int i = from;
    while (i < to) {
        const char ch = data[i];
        if (ch == '\\') {
            *name += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch != '%' || i == to - 1) {
            *name += QChar(uchar(ch));
            ++i;
            continue;
        }
        int first = i + 1;
        int digits = 2;
        if (data[first] == 'U') {
            ++first;
            digits = 4;
        }
        if (first + digits > to) {
            *name += QLatin1Char('%');
            ++i;
            continue;
        }
        const QByteArray number = data.mid(first, digits);
        if (std::all_of(number.begin(), number.end(), isHex)) {
            *name += QChar(ushort(number.toUShort(nullptr, 16)));
            i = first + digits;
            continue;
        }
        if (std::any_of(number.begin(), number.end(), [](char c) {
                return traitOf(c) & Space || c == '+' || c == '-' || c == 'x' || c == 'X' || c == '\v' || c == '\f';
            }))
            return false;
        *name += QLatin1Char('%');
        ++i;
    }
    return true;
}

// A section header's name as the reader takes it: "" for [General] (the
// keys outside any section), else the name and "/".
bool sectionOf(const QByteArray& data, const Line& line, QString* section)
{
    const int close = data.indexOf(']', line.start);
    const int nameEnd = close == -1 || close >= line.start + line.length ? line.start + line.length : close;
    const QByteArray name = data.mid(line.start + 1, nameEnd - line.start - 1).trimmed();
    section->clear();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return true;
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        *section = QLatin1String(name.mid(1));
    else if (!unescaped(name, 0, name.size(), section))
        return false;
    *section += QLatin1Char('/');
    return true;
}

// A key's line: the key as read, the line and the header it stands under
// (-1: before any).
struct KeyLine {
    QString key;
    Line line;
    int header = -1;
};

struct Header {
    QString section;
    // Where its line's text starts.
    int start = 0;
    // Where the reader goes on after the header's line.
    int after = 0;
};

const char kBom[] = "\xEF\xBB\xBF";

// The length of the UTF-8 BOM the text starts with: 0 without one.
int bomLength(const QByteArray& data)
{
    return data.startsWith(kBom) ? int(sizeof kBom) - 1 : 0;
}

// The whole text as the reader reads it; false where it cannot be said for
// sure.
struct Parsed {
    QList<Header> headers;
    QList<KeyLine> keys;
};

bool parse(const QByteArray& data, Parsed* parsed)
{
    // A byte 0 ends the names the reader compares as C strings.
    if (data.contains('\0'))
        return false;
    // The headers are found first, past a BOM; the keys of each stretch
    // between them after, from the start of the text for the first, so a
    // BOM is part of the first key when no header comes first.
    struct Stretch {
        int header;
        int from;
        int to;
    };
    QList<Stretch> stretches;
    int pos = bomLength(data);
    int stretchFrom = 0;
    Line line;
    while (nextLine(data, data.size(), &pos, &line)) {
        if (data[line.start] != '[')
            continue;
        stretches.append({int(parsed->headers.size()) - 1, stretchFrom, line.start});
        Header header;
        if (!sectionOf(data, line, &header.section))
            return false;
        header.start = line.start;
        header.after = pos;
        parsed->headers.append(header);
        stretchFrom = pos;
    }
    stretches.append({int(parsed->headers.size()) - 1, stretchFrom, int(data.size())});
    for (const Stretch& stretch : stretches) {
        int at = stretch.from;
        while (nextLine(data, stretch.to, &at, &line)) {
            if (line.equals < 0)
                continue;
            int keyEnd = line.equals;
            while (keyEnd > line.start && (data[keyEnd - 1] == ' ' || data[keyEnd - 1] == '\t'))
                --keyEnd;
            KeyLine key{stretch.header < 0 ? QString() : parsed->headers[stretch.header].section, line,
                        stretch.header};
            if (!unescaped(data, line.start, keyEnd, &key.key))
                return false;
            parsed->keys.append(key);
        }
    }
    return true;
}

QMap<QString, QByteArray> rawValues(const QByteArray& data, const Parsed& parsed)
{
    QMap<QString, QByteArray> values;
    for (const KeyLine& key : parsed.keys) {
        const int from = key.line.equals + 1;
        values.insert(key.key, data.mid(from, key.line.start + key.line.length - from));
    }
    return values;
}

// The line end that follows from pos ("\r\n", "\r" or "\n"), or none.
QByteArray lineEndAt(const QByteArray& data, int pos)
{
    if (data.mid(pos, 2) == "\r\n")
        return "\r\n";
    if (pos < data.size() && (data[pos] == '\r' || data[pos] == '\n'))
        return data.mid(pos, 1);
    return QByteArray();
}

// The text's first line end, "\n" in a text without one.
QByteArray firstLineEnd(const QByteArray& data)
{
    for (int i = 0; i < data.size(); ++i) {
        if (data[i] == '\r' || data[i] == '\n')
            return lineEndAt(data, i);
    }
    return "\n";
}

// The end of the line that pos stands in (a comment after a value runs to
// it): the position of its line end, or the text's end.
int lineEnd(const QByteArray& data, int pos)
{
    while (pos < data.size() && data[pos] != '\n' && data[pos] != '\r')
        ++pos;
    return pos;
}

// The start of the line that pos stands in, its leading blanks included.
int physicalLineStart(const QByteArray& data, int pos)
{
    while (pos > 0 && data[pos - 1] != '\n' && data[pos - 1] != '\r')
        --pos;
    return pos;
}

const char kNotIni[] = "not in INI format";

// One value set in data: its line replaced, or added below the last key of
// its section's last header, or its section added at the end.
QString setOne(QByteArray* data, const QString& group, const QByteArray& ours)
{
    Parsed parsed;
    if (!parse(*data, &parsed))
        return QLatin1String(kNotIni);
    const QString section = group + QLatin1Char('/');
    const QString key = section + QLatin1String(ours.left(ours.indexOf('=')));
    // A key with slashes doubled or at its ends ("Profile//key") is looked
    // up as ours: which one QSettings then answers is not sure.
    for (const KeyLine& found : parsed.keys) {
        if (found.key != key && found.key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/')) == key)
            return QLatin1String(kNotIni);
    }
    for (int i = parsed.keys.size() - 1; i >= 0; --i) {
        const KeyLine& found = parsed.keys[i];
        if (found.key != key)
            continue;
        // The key spelled in another section ("Profile\key" in [General]):
        // where QSettings then reads which is not sure.
        if (found.header < 0 || parsed.headers[found.header].section != section)
            return QLatin1String(kNotIni);
        data->replace(found.line.start, found.line.length, ours);
        return QString();
    }
    for (int i = parsed.headers.size() - 1; i >= 0; --i) {
        if (parsed.headers[i].section != section)
            continue;
        // Where QSettings would put it among the keys of the section's last
        // header (they are in its order in every file the program made, so
        // the program's own files come out as QSettings writes them): before
        // the first key that sorts after it, else below the last one, else
        // below the header.
        int at = parsed.headers[i].after;
        for (const KeyLine& other : parsed.keys) {
            if (other.header != i)
                continue;
            if (other.key > key) {
                const int lineStart = physicalLineStart(*data, other.line.start);
                QByteArray end = lineEndAt(*data, lineEnd(*data, other.line.start));
                // The text's last line, without an end of its own.
                if (end.isEmpty())
                    end = firstLineEnd(*data);
                data->insert(lineStart, ours + end);
                return QString();
            }
            at = other.line.start + other.line.length;
        }
        at = lineEnd(*data, at);
        const QByteArray end = lineEndAt(*data, at);
        if (end.isEmpty()) {
            data->insert(at, firstLineEnd(*data) + ours);
        } else {
            data->insert(at + end.size(), ours + end);
        }
        return QString();
    }
    const QByteArray end = firstLineEnd(*data);
    // A new section goes where QSettings would put it: before the first
    // header of a section that sorts after it, with the blank line QSettings
    // leaves between sections; else at the end.
    for (const Header& header : parsed.headers) {
        if (header.section.isEmpty() || header.section <= section)
            continue;
        // After a BOM: QSettings reads one only where the file starts.
        const int at = std::max(physicalLineStart(*data, header.start), bomLength(*data));
        data->insert(at, '[' + group.toLatin1() + ']' + end + ours + end + end);
        return QString();
    }
    QByteArray added;
    if (data->size() > bomLength(*data)) {
        if (!data->endsWith('\n') && !data->endsWith('\r'))
            added += end;
        added += end;
    }
    added += '[' + group.toLatin1() + ']' + end + ours + end;
    *data += added;
    return QString();
}

// One plain name, as QSettings writes it unescaped.
bool plainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return plain.match(name).hasMatch();
}

// The value as QSettings' INI format writes it, or false for a type not
// written here.
bool valueText(const QVariant& value, QByteArray* text)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        *text = value.toBool() ? "true" : "false";
        return true;
    case QMetaType::Int:
        *text = QByteArray::number(value.toInt());
        return true;
    default:
        return false;
    }
}

// What QSettings' INI format reads from a text: each key with the raw bytes
// of its value as they stand (the last line of a key counts, as it does for
// QSettings), and whether it decodes them as UTF-8 (after a BOM) or as
// Latin-1.
struct Read {
    QMap<QString, QByteArray> values;
    bool utf8 = false;
};

// The text read, or false where how QSettings reads it cannot be said for
// sure.
bool readValues(const QByteArray& text, Read* read)
{
    Parsed parsed;
    if (!parse(text, &parsed))
        return false;
    read->values = rawValues(text, parsed);
    read->utf8 = bomLength(text) > 0;
    return true;
}

bool isAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Whether QSettings decodes the same values from both reads: the text of a
// value is made from its bytes by the codec the file is read with, and the
// two codecs read ASCII alike. Bytes that are alike are not enough: a file
// whose BOM was lost reads the user's "café" as "cafÃ©".
bool decodedAlike(const Read& a, const Read& b)
{
    if (a.values != b.values)
        return false;
    return a.utf8 == b.utf8 || std::all_of(a.values.begin(), a.values.end(), isAscii);
}

} // namespace

QString withValues(const QByteArray& users, const QList<QPair<QString, QVariant>>& values, QByteArray* text)
{
    Read meant;
    if (!readValues(users, &meant))
        return QLatin1String(kNotIni);
    QByteArray made = users;
    for (const auto& value : values) {
        const QStringList parts = value.first.split(QLatin1Char('/'));
        // "General" as a group is written "[%General]"; no caller has one.
        if (parts.size() != 2 || !plainName(parts[0]) || !plainName(parts[1])
            || parts[0].compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("key %1 is not written here").arg(value.first);
        QByteArray written;
        if (!valueText(value.second, &written))
            return QStringLiteral("%1 is held as %2, which is not written here")
                .arg(value.first, QLatin1String(value.second.typeName()));
        const QString refused = setOne(&made, parts[0], parts[1].toLatin1() + '=' + written);
        if (!refused.isNull())
            return refused;
        meant.values.insert(value.first, written);
    }
    // The result read again: the user's values and ours, nothing else, as
    // QSettings decodes them.
    Read read;
    if (!readValues(made, &read) || !decodedAlike(read, meant))
        return QLatin1String(kNotIni);
    *text = made;
    return QString();
}

} // namespace iniText
