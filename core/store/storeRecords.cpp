#include "storeRecords.h"

#include <cstring>

namespace {

bool isContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Length of the sequence a UTF-8 lead byte announces; 0 for anything else.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 0;
    if (lead >= 0xC0)
        return 2;
    return 0;
}

} // namespace

void storeCopyText(char* dst, std::size_t capacity, const char* src, std::size_t length)
{
    if (!dst || capacity == 0)
        return;
    if (!src)
        length = 0;
    std::size_t keep = length;
    if (keep > capacity - 1) {
        keep = capacity - 1;
        // src[keep] is the first byte that does not fit. When it continues a
        // character, that character's first bytes go as well. Texts that are
        // not UTF-8 (Latin-1 captions) have no lead byte here and are simply cut.
        const auto* bytes = reinterpret_cast<const unsigned char*>(src);
        std::size_t lead = keep;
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
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    name.remove(QChar(0));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return fallback;
    return name;
}
