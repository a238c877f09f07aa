/*
 * Text and number helpers for the store's fixed records: UTF-8 character checks, a copy that cuts
 * only at character boundaries, Latin-1 key captions, file names made plain, the absolute-path
 * rule for launch keys, and a saturating decimal reader. The bounded copy uses the two byte tests
 * in the anonymous namespace to back off from a split character, and the index ordering compares
 * with the same number reader the store uses for stored values.
 */
#include "storeRecords.h"

#include <QVector>
#include <QtGlobal>

#include <climits>
#include <cstring>

namespace {

bool isContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Length of the sequence a UTF-8 lead byte announces; 0 for anything else.
std::size_t sequenceLength(unsigned char lead)
{
    // Looser than the check in utf8CharLength: it only has to tell how far a cut sequence reaches,
    // so overlong or out-of-range leads still get a length.
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 0;
    if (lead >= 0xC0)
        return 2;
    return 0;
}

} // namespace

std::size_t utf8CharLength(const char* text, std::size_t remaining)
{
    if (!text || remaining == 0)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (p[0] < 0x80)
        return 1;
    // 0xC0 and 0xC1 can only begin overlong two-byte forms, and leads past 0xF4 would encode
    // values above U+10FFFF.
    if (p[0] < 0xC2 || p[0] > 0xF4)
        return 0;
    const std::size_t length = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : 2;
    if (remaining < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuationByte(p[i]))
            return 0;
    }
    // The second byte's range rules out overlong forms, surrogates and
    // values past U+10FFFF.
    if ((p[0] == 0xE0 && p[1] < 0xA0) || (p[0] == 0xED && p[1] > 0x9F) || (p[0] == 0xF0 && p[1] < 0x90)
        || (p[0] == 0xF4 && p[1] > 0x8F))
        return 0;
    return length;
}

QByteArray storedKeyCaption(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    // toUcs4 joins surrogate pairs, so a character outside the BMP gives one "?", not two; "é"
    // stays and becomes two UTF-8 bytes.
    for (const uint c : caption.toUcs4())
        shown += c <= 0xFF ? QChar(c) : QLatin1Char('?');
    return shown.toUtf8();
}

void storeCopyText(char* dst, std::size_t capacity, const char* src, std::size_t length)
{
    if (!dst || capacity == 0)
        return;
    if (!src)
        length = 0;
    std::size_t keep = length;
    // Example: src "abé" (61 62 C3 A9), capacity 4. keep is 3, bytes[3] continues a character,
    // lead backs to 2, and since 2 plus 2 passes 3, keep becomes 2 and dst holds "ab".
    if (keep > capacity - 1) {
        keep = capacity - 1;
        // src[keep] is the first byte that does not fit. When it continues a
        // character, that character's first bytes go as well. Texts that are
        // not UTF-8 (Latin-1 captions) have no lead byte here and are simply cut.
        const auto* bytes = reinterpret_cast<const unsigned char*>(src);
        std::size_t lead = keep;
        // A sequence has at most four bytes, so at most three continuation bytes are stepped over.
        while (lead > 0 && keep - lead < 3 && isContinuationByte(bytes[lead]))
            --lead;
        if (lead < keep && lead + sequenceLength(bytes[lead]) > keep)
            keep = lead;
    }
    if (keep > 0)
        std::memcpy(dst, src, keep);
    dst[keep] = '\0';
}

QString plainFileName(QString name, const QString& fallback)
{
    // "../x" becomes ".._x", which is no longer "..", so only the bare names reach the fallback.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    name.remove(QChar(0));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return fallback;
    return name;
}

bool launchPathAccepted(const QString& path)
{
    // Only a leading "/" counts, so a path such as "C:\..." or "~/x" is refused.
    return path.startsWith(QLatin1Char('/'));
}

QString launchPathRefusedText()
{
    return QStringLiteral("Launch key refused, its program path is not absolute");
}

int xmlReadNumber(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Capping at INT_MAX plus one keeps value * 10 from overflowing qint64 for any number of
    // digits; "-2147483648" still reaches INT_MIN exactly, "99999999999" gives INT_MAX, and a text
    // without digits gives 0.
    const qint64 limit = qint64(INT_MAX) + 1;
    qint64 value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = qMin(limit, value * 10 + (*p - '0'));
    value = negative ? -value : value;
    return int(qBound<qint64>(INT_MIN, value, INT_MAX));
}

bool xmlIndexLess::operator()(const QByteArray& a, const QByteArray& b) const
{
    const int va = xmlReadNumber(a.constData());
    const int vb = xmlReadNumber(b.constData());
    // "7" and "07" share the value 7 but stay two keys of xmlNodeMap, "07" first by bytes.
    if (va != vb)
        return va < vb;
    return a < b;
}
