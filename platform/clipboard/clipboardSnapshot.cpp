// The X clipboard read on a connection of our own within bounds (see the header).

#include "clipboardSnapshot.h"

#include <QX11Info>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xfixes.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_set>

namespace clipboardSnapshot {

namespace {

using Clock = std::chrono::steady_clock;

template <typename T>
using reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
reply<T> adopt(T* data)
{
    return reply<T>(data, &std::free);
}

// Targets that name no content of their own.
const char* const kNotContent[] = {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS", "DELETE",
                                   "INSERT_SELECTION", "INSERT_PROPERTY"};
// The text, taken wherever the owner lists it.
const char* const kText[] = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING"};

// What became of one request to the owner.
enum class outcome {
    came,     // the data, whole
    refused,  // the owner has no such format
    late,     // the owner did not answer in time: nothing more will come in time
    cut,      // data stopped coming, went past a bound or was deleted before it was read: the owner is not asked again
    leftOut,  // announced past what is left of the cap on all data: not asked for
    moved,    // the clipboard changed hands: what this owner says is no longer on it
};

struct answer {
    outcome result;
    QByteArray data;
    bool more = false;  // the owner's value went on past what was read
};

// What a wait for an event ended with.
enum class waited { matched, timedOut, moved };

// All of a property, in 32-bit units.
constexpr uint32_t kWhole = 0x3fffffff;

struct offer {
    xcb_atom_t atom;
    QString target;
};

// Milliseconds to poll for, rounded up so that a wait never spins short of
// its deadline.
int pollMs(Clock::duration left)
{
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return int(std::clamp<decltype(ms)>(ms, 0, INT_MAX));
}

// The atoms of these names, made if they do not exist yet, all asked before
// the first answer is read.
template <typename It>
std::vector<xcb_atom_t> atoms(xcb_connection_t* c, It first, It last)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (It name = first; name != last; ++name)
        cookies.push_back(xcb_intern_atom(c, 0, uint16_t(std::strlen(*name)), *name));
    std::vector<xcb_atom_t> found;
    for (const auto& cookie : cookies) {
        auto atom = adopt(xcb_intern_atom_reply(c, cookie, nullptr));
        found.push_back(atom ? atom->atom : XCB_NONE);
    }
    return found;
}

// An X connection of this thread's, made at its first read and kept for the
// next: making one costs a busy machine tens of milliseconds, which a press
// would pay each time. What it needs to know of the server is asked once.
class display
{
public:
    // Null without an X server.
    static std::unique_ptr<display> open()
    {
        std::unique_ptr<display> made(new display(xcb_connect(nullptr, nullptr)));
        if (xcb_connection_has_error(made->c))
            return nullptr;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(made->c)).data;
        if (!screen)
            return nullptr;
        made->root = screen->root;
        const char* const ours[] = {"CLIPBOARD", "TARGETS", "INCR", "QUORIX_CLIPBOARD_COPY"};
        const std::vector<xcb_atom_t> found = atoms(made->c, std::begin(ours), std::end(ours));
        made->clipboard = found[0];
        made->targets = found[1];
        made->incr = found[2];
        made->property = found[3];
        // Made if they do not exist yet: the connection outlives this read,
        // and an owner may make one before the next.
        for (xcb_atom_t skip : atoms(made->c, std::begin(kNotContent), std::end(kNotContent)))
            made->notContent.insert(skip);
        for (xcb_atom_t text : atoms(made->c, std::begin(kText), std::end(kText)))
            made->text.insert(text);
        if (!made->clipboard || !made->targets || !made->incr || !made->property)
            return nullptr;
        made->findOwnerChanges();
        return made;
    }

    ~display() { xcb_disconnect(c); }
    display(const display&) = delete;
    display& operator=(const display&) = delete;

    // Told for the length of a read only, so that copies made between reads
    // do not pile up on a connection nobody reads then.
    void watchOwner(bool watch) const
    {
        if (ownerChanged == 0)
            return;
        xcb_xfixes_select_selection_input(c, root, clipboard,
                                          watch ? XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                      | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                      | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE
                                                : 0);
    }

    xcb_connection_t* const c;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t clipboard = XCB_NONE;
    xcb_atom_t targets = XCB_NONE;
    xcb_atom_t incr = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    std::unordered_set<xcb_atom_t> notContent;
    std::unordered_set<xcb_atom_t> text;
    uint8_t ownerChanged = 0;  // the XFixes event's type; 0: not told

private:
    explicit display(xcb_connection_t* connection)
        : c(connection)
    {
    }

