#include "xmlFileIo.h"

#include "diagnostics.h"
#include "storeRecords.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <tinyxml.h>
#include <sys/stat.h>
#include <unistd.h>
#include <tuple>
#include <utility>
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

std::atomic<unsigned long long> g_saveCount{0};
std::atomic<unsigned long long> g_openCount{0};

// TinyXML's own scanning steps, which it keeps protected.
struct TinyXmlSteps : TiXmlBase {
    using TiXmlBase::GetChar;
    using TiXmlBase::IsAlpha;
    using TiXmlBase::IsAlphaNum;
    using TiXmlBase::IsWhiteSpace;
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

// TiXmlBase::ReadName's test of a name's first and following bytes, asked of
// TinyXML once for each byte: its own test is a call per byte, and a file near
// the size cap holds a few million name bytes.
class NameBytes
{
public:
    explicit NameBytes(TiXmlEncoding encoding) : m_encoding(encoding)
    {
        for (int c = 0; c < 256; ++c) {
            const auto byte = static_cast<unsigned char>(c);
            m_first[c] = TinyXmlSteps::IsAlpha(byte, encoding) || c == '_';
            m_next[c] = TinyXmlSteps::IsAlphaNum(byte, encoding) || c == '_' || c == '-' || c == '.' || c == ':';
        }
    }

    // Where ReadName goes on after the name at p, or null where it finds none.
    TiXmlEncoding encoding() const { return m_encoding; }

