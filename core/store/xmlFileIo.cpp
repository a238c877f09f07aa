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

std::atomic<xmlBeforeReplaceHook> g_beforeReplace{nullptr};
std::atomic<xmlSaveStepHook> g_saveStep{nullptr};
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

// A descriptor closed when it goes.
class OwnedFd
{
public:
    explicit OwnedFd(int fd = -1) : m_fd(fd) {}
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd() { reset(); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

QString plantedLinkReason()
{
    return QStringLiteral("a link of another user, in a folder others can write");
}

void stepDone(xmlSaveStep step, const QString& name)
{
    if (const xmlSaveStepHook hook = g_saveStep.load())
        hook(step, name);
}

// The folder part and the name part of a path as the kernel splits it: a
// name alone is in the current folder.
std::pair<QByteArray, QByteArray> splitPath(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArray("."), path};
    return {slash == 0 ? QByteArray("/") : path.left(slash), path.mid(slash + 1)};
}

// What a link's target is, as it stands in the link.
std::optional<QByteArray> linkText(int folder, const QByteArray& name)
{
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlinkat(folder, name.constData(), text.data(), std::size_t(text.size()));
    if (n < 0 || n >= text.size()) {
        if (n >= 0)
            errno = ENAMETOOLONG;
        return std::nullopt;
    }
    text.truncate(int(n));
    return text;
}

// The file a save replaces: the folder it is in, held open, its name there,
// and what stood at that name when it was looked at.
struct SaveTarget {
    OwnedFd folder;
    QByteArray name;
    bool exists = false;
    mode_t mode = 0;
};

// Finds the file a save of path replaces, one step at a time on descriptors.
// A link the user made is followed, as a save always followed it: the file it
// leads to is replaced and the link stays. A link of another user in a folder
// others can write is not: that user chose where it leads, and a later swap
// of it changes nothing, for only the file found here is replaced (a rename
// replaces a name and never writes through a link standing there). Returns
// the reason when there is no such file to replace.
QString findTarget(const QByteArray& path, SaveTarget* target)
{
    // As many links as the kernel follows in one path.
    constexpr int kMaxLinks = 40;
    auto [folderPath, name] = splitPath(path);
    // Where folderPath is looked up: a relative link leads on from the
    // folder it stands in, whatever that folder's path is by then.
    OwnedFd from;
    for (int links = 0;; ++links) {
        const int folder =
            ::openat(from.valid() ? from.get() : AT_FDCWD, folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return diagnostics::errnoText(errno);
        target->folder.reset(folder);
        stepDone(xmlSaveStep::FolderOpened, QFile::decodeName(path));
        if (name.isEmpty() || name == "." || name == "..")
            return QStringLiteral("not a file name");
        struct stat at {};
        if (::fstatat(folder, name.constData(), &at, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return diagnostics::errnoText(errno);
            target->name = name;
            return QString();
        }
        if (!S_ISLNK(at.st_mode)) {
            if (!S_ISREG(at.st_mode))
                return QStringLiteral("not a regular file");
            target->name = name;
            target->exists = true;
            target->mode = at.st_mode & 07777;
            return QString();
        }
        struct stat folderStat {};
        if (at.st_uid != ::geteuid()
            && (::fstat(folder, &folderStat) != 0 || (folderStat.st_mode & (S_IWGRP | S_IWOTH)) != 0))
            return plantedLinkReason();
        if (links == kMaxLinks)
            return diagnostics::errnoText(ELOOP);
        const std::optional<QByteArray> leadsTo = linkText(folder, name);
        if (!leadsTo)
            return diagnostics::errnoText(errno);
        std::tie(folderPath, name) = splitPath(*leadsTo);
        from.reset(target->folder.release());
    }
}

// The side file's name: hidden, and marked as the program's own, so that the
// start after a kill knows it by its name and nobody would choose it.
constexpr char kSideFileMark[] = ".quorix-save-";
constexpr int kSideFileLetters = 6;

QByteArray sideFileName(const QByteArray& of)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray tail(kSideFileLetters, Qt::Uninitialized);
    for (char& c : tail)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    // Within the longest name a folder holds.
    const int room = NAME_MAX - 1 - int(sizeof kSideFileMark - 1) - kSideFileLetters;
    return '.' + of.left(room) + kSideFileMark + tail;
}

// Writes the whole text to the descriptor; the system's reason when it falls
// short.
QString writeAll(int fd, const QByteArray& text)
{
    const char* p = text.constData();
    std::size_t left = std::size_t(text.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return diagnostics::errnoText(n < 0 ? errno : EIO);
        p += n;
        left -= std::size_t(n);
    }
    return QString();
}

// A side file under a fresh name of its own; side is set to the name.
int makeNamedSideFile(int folder, const QByteArray& of, mode_t mode, QByteArray* side)
{
    for (int tries = 0; tries < 100; ++tries) {
        *side = sideFileName(of);
        const int fd = ::openat(folder, side->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives an unnamed side file a fresh name in its folder; side is set to it.
bool nameSideFile(int fd, int folder, const QByteArray& of, QByteArray* side)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int tries = 0; tries < 100; ++tries) {
        *side = sideFileName(of);
        if (::linkat(AT_FDCWD, self.constData(), folder, side->constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The side file of one save: made, written whole with its mode set, on disk
// and named, ready for the rename. Made unnamed (O_TMPFILE) where the file
// system can, so a kill while it is written leaves nothing; a kill between
// its naming and the rename leaves it under its name, which the next start
// knows. It is removed when the save ends short of the rename.
class SideFile
{
public:
    explicit SideFile(const SaveTarget& target) : m_target(target) {}
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;
    ~SideFile() { drop(); }

    // The reason when it could not be made so; unnamed asks for an unnamed one.
    QString make(bool unnamed, const QByteArray& text, xmlFileAccess access, const QString& name)
    {
        const int folder = m_target.folder.get();
        // A new file gets what the umask leaves; else it is set below.
        const mode_t mode = access == xmlFileAccess::AsBefore && !m_target.exists ? 0666 : S_IRUSR | S_IWUSR;
        m_file.reset(unnamed ? ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)
                             : makeNamedSideFile(folder, m_target.name, mode, &m_name));
        if (!m_file.valid()) {
            m_unnamedRefused = unnamed && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
            return diagnostics::errnoText(errno);
        }
        if (::fstat(m_file.get(), &m_made) != 0)
            return diagnostics::errnoText(errno);
        if (!S_ISREG(m_made.st_mode) || m_made.st_nlink != (unnamed ? 0u : 1u))
            return QStringLiteral("the side file is not the one made");
        // Set before a byte of the text is in it.
        const bool ownerOnly = access == xmlFileAccess::OwnerOnly;
        if ((ownerOnly || m_target.exists) && ::fchmod(m_file.get(), ownerOnly ? S_IRUSR | S_IWUSR : m_target.mode) != 0)
            return diagnostics::errnoText(errno);
        stepDone(xmlSaveStep::SideFileOpened, name);
        QString reason = writeAll(m_file.get(), text);
        if (reason.isNull() && ::fsync(m_file.get()) != 0)
            reason = diagnostics::errnoText(errno);
        if (reason.isNull() && unnamed && !nameSideFile(m_file.get(), folder, m_target.name, &m_name)) {
            m_name.clear();
            m_unnamedRefused = true;
            reason = diagnostics::errnoText(errno);
        }
        return reason;
    }

    // Whether an unnamed side file could not be made or named here, where a
    // named one may do.
    bool unnamedRefused() const { return m_unnamedRefused; }

    // Replaces the target's name with the side file.
    bool replace()
    {
        if (::renameat(m_target.folder.get(), m_name.constData(), m_target.folder.get(), m_target.name.constData())
            != 0)
            return false;
        m_name.clear();
        return true;
    }

    // Removes the side file's name, if it still names the file this save made.
    void drop()
    {
        struct stat now {};
        if (!m_name.isEmpty()
            && ::fstatat(m_target.folder.get(), m_name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0
            && now.st_ino == m_made.st_ino && now.st_dev == m_made.st_dev)
            ::unlinkat(m_target.folder.get(), m_name.constData(), 0);
        m_name.clear();
    }

private:
    const SaveTarget& m_target;
    OwnedFd m_file;
    QByteArray m_name;
    struct stat m_made {};
    bool m_unnamedRefused = false;
};

bool replaceWith(SideFile& side, const QString& name)
{
    stepDone(xmlSaveStep::SideFileWritten, name);
    const xmlBeforeReplaceHook hook = g_beforeReplace.load();
    if (hook && !hook(name))
        return false;
    if (!side.replace())
        return saveFailed(name, diagnostics::errnoText(errno));
    ++g_saveCount;
    return true;
}

// Writes text through a side file beside the file it replaces, which takes
// its place in one rename once it is whole and on disk.
bool saveWhole(const QByteArray& path, const QByteArray& text, xmlFileAccess access)
{
    const QString name = QFile::decodeName(path);
    SaveTarget target;
    const QString notFound = findTarget(path, &target);
    if (!notFound.isNull())
        return saveFailed(name, notFound);
    stepDone(xmlSaveStep::NameChecked, name);
    SideFile side(target);
    const QString unwritten = side.make(true, text, access, name);
    if (unwritten.isNull())
        return replaceWith(side, name);
    if (!side.unnamedRefused())
        return saveFailed(name, unwritten);
    // Not every file system makes unnamed files, nor can every process name
    // one (without /proc): once more, under a name from the start.
    side.drop();
    SideFile named(target);
    const QString namedUnwritten = named.make(false, text, access, name);
    return namedUnwritten.isNull() ? replaceWith(named, name) : saveFailed(name, namedUnwritten);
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

void xmlSetBeforeReplaceHook(xmlBeforeReplaceHook hook)
{
    g_beforeReplace.store(hook);
}

void xmlSetSaveStepHook(xmlSaveStepHook hook)
{
    g_saveStep.store(hook);
}

bool xmlIsSideFileOf(const QByteArray& fileName, const QByteArray& of)
{
    const QByteArray stem = '.' + of + kSideFileMark;
    if (fileName.size() != stem.size() + kSideFileLetters || !fileName.startsWith(stem))
        return false;
    return std::all_of(fileName.end() - kSideFileLetters, fileName.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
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
