#include "xmlFileIo.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <cstring>
#include <tinyxml.h>

namespace {

// Profiles, macro libraries and the built-in lists are a few hundred
// kilobytes at most; anything far beyond that is not one of our files.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// Our files nest five levels deep. TinyXML parses, copies, prints and frees
// elements recursively, so a hostile file nested a hundred thousand levels
// deep would overflow the stack before the parser could refuse it.
constexpr int kMaxNesting = 256;

std::atomic<xmlBeforeReplaceHook> g_beforeReplace{nullptr};

const char* skipPast(const char* p, const char* end, const char* terminator)
{
    const std::size_t n = std::strlen(terminator);
    for (; p + n <= end; ++p) {
        if (std::memcmp(p, terminator, n) == 0)
            return p + n;
    }
    return end;
}

bool startsWith(const char* p, const char* end, const char* prefix)
{
    const std::size_t n = std::strlen(prefix);
    return std::size_t(end - p) >= n && std::memcmp(p, prefix, n) == 0;
}

// Deepest element nesting of the text, found by a scan that skips comments,
// CDATA, declarations and quoted attribute values the way the parser does.
bool nestingWithinLimit(const char* p, const char* end)
{
    int depth = 0;
    while (p < end) {
        const auto* lt = static_cast<const char*>(std::memchr(p, '<', std::size_t(end - p)));
        if (!lt)
            break;
        p = lt + 1;
        if (startsWith(p, end, "!--")) {
            p = skipPast(p + 3, end, "-->");
            continue;
        }
        if (startsWith(p, end, "![CDATA[")) {
            p = skipPast(p + 8, end, "]]>");
            continue;
        }
        if (p < end && (*p == '?' || *p == '!')) {
            p = skipPast(p, end, ">");
            continue;
        }
        if (p < end && *p == '/') {
            if (depth > 0)
                --depth;
            p = skipPast(p, end, ">");
            continue;
        }
        char quote = 0;
        for (; p < end; ++p) {
            if (quote) {
                if (*p == quote)
                    quote = 0;
            } else if (*p == '"' || *p == '\'') {
                quote = *p;
            } else if (*p == '>') {
                break;
            }
        }
        const bool selfClosing = p < end && p[-1] == '/';
        if (p < end)
            ++p;
        if (!selfClosing && ++depth > kMaxNesting)
            return false;
    }
    return true;
}

// Line ends become "\n" as TinyXML's own file loader makes them.
QByteArray normalizedLineEnds(const QByteArray& raw)
{
    QByteArray out;
    out.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c == '\r') {
            out.append('\n');
            if (i + 1 < raw.size() && raw.at(i + 1) == '\n')
                ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace

TiXmlElement* xmlLoadDocument(const QByteArray& path, TiXmlDocument& doc)
{
    if (path.isEmpty())
        return nullptr;
    const QString name = QFile::decodeName(path);
    const QFileInfo info(name);
    if (!info.isFile() || info.size() > kMaxFileSize)
        return nullptr;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // readAll sizes its buffer by the file; read(kMaxFileSize) would reserve
    // the whole maximum on every call.
    const QByteArray raw = file.readAll();
    if (raw.isEmpty() || raw.size() > kMaxFileSize)
        return nullptr;
    const QByteArray text = normalizedLineEnds(raw);
    if (!nestingWithinLimit(text.constData(), text.constData() + text.size())) {
        qDebug().noquote() << "-------------- *** XML nested too deeply, not loaded:" << name;
        return nullptr;
    }
    doc.Parse(text.constData(), nullptr, TIXML_DEFAULT_ENCODING);
    if (doc.Error())
        return nullptr;
    return doc.RootElement();
}

bool xmlSaveDocument(const QByteArray& path, const TiXmlDocument& doc)
{
    if (path.isEmpty())
        return false;
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);

    const QString name = QFile::decodeName(path);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug().noquote() << "-------------- *** XML save failed:" << name << file.errorString();
        return false;
    }
    const qint64 size = qint64(printer.Size());
    if (file.write(printer.CStr(), size) != size) {
        qDebug().noquote() << "-------------- *** XML save failed:" << name << file.errorString();
        file.cancelWriting();
        return false;
    }
    const xmlBeforeReplaceHook hook = g_beforeReplace.load();
    if (hook && !hook(name)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qDebug().noquote() << "-------------- *** XML save failed:" << name << file.errorString();
        return false;
    }
    return true;
}

void xmlSetBeforeReplaceHook(xmlBeforeReplaceHook hook)
{
    g_beforeReplace.store(hook);
}