    // Another client taking the clipboard, or its owner going, is told by
    // XFixes; without it a new owner during the read goes unseen.
    void findOwnerChanges()
    {
        const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (!fixes || !fixes->present)
            return;
        // The extension answers nothing before its version is asked.
        auto version = adopt(xcb_xfixes_query_version_reply(
            c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
        if (version)
            ownerChanged = uint8_t(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    }
};

class request
{
public:
    request(const display& server, const bounds& within)
        : m_d(server)
        , m_c(server.c)
        , m_bounds(within)
        , m_bytesLeft(within.transferBytes)
    {
        // What an earlier read left unread is about windows that are gone.
        while (xcb_generic_event_t* stale = xcb_poll_for_event(m_c))
            std::free(stale);
        m_d.watchOwner(true);
    }

    ~request()
    {
        for (xcb_generic_event_t* event : m_pending)
            std::free(event);
        if (m_window != XCB_NONE)
            xcb_destroy_window(m_c, m_window);
        m_d.watchOwner(false);
        xcb_flush(m_c);
    }
    request(const request&) = delete;
    request& operator=(const request&) = delete;

    // Whether an answer of the X server was given up on: it comes later, into
    // this connection, however large, and nothing would ever take it.
    bool leftAnAnswer() const { return m_answerLeft; }

    // The clipboard as its present owner hands it over within what is left
    // of the bounds. When it changes hands during the read, what was read is
    // dropped and the new owner asked, until the bounds end.
    snapshot read()
    {
        for (;;) {
            snapshot taken = readOnce();
            if (!m_moved)
                return taken;
            if (Clock::now() >= whole()) {
                // What the clipboard holds now did not come in time.
                snapshot unknown;
                unknown.owned = true;
                return unknown;
            }
            // A new owner has the bounds again, within the whole, from its
            // first request.
            m_end.reset();
            m_bytesLeft = m_bounds.transferBytes;
        }
    }

private:
    Clock::time_point whole() const { return m_whole.value_or(Clock::time_point::max()); }

    snapshot readOnce()
    {
        // A window of its own for each owner: what an earlier owner still
        // sends goes to one that is gone.
        newWindow();
        // A change told before the owner is asked below is one the answer
        // already has: at worst it costs one more round.
        m_moved = false;

        snapshot taken;
        // Only the X server is asked here; the owner's time starts with its
        // first request.
        const Clock::time_point known =
            m_whole ? *m_whole : Clock::now() + std::chrono::milliseconds(m_bounds.answerMs);
        auto owner = boundedReply<xcb_get_selection_owner_reply_t>(
            xcb_get_selection_owner(m_c, m_d.clipboard).sequence, known);
        if (!owner) {
            taken.owned = true;  // not known in time: nothing is put back
            return taken;
        }
        taken.owned = owner->owner != XCB_NONE;
        if (!taken.owned) {
            taken.complete = true;
            return taken;
        }
        std::vector<offer> wanted = offered(&taken.complete);
        std::stable_sort(wanted.begin(), wanted.end(),
                         [](const offer& a, const offer& b) { return rank(a.target) < rank(b.target); });
        for (const offer& o : wanted) {
            answer data = convert(o.atom);
            if (data.result == outcome::came) {
                taken.formats.push_back({o.target, std::move(data.data)});
                continue;
            }
            taken.complete = false;
            if (data.result != outcome::refused && data.result != outcome::leftOut)
                break;
        }
        // A change already on its way ends this round too.
        drainEvents();
        return taken;
    }

    // Text first, so that a bound that ends early still leaves it.
    static int rank(const QString& target)
    {
        if (target == QLatin1String("UTF8_STRING"))
            return 0;
        if (target.startsWith(QLatin1String("text/plain")))
            return 1;
        return 2;
    }

    // A window to be handed data on: changes of its property tell of data in
    // pieces. The one before, if any, goes, and with it whatever its owner
    // still sends there.
    void newWindow()
    {
        if (m_window != XCB_NONE)
            xcb_destroy_window(m_c, m_window);
        m_window = xcb_generate_id(m_c);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, m_d.root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }

    // The owner's data for `target`, at most `longs` 32-bit units of it when
    // it comes at once.
    answer convert(xcb_atom_t target, uint32_t longs = kWhole)
    {
        if (m_moved)
            return {outcome::moved, {}};
        xcb_convert_selection(m_c, m_window, m_d.clipboard, target, m_d.property, XCB_CURRENT_TIME);
        xcb_flush(m_c);
        // The owner's time is counted from here, its request sent.
        const Clock::time_point asked = Clock::now();
        if (!m_whole)
            m_whole = asked + std::chrono::milliseconds(m_bounds.answerMs) + std::chrono::milliseconds(m_bounds.transferMs);
        xcb_atom_t property = XCB_NONE;
        // The owner's first answer shows it is there; each later one wakes it
        // again, as the first piece of data in pieces does.
        const Clock::time_point waitUntil =
            std::min(asked + std::chrono::milliseconds(m_end ? m_bounds.replyMs : m_bounds.answerMs), m_end ? *m_end : *m_whole);
        const waited answered = await(waitUntil, m_end ? *m_end : *m_whole, [&](const xcb_generic_event_t* event) {
            if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                return false;
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            if (notify->requestor != m_window || notify->target != target)
                return false;
            property = notify->property;
            return true;
        });
        if (answered == waited::matched && !m_end)
            m_end = std::min(Clock::now() + std::chrono::milliseconds(m_bounds.transferMs), *m_whole);
        if (answered == waited::moved)
            return {outcome::moved, {}};
        if (answered == waited::timedOut)
            return {outcome::late, {}};
        if (property == XCB_NONE)
            return {outcome::refused, {}};
        // Looked at before it is deleted: deleting an announcement of data in
        // pieces asks for the first piece.
        auto value = boundedReply<xcb_get_property_reply_t>(
            xcb_get_property(m_c, 0, m_window, m_d.property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs).sequence, *m_end);
        if (!value)
            return {outcome::cut, {}};
        // No property where the owner put its answer: the owner or any other
        // client deleted it before it was read, and nothing of it is left.
        if (value->type == XCB_NONE)
            return {outcome::cut, {}};
        if (value->bytes_after != 0 && longs == kWhole)
            return {outcome::refused, {}};
        if (value->type == m_d.incr) {
            // Its value is at least the size to come. Past what is left of
            // the cap it would be cut all the same, after all the time it
            // takes: it is not asked for, and the next format goes to a new
            // window, where the pieces this owner may still send do not land.
            const uint32_t announced = xcb_get_property_value_length(value.get()) == 4
                ? *static_cast<const uint32_t*>(xcb_get_property_value(value.get()))
                : 0;
            if (announced > uint32_t(std::max(0, m_bytesLeft))) {
                newWindow();
                return {outcome::leftOut, {}};
            }
            xcb_delete_property(m_c, m_window, m_d.property);
            xcb_flush(m_c);
            return inPieces();
        }
        xcb_delete_property(m_c, m_window, m_d.property);
        const int length = xcb_get_property_value_length(value.get());
        if (length > m_bytesLeft)
            return {outcome::cut, {}};
        m_bytesLeft -= length;
        return {outcome::came, dataOf(*value), value->bytes_after != 0};
    }

    // The formats offered among the first m_bounds.listed, repeats and the
    // known non-content targets left out: the text wherever it is listed, and
    // the others in the owner's order up to m_bounds.formats in all; `all` is
    // false when the list did not come or more were offered.
    std::vector<offer> offered(bool* all)
    {
        *all = false;
        const size_t most = size_t(std::max(0, m_bounds.listed));
        const answer list = convert(m_d.targets, uint32_t(std::min(most, size_t(kWhole))));
        if (list.result != outcome::came)
            return {};
        // Only the first entries are looked at, however the list came.
        const size_t length = size_t(list.data.size()) / sizeof(xcb_atom_t);
        std::vector<xcb_atom_t> listed(std::min(length, most));
        std::memcpy(listed.data(), list.data.constData(), listed.size() * sizeof(xcb_atom_t));
        // Of the others no more than one past the cap is kept, so that a
        // list of hundreds of thousands of distinct atoms costs no more than
        // one of a few.
        const size_t cap = size_t(std::max(0, m_bounds.formats));
        std::vector<xcb_atom_t> kept;
        std::vector<xcb_atom_t> others;
        std::unordered_set<xcb_atom_t> seen;
        for (xcb_atom_t a : listed) {
            if (a == XCB_NONE || m_d.notContent.count(a))
                continue;
            if (m_d.text.count(a)) {
                if (seen.insert(a).second)
                    kept.push_back(a);
            } else if (others.size() <= cap && seen.insert(a).second) {
                others.push_back(a);
            }
        }
        kept.resize(std::min(kept.size(), cap));
        const size_t room = cap - kept.size();
        *all = !list.more && length == listed.size() && others.size() <= room;
        others.resize(std::min(others.size(), room));
        kept.insert(kept.end(), others.begin(), others.end());
        return named(kept);
    }

    // The names of `atoms`, all asked before the first answer is read; an
    // atom without one (the owner listed nonsense) is left out.
    std::vector<offer> named(const std::vector<xcb_atom_t>& atoms)
    {
        std::vector<xcb_get_atom_name_cookie_t> cookies;
        for (xcb_atom_t a : atoms)
            cookies.push_back(xcb_get_atom_name(m_c, a));
        std::vector<offer> found;
        for (size_t i = 0; i < cookies.size(); ++i) {
            // A server that another client holds (a grab) hands them over
            // late: what has not come within the bounds is left out.
            auto name = boundedReply<xcb_get_atom_name_reply_t>(cookies[i].sequence, *m_end);
            if (!name || xcb_get_atom_name_name_length(name.get()) == 0)
                continue;
            found.push_back({atoms[i], QString::fromLatin1(xcb_get_atom_name_name(name.get()),
                                                           xcb_get_atom_name_name_length(name.get()))});
        }
        return found;
    }

    // Our property's value, deleted as it is read (for data in pieces the
    // deletion asks for the next piece), or null when the X server has not
    // handed it over by `until`: a busy server sends a large value slowly.
    reply<xcb_get_property_reply_t> takeProperty(Clock::time_point until)
    {
        return boundedReply<xcb_get_property_reply_t>(
            xcb_get_property(m_c, 1, m_window, m_d.property, XCB_GET_PROPERTY_TYPE_ANY, 0, kWhole).sequence, until);
    }

    // The reply to request `sequence`, or null when it has not come by `until`
    // (or came as an error). The events read meanwhile are kept for await().
    // One not come in time is noted (see leftAnAnswer).
    template <typename Reply>
    reply<Reply> boundedReply(unsigned int sequence, Clock::time_point until)
    {
        xcb_flush(m_c);
        for (;;) {
            // Reading the events reads whatever the server has sent, the
            // reply too; it is looked for only then, before the socket is
            // waited on.
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_c))
                m_pending.push_back(event);
            void* answer = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (xcb_poll_for_reply(m_c, sequence, &answer, &error)) {
                std::free(error);
                return adopt(static_cast<Reply*>(answer));
            }
            if (xcb_connection_has_error(m_c))
                return adopt<Reply>(nullptr);
            const Clock::duration left = until - Clock::now();
            if (left <= Clock::duration::zero()) {
                m_answerLeft = true;
                return adopt<Reply>(nullptr);
            }
            pollfd wait{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&wait, 1, pollMs(left));
        }
    }

    static QByteArray dataOf(xcb_get_property_reply_t& value)
    {
        return QByteArray(static_cast<const char*>(xcb_get_property_value(&value)),
                          xcb_get_property_value_length(&value));
    }

    // Data in pieces: the INCR property just read was deleted, which asks for
    // the first piece; each piece read asks for the next; an empty one of the
    // data's type ends.
    // The data grows with what comes, never by what was announced: any
    // client can announce any size.
    answer inPieces()
    {
        const Clock::time_point end = *m_end;
        QByteArray data;
        outcome result = outcome::cut;
        // The owner starts sending as it starts answering, once it is run
        // again: on a busy machine that takes longer than the pause allowed
        // between the pieces of a transfer under way.
        int pauseMs = m_bounds.replyMs;
        for (;;) {
            const waited sent = await(std::min(Clock::now() + std::chrono::milliseconds(pauseMs), end), end,
                                      [&](const xcb_generic_event_t* event) {
                                          if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                                              return false;
                                          const auto* change =
                                              reinterpret_cast<const xcb_property_notify_event_t*>(event);
                                          return change->window == m_window && change->atom == m_d.property
                                              && change->state == XCB_PROPERTY_NEW_VALUE;
                                      });
            if (sent == waited::moved)
                result = outcome::moved;
            if (sent != waited::matched)
                break;
            pauseMs = m_bounds.idleMs;
            auto piece = takeProperty(end);
            // A piece deleted before it was read (by the owner or any other
            // client) leaves no property: the transfer is cut there. Its end
            // is an empty piece of its type, never a property not there.
            if (!piece || piece->bytes_after != 0 || piece->type == XCB_NONE)
                break;
            const int length = xcb_get_property_value_length(piece.get());
            if (length == 0) {
                result = outcome::came;
                break;
            }
            if (length > m_bytesLeft - data.size())
                break;
            data.append(static_cast<const char*>(xcb_get_property_value(piece.get())), length);
        }
        if (result != outcome::came)
            return {result, {}};
        m_bytesLeft -= data.size();
        return {outcome::came, data};
    }

    // Whether `event` tells that the clipboard changed hands.
    bool movesClipboard(const xcb_generic_event_t* event) const
    {
        if (m_d.ownerChanged == 0 || (event->response_type & 0x7f) != m_d.ownerChanged)
            return false;
        return reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event)->selection == m_d.clipboard;
    }