    const char* skipName(const char* p) const
    {
        if (!*p || !m_first[static_cast<unsigned char>(*p)])
            return nullptr;
        while (*p && m_next[static_cast<unsigned char>(*p)])
            ++p;
        return p;
    }

private:
    TiXmlEncoding m_encoding;
    bool m_first[256];
    bool m_next[256];
};

// TiXmlAttribute::Parse for the attribute at p, with white space skipped,
// stepping over the value with TinyXML's own character step but keeping
// nothing of it. Returns where TinyXML goes on, or null where it stops; name
// is set to the attribute's name.
const char* skipAttribute(const char* p, TiXmlEncoding encoding, const NameBytes& names, std::string_view* name)
{
    const char* start = p;
    p = names.skipName(p);
    if (!p || !*p)
        return nullptr;
    *name = std::string_view(start, std::size_t(p - start));
    p = TinyXmlSteps::SkipWhiteSpace(p, encoding);
    if (!p || *p != '=')
        return nullptr;
    p = TinyXmlSteps::SkipWhiteSpace(p + 1, encoding);
    if (!p || !*p)
        return nullptr;
    if (*p == '\'' || *p == '"') {
        const char quote = *p++;
        while (p && *p && *p != quote) {
            char character[4];
            int length = 0;
            p = TinyXmlSteps::GetChar(p, character, &length, encoding);
        }
        if (!p || !*p)
            return nullptr;
        ++p;
        return *p ? p : nullptr;
    }
    // An unquoted value runs to white space or the tag's end; a quote in it
    // is an error.
    while (*p && !TinyXmlSteps::IsWhiteSpace(*p) && *p != '/' && *p != '>') {
        if (*p == '\'' || *p == '"')
            return nullptr;
        ++p;
    }
    return p;
}

// Whether a start tag's attribute names repeat, which TinyXML refuses. Most
// tags have a handful; a hostile one may have hundreds of thousands.
bool namesRepeat(std::vector<std::string_view>& names)
{
    constexpr std::size_t kFew = 16;
    if (names.size() <= kFew) {
        for (auto later = names.begin() + 1; later < names.end(); ++later) {
            if (std::find(names.begin(), later, *later) != later)
                return true;
        }
        return false;
    }
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// TiXmlElement::Parse and TiXmlElement::ReadValue step by step, without their
// recursion: p is at an element. Returns where TinyXML goes on after it, or
// null where it stops. Stops counting when more than limit elements are open.
// Names are views into the text, kept in the walk's buffers across elements:
// nothing is allocated for each element.
struct ElementWalk {
    std::optional<NameBytes> nameBytes;
    std::vector<std::string_view> open; // names of the elements whose content is read
    std::vector<std::string_view> attributes;
    // Where the content of the elements that a read leaves unbuilt lies: only
    // of those that TinyXML reads to their end tag.
    const xmlUnbuilt* unbuilt = nullptr;
    std::vector<std::pair<const char*, const char*>>* unbuiltContent = nullptr;
    const char* unbuiltStart = nullptr;
};

const char* walkElement(const char* p, TiXmlEncoding encoding, int limit, int& deepest, ElementWalk& walk)
{
    if (!walk.nameBytes || walk.nameBytes->encoding() != encoding)
        walk.nameBytes.emplace(encoding);
    const NameBytes& nameBytes = *walk.nameBytes;
    std::vector<std::string_view>& open = walk.open;
    std::vector<std::string_view>& attributes = walk.attributes;
    open.clear();
    walk.unbuiltStart = nullptr;
    bool atStartTag = true;
    for (;;) {
        if (atStartTag) {
            p = TinyXmlSteps::SkipWhiteSpace(p, encoding);
            if (!p || !*p || *p != '<')
                return nullptr;
            p = TinyXmlSteps::SkipWhiteSpace(p + 1, encoding);
            const char* nameStart = p;
            p = p ? nameBytes.skipName(p) : nullptr;
            if (!p || !*p)
                return nullptr;
            const std::string_view name(nameStart, std::size_t(p - nameStart));
            bool closedInStartTag = false;
            attributes.clear();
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
                std::string_view attribute;
                p = skipAttribute(p, encoding, nameBytes, &attribute);
                if (!p || !*p)
                    return nullptr;
                attributes.push_back(attribute);
            }
            if (namesRepeat(attributes))
                return nullptr;
            if (closedInStartTag) {
                if (open.empty())
                    return p;
            } else {
                open.push_back(name);
                deepest = std::max(deepest, int(open.size()));
                if (deepest > limit)
                    return nullptr;
                if (walk.unbuilt && int(open.size()) == walk.unbuilt->depth && walk.unbuilt->leavesUnbuilt(name))
                    walk.unbuiltStart = p;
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
            } else if (p[1] == '/') {
                // TinyXML's end tag is "</" and the name, matched as a prefix.
                const std::string_view name = open.back();
                if (std::strncmp(p + 2, name.data(), name.size()) != 0)
                    return nullptr;
                const char* endTag = p;
                p = TinyXmlSteps::SkipWhiteSpace(p + 2 + name.size(), encoding);
                if (!p || *p != '>')
                    return nullptr;
                ++p;
                if (walk.unbuiltStart && walk.unbuilt && int(open.size()) == walk.unbuilt->depth) {
                    walk.unbuiltContent->emplace_back(walk.unbuiltStart, endTag);
                    walk.unbuiltStart = nullptr;
                }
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
// file loader makes them. Text that needs neither comes back as it was handed
// in, not copied.
QByteArray normalizedLineEnds(QByteArray raw)
{
    // memchr, not QByteArray::contains, which steps a byte at a time.
    const auto holds = [&raw](char c) { return std::memchr(raw.constData(), c, std::size_t(raw.size())) != nullptr; };
    if (!holds('\r') && !holds('\0'))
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
        // Our files are nearly all ASCII: eight bytes at a time while they are.
        std::uint64_t word;
        if (left >= sizeof word) {
            std::memcpy(&word, p, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                p += sizeof word;
                left -= sizeof word;
                continue;
            }
        }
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

namespace {

// xmlParseNesting, noting on the way where the content lies that a read
// leaves unbuilt.
int parseNesting(const char* p, int limit, const xmlUnbuilt* unbuilt,
                 std::vector<std::pair<const char*, const char*>>* unbuiltContent)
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
    ElementWalk walk;
    walk.unbuilt = unbuilt;
    walk.unbuiltContent = unbuiltContent;
    while (p && *p) {
        const NodeKind kind = identifyNode(p, encoding);
        if (kind == NodeKind::None)
            break;
        if (kind == NodeKind::Element) {
            p = walkElement(p, encoding, limit, deepest, walk);
            if (deepest > limit)
                break;
            // Only the first element is the root the reads go through.
            walk.unbuilt = nullptr;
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

// The text without the content of the elements a read leaves unbuilt, ready
// for the parser.
QByteArray withoutContent(const QByteArray& text, const std::vector<std::pair<const char*, const char*>>& content)
{
    QByteArray out;
    out.reserve(text.size());
    const char* from = text.constData();
    for (const auto& [start, end] : content) {
        out.append(from, int(start - from));
        from = end;
    }
    out.append(from, int(text.constData() + text.size() - from));
    return out;
}

} // namespace

int xmlParseNesting(const char* text, int limit)
{
    return parseNesting(text, limit, nullptr, nullptr);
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

// Saves the text whole through the one save layer; a failure is said.
bool saveWhole(const QByteArray& path, const QByteArray& text, xmlFileAccess access)
{
    const wholeFile::SaveResult result = wholeFile::save(path, text, access);
    if (result.saved) {
        ++g_saveCount;
        return true;
    }
    // An empty reason: the test seam abandoned it, as a crash would.
    return result.reason.isEmpty() ? false : saveFailed(QFile::decodeName(path), result.reason);
}

} // namespace

TiXmlElement* xmlLoadDocument(const QByteArray& path, TiXmlDocument& doc, xmlReadResult* result,
                              const xmlUnbuilt* unbuilt)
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
    g_openCount.fetch_add(1);
    // readAll sizes its buffer by the file; read(kMaxFileSize) would reserve
    // the whole maximum on every call.
    QByteArray raw = file.readAll();
    if (raw.size() > kMaxFileSize)
        return loadFailed(result, xmlFileStatus::Unreadable, name, tooLarge());
    if (raw.isEmpty())
        return loadFailed(result, xmlFileStatus::Unparsable, name, QStringLiteral("empty"));
    // The text is the only holder of its bytes, so the terminating NULs below
    // extend it in place rather than copy the whole file.
    QByteArray text = normalizedLineEnds(std::move(raw));
    const bool repaired = !isUtf8(text);
    if (repaired)
        text = strayBytesAsLatin1(text);
    text.append(QByteArray(kParserOverrun, '\0'));
    std::vector<std::pair<const char*, const char*>> unbuiltContent;
    if (parseNesting(text.constData(), kMaxNesting, unbuilt, &unbuiltContent) > kMaxNesting)
        return loadFailed(result, xmlFileStatus::Unparsable, name, QStringLiteral("nested too deeply"));
    // TinyXML reads the content left out exactly as the walk above followed
    // it, to its end tag without an error and changing nothing outside it, so
    // the rest parses as it would in the whole text. An error elsewhere is
    // found by the full parse below.
    const QByteArray parsed = unbuiltContent.empty() ? text : withoutContent(text, unbuiltContent);
    // Where each node stands in the text is never read, only where a parse
    // failed, for its reason; counting rows and columns on the way costs a
    // tenth of the load. So a parse that fails is done again with them, into
    // the document emptied again (callers hand in an empty one).
    const int tabSize = doc.TabSize();
    doc.SetTabSize(0);
    doc.Parse(parsed.constData(), nullptr, TIXML_DEFAULT_ENCODING);
    doc.SetTabSize(tabSize);
    if (doc.Error()) {
        doc.Clear();
        doc.Parse(text.constData(), nullptr, TIXML_DEFAULT_ENCODING);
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

bool xmlSaveDocument(const QByteArray& path, const TiXmlDocument& doc, xmlFileAccess access)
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
    return saveWhole(path, text, access);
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

unsigned long long xmlOpenCount()
{
    return g_openCount.load();
}

xmlFileIdentity xmlFileIdentity::of(const QByteArray& path)
{
    xmlFileIdentity id;
    id.saves = xmlSaveCount();
    id.path = path;
    struct stat st {};
    if (!path.isEmpty() && ::stat(path.constData(), &st) == 0) {
        id.exists = true;
        id.size = qint64(st.st_size);
        id.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        id.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        id.inode = quint64(st.st_ino);
        id.device = quint64(st.st_dev);
    }
    return id;
}

bool xmlFileIdentity::sameFile(const xmlFileIdentity& other) const
{
    return path == other.path && exists == other.exists && size == other.size && mtimeNs == other.mtimeNs
           && ctimeNs == other.ctimeNs && inode == other.inode && device == other.device;
}
