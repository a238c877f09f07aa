#include "xmlFileIo.h"

#include "diagnostics.h"
#include "storeRecords.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <set>
#include <string>
#include <tinyxml.h>
#include <unistd.h>
#include <vector>

namespace {

// Profiles, macro libraries and the built-in lists are a few hundred
// kilobytes at most; anything far beyond that is not one of our files, and
// reading it would stall the start and the key answers for seconds.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// Our files nest five levels deep. TinyXML parses, copies, prints and frees
// elements recursively, so a hostile file nested a hundred thousand levels
// deep would overflow the stack before the parser could refuse it.
constexpr int kMaxNesting = 256;

// In UTF-8 mode TinyXML steps over a whole multi-byte character even where the
// text ends inside one, reading up to three bytes past the terminating NUL.
constexpr int kParserOverrun = 3;

std::atomic<xmlBeforeReplaceHook> g_beforeReplace{nullptr};
std::atomic<unsigned long long> g_saveCount{0};

// TinyXML's own scanning steps, which it keeps protected.
struct TinyXmlSteps : TiXmlBase {
    using TiXmlBase::IsAlpha;
    using TiXmlBase::ReadName;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

enum class NodeKind { None, Declaration, Comment, CData, Unknown, Element };

// What TiXmlNode::Identify makes of the text at p.
NodeKind identifyNode(const char* p, TiXmlEncoding encoding)
{
    p = TinyXmlSteps::SkipWhiteSpace(p, encoding);
    if (!p || !*p || *p != '<')
        return NodeKind::None;
    p = TinyXmlSteps::SkipWhiteSpace(p, encoding);
    if (!p || !*p)
        return NodeKind::None;
    if (TinyXmlSteps::StringEqual(p, "<?xml", true, encoding))
        return NodeKind::Declaration;
    if (TinyXmlSteps::StringEqual(p, "<!--", false, encoding))
        return NodeKind::Comment;
    if (TinyXmlSteps::StringEqual(p, "<![CDATA[", false, encoding))
        return NodeKind::CData;
    if (TinyXmlSteps::StringEqual(p, "<!", false, encoding))
        return NodeKind::Unknown;
    if (TinyXmlSteps::IsAlpha(static_cast<unsigned char>(p[1]), encoding) || p[1] == '_')
        return NodeKind::Element;
    return NodeKind::Unknown;
}

// Parses a node that holds no elements with TinyXML's own code. Returns where
// TinyXML goes on, or null where it stops.
const char* parseLeaf(NodeKind kind, const char* p, TiXmlEncoding encoding, TiXmlDeclaration* declaration = nullptr)
{
    switch (kind) {
    case NodeKind::Declaration: {
        TiXmlDeclaration own;
        return (declaration ? declaration : &own)->Parse(p, nullptr, encoding);
    }
    case NodeKind::Comment:
        return TiXmlComment().Parse(p, nullptr, encoding);
    case NodeKind::CData: {
        TiXmlText text("");
        text.SetCDATA(true);
        return text.Parse(p, nullptr, encoding);
    }
    case NodeKind::Unknown:
        return TiXmlUnknown().Parse(p, nullptr, encoding);
    case NodeKind::None:
    case NodeKind::Element:
        break;
    }
    return nullptr;
}

// TiXmlElement::Parse and TiXmlElement::ReadValue step by step, without their
// recursion: p is at an element. Returns where TinyXML goes on after it, or
// null where it stops. Stops counting when more than limit elements are open.
const char* walkElement(const char* p, TiXmlEncoding encoding, int limit, int& deepest)
{
    std::vector<std::string> open; // names of the elements whose content is read
    bool atStartTag = true;
    for (;;) {
        if (atStartTag) {
            p = TinyXmlSteps::SkipWhiteSpace(p, encoding);
            if (!p || !*p || *p != '<')
                return nullptr;
            p = TinyXmlSteps::SkipWhiteSpace(p + 1, encoding);
            std::string name;
            p = TinyXmlSteps::ReadName(p, &name, encoding);
            if (!p || !*p)
                return nullptr;
            bool closedInStartTag = false;
            std::set<std::string> attributes;
            for (;;) {
                p = TinyXmlSteps::SkipWhiteSpace(p, encoding);
                if (!p || !*p)
                    return nullptr;
                if (*p == '/') {
                    if (*++p != '>')
                        return nullptr;
                    ++p;
                    closedInStartTag = true;
                    break;
                }
                if (*p == '>') {
                    ++p;
                    break;
                }
                TiXmlAttribute attribute;
                p = attribute.Parse(p, nullptr, encoding);
                if (!p || !*p || !attributes.insert(attribute.NameTStr()).second)
                    return nullptr;
            }
            if (closedInStartTag) {
                if (open.empty())
                    return p;
            } else {
                open.push_back(name);
                deepest = std::max(deepest, int(open.size()));
                if (deepest > limit)
                    return nullptr;
            }
            atStartTag = false;
        }

        // The content of the innermost open element, from its start or from
        // the end of a child element, up to its end tag or the next child.
        const char* withWhiteSpace = p;
        p = TinyXmlSteps::SkipWhiteSpace(p, encoding);
        for (;;) {
            if (!p || !*p)
                return nullptr;
            if (*p != '<') {
                TiXmlText text("");
                p = text.Parse(TiXmlBase::IsWhiteSpaceCondensed() ? p : withWhiteSpace, nullptr, encoding);
            } else if (TinyXmlSteps::StringEqual(p, "</", false, encoding)) {
                const std::string endTag = "</" + open.back();
                if (!TinyXmlSteps::StringEqual(p, endTag.c_str(), false, encoding))
                    return nullptr;
                p = TinyXmlSteps::SkipWhiteSpace(p + endTag.size(), encoding);
                if (!p || *p != '>')
                    return nullptr;
                ++p;
                open.pop_back();
                if (open.empty())
                    return p;
                break;
            } else {
                const NodeKind kind = identifyNode(p, encoding);
                if (kind == NodeKind::None)
                    return nullptr;
                if (kind == NodeKind::Element) {
                    atStartTag = true;
                    break;
                }
                p = parseLeaf(kind, p, encoding);
            }
            withWhiteSpace = p;
            p = TinyXmlSteps::SkipWhiteSpace(p, encoding);
        }
    }
}

// Line ends become "\n" and the text ends at its first NUL, as TinyXML's own
// file loader makes them.
QByteArray normalizedLineEnds(const QByteArray& raw)
{
    if (!raw.contains('\r') && !raw.contains('\0'))
        return raw;
    QByteArray out;
    out.reserve(raw.size() + kParserOverrun);
    for (int i = 0; i < raw.size() && raw.at(i) != '\0'; ++i) {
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

// Whether the text is UTF-8 throughout.
bool isUtf8(const QByteArray& text)
{
    const char* p = text.constData();
    std::size_t left = std::size_t(text.size());
    while (left > 0) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++p;
            --left;
            continue;
        }
        const std::size_t n = utf8CharLength(p, left);
        if (n == 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// An earlier release wrote key captions as Latin-1 bytes into these UTF-8
// files, which the parser then cannot read. Such a stray byte can only be
// Latin-1: it becomes that character in UTF-8, and the rest stays.
QByteArray strayBytesAsLatin1(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    const char* p = text.constData();
    std::size_t left = std::size_t(text.size());
    while (left > 0) {
        const std::size_t n = utf8CharLength(p, left);
        if (n == 0) {
            const auto c = static_cast<unsigned char>(*p);
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
            ++p;
            --left;
        } else {
            out.append(p, int(n));
            p += n;
            left -= n;
        }
    }
    return out;
}

} // namespace

int xmlParseNesting(const char* p, int limit)
{
    int deepest = 0;
    if (!p || !*p)
        return deepest;
    // TiXmlDocument::Parse: a byte-order mark sets UTF-8, else the first
    // declaration of the document level does.
    TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN;
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    if (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        encoding = TIXML_ENCODING_UTF8;
    p = TinyXmlSteps::SkipWhiteSpace(p, encoding);
    while (p && *p) {
        const NodeKind kind = identifyNode(p, encoding);
        if (kind == NodeKind::None)
            break;
        if (kind == NodeKind::Element) {
            p = walkElement(p, encoding, limit, deepest);
            if (deepest > limit)
                break;
        } else if (kind == NodeKind::Declaration) {
            TiXmlDeclaration declaration;
            p = parseLeaf(kind, p, encoding, &declaration);
            if (encoding == TIXML_ENCODING_UNKNOWN) {
                const char* declared = declaration.Encoding();
                encoding = !*declared || TinyXmlSteps::StringEqual(declared, "UTF-8", true, TIXML_ENCODING_UNKNOWN)
                        || TinyXmlSteps::StringEqual(declared, "UTF8", true, TIXML_ENCODING_UNKNOWN)
                    ? TIXML_ENCODING_UTF8
                    : TIXML_ENCODING_LEGACY;
            }
        } else {
            p = parseLeaf(kind, p, encoding);
        }
        p = TinyXmlSteps::SkipWhiteSpace(p, encoding);
    }
    return deepest;
}

namespace {

TiXmlElement* loadFailed(xmlReadResult* result, xmlFileStatus status, const QString& name, const QString& reason)
{
    if (status != xmlFileStatus::Missing)
        diagnostics::debug(diagnostics::failure(QStringLiteral("-------------- *** XML file not loaded"), name,
                                                reason));
    if (result)
        *result = {status, reason};
    return nullptr;
}

QString tooLarge()
{
    return QStringLiteral("larger than %1 bytes").arg(kMaxFileSize);
}

bool saveFailed(const QString& name, const QString& reason)
{
    diagnostics::logFailure(QStringLiteral("-------------- *** XML save failed"), name, reason);
    return false;
}

} // namespace

TiXmlElement* xmlLoadDocument(const QByteArray& path, TiXmlDocument& doc, xmlReadResult* result)
{
    if (path.isEmpty())
        return loadFailed(result, xmlFileStatus::Missing, QString(), QString());
    const QString name = QFile::decodeName(path);
    const QFileInfo info(name);
    if (!info.exists() && !info.isSymLink())
        return loadFailed(result, xmlFileStatus::Missing, name, QString());
    if (!info.isFile())
        return loadFailed(result, xmlFileStatus::Unreadable, name, QStringLiteral("not a regular file"));
    if (info.size() > kMaxFileSize)
        return loadFailed(result, xmlFileStatus::Unreadable, name, tooLarge());
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return loadFailed(result, xmlFileStatus::Unreadable, name, file.errorString());
    // readAll sizes its buffer by the file; read(kMaxFileSize) would reserve
    // the whole maximum on every call.
    const QByteArray raw = file.readAll();
    if (raw.size() > kMaxFileSize)
        return loadFailed(result, xmlFileStatus::Unreadable, name, tooLarge());
    if (raw.isEmpty())
        return loadFailed(result, xmlFileStatus::Unparsable, name, QStringLiteral("empty"));
    QByteArray text = normalizedLineEnds(raw);
    const bool repaired = !isUtf8(text);
    if (repaired)
        text = strayBytesAsLatin1(text);
    text.append(QByteArray(kParserOverrun, '\0'));
    if (xmlParseNesting(text.constData(), kMaxNesting) > kMaxNesting)
        return loadFailed(result, xmlFileStatus::Unparsable, name, QStringLiteral("nested too deeply"));
    doc.Parse(text.constData(), nullptr, TIXML_DEFAULT_ENCODING);
    if (doc.Error()) {
        return loadFailed(result, xmlFileStatus::Unparsable, name,
                          QStringLiteral("%1 at line %2, column %3")
                              .arg(QString::fromUtf8(doc.ErrorDesc()))
                              .arg(doc.ErrorRow())
                              .arg(doc.ErrorCol()));
    }
    if (!doc.RootElement())
        return loadFailed(result, xmlFileStatus::Unparsable, name, QStringLiteral("no root element"));
    if (result)
        *result = {xmlFileStatus::Loaded, QString(), repaired};
    return doc.RootElement();
}

bool xmlIsUtf8(const QByteArray& text)
{
    return isUtf8(text);
}

bool xmlSaveDocument(const QByteArray& path, const TiXmlDocument& doc)
{
    if (path.isEmpty())
        return saveFailed(QString(), QStringLiteral("no path"));
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);

    const QString name = QFile::decodeName(path);
    // The file declares UTF-8; other bytes would make it unreadable next time.
    const QByteArray text = QByteArray::fromRawData(printer.CStr(), int(printer.Size()));
    if (!isUtf8(text))
        return saveFailed(name, QStringLiteral("text that is not UTF-8"));
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return saveFailed(name, file.errorString());
    if (file.write(text) != text.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return saveFailed(name, reason);
    }
    // commit() renames the temporary file into place even when its own last
    // flush falls short (a full disk, a file-size limit): what is still
    // buffered must be on disk before it is asked to.
    QString unsynced;
    if (!file.flush())
        unsynced = file.errorString();
    else if (::fsync(file.handle()) != 0)
        unsynced = qt_error_string(errno);
    if (!unsynced.isNull()) {
        file.cancelWriting();
        return saveFailed(name, unsynced);
    }
    const xmlBeforeReplaceHook hook = g_beforeReplace.load();
    if (hook && !hook(name)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return saveFailed(name, file.errorString());
    ++g_saveCount;
    return true;
}

qint64 xmlMaxFileSize()
{
    return kMaxFileSize;
}

qint64 xmlPrintedSize(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);
    return qint64(printer.Size());
}

unsigned long long xmlSaveCount()
{
    return g_saveCount.load();
}

void xmlSetBeforeReplaceHook(xmlBeforeReplaceHook hook)
{
    g_beforeReplace.store(hook);
}