    // The next event, those read while waiting for a reply first.
    xcb_generic_event_t* nextEvent()
    {
        if (m_pending.empty())
            return xcb_poll_for_event(m_c);
        xcb_generic_event_t* event = m_pending.front();
        m_pending.pop_front();
        return event;
    }

    // Reads events until one matches, waiting at most until `waitUntil` for
    // it. One already there is taken only before `acceptUntil`: an owner
    // that keeps sending at once would otherwise never meet a deadline.
    template <typename Match>
    waited await(Clock::time_point waitUntil, Clock::time_point acceptUntil, Match match)
    {
        for (;;) {
            if (m_moved)
                return waited::moved;
            if (Clock::now() >= acceptUntil)
                return waited::timedOut;
            if (xcb_generic_event_t* event = nextEvent()) {
                const auto freed = adopt(event);
                if (movesClipboard(event))
                    m_moved = true;
                else if (match(event))
                    return waited::matched;
                continue;
            }
            const Clock::duration left = std::min(waitUntil, acceptUntil) - Clock::now();
            if (xcb_connection_has_error(m_c) || left <= Clock::duration::zero())
                return waited::timedOut;
            pollfd wait{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&wait, 1, pollMs(left));
        }
    }

    // Notes a change of hands among the events already sent.
    void drainEvents()
    {
        while (xcb_generic_event_t* event = nextEvent()) {
            const auto freed = adopt(event);
            if (movesClipboard(event))
                m_moved = true;
        }
    }

    const display& m_d;
    xcb_connection_t* const m_c;
    const bounds m_bounds;
    // Nothing waits past it; none: the owner has not been asked yet.
    std::optional<Clock::time_point> m_whole;
    // Of all the rest, from the owner's first answer on; none: not yet.
    std::optional<Clock::time_point> m_end;
    int m_bytesLeft;
    xcb_window_t m_window = XCB_NONE;
    bool m_moved = false;  // the clipboard changed hands since its owner was asked
    bool m_answerLeft = false;
    std::deque<xcb_generic_event_t*> m_pending;
};

} // namespace

std::optional<snapshot> take(const bounds& within)
{
    thread_local std::unique_ptr<display> server;
    // Made again once the server went (or ended the connection).
    if (server && xcb_connection_has_error(server->c))
        server.reset();
    if (!server)
        server = display::open();
    if (!server)
        return std::nullopt;
    std::optional<snapshot> taken;
    bool answerLeft = false;
    {
        request ask(*server, within);
        taken = ask.read();
        answerLeft = ask.leftAnAnswer();
    }
    // An answer given up on would come into the kept connection later (an
    // owner that holds the X server while it writes megabytes for the read)
    // and stay there, read past by every later read and never freed: the
    // connection goes with it, and the next read makes a new one.
    if (answerLeft)
        server.reset();
    return taken;
}

bool heldByThisProcess()
{
    xcb_connection_t* own = QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
    if (!own)
        return false;
    auto clipboard = adopt(xcb_intern_atom_reply(own, xcb_intern_atom(own, 1, 9, "CLIPBOARD"), nullptr));
    if (!clipboard || clipboard->atom == XCB_NONE)
        return false;
    auto owner = adopt(xcb_get_selection_owner_reply(own, xcb_get_selection_owner(own, clipboard->atom), nullptr));
    if (!owner || owner->owner == XCB_NONE)
        return false;
    // A window of ours carries our connection's resource base.
    const xcb_setup_t* setup = xcb_get_setup(own);
    return (owner->owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

void claimAtServerTime()
{
    if (QX11Info::isPlatformX11())
        QX11Info::setAppTime(QX11Info::getTimestamp());
}

} // namespace clipboardSnapshot
