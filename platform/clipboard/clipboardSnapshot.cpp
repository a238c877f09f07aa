// The X clipboard read on a connection of our own within bounds (see the header).

#include "clipboardSnapshot.h"

#include <QX11Info>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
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
    cut,      // data in pieces stopped coming or went past a bound: the owner is not asked again
};

struct answer {
    outcome result;
    QByteArray data;
    bool more = false;  // the owner's value went on past what was read
};

// All of a property, in 32-bit units.
constexpr uint32_t kWhole = 0x3fffffff;

struct offer {
    xcb_atom_t atom;
    QString target;
};

class request
{
public:
    request(xcb_connection_t* connection, const bounds& within, Clock::time_point start)
        : m_c(connection)
        , m_bounds(within)
        , m_answerDeadline(start + std::chrono::milliseconds(within.answerMs))
        , m_transferLeft(std::chrono::milliseconds(within.transferMs))
        , m_bytesLeft(within.transferBytes)
    {
    }

    bool open()
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        if (!screen)
            return false;
        m_window = xcb_generate_id(m_c);
        // Data in pieces is announced by changes of our window's property.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        const char* const ours[] = {"CLIPBOARD", "TARGETS", "INCR", "QUORIX_CLIPBOARD_COPY"};
        const std::vector<xcb_atom_t> found = atoms(std::begin(ours), std::end(ours), false);
        m_clipboard = found[0];
        m_targets = found[1];
        m_incr = found[2];
        m_property = found[3];
        // One that does not exist cannot be offered either.
        for (xcb_atom_t skip : atoms(std::begin(kNotContent), std::end(kNotContent), true))
            m_notContent.insert(skip);
        for (xcb_atom_t text : atoms(std::begin(kText), std::end(kText), true))
            m_text.insert(text);
        return m_clipboard && m_targets && m_incr && m_property;
    }

    bool owned()
    {
        auto owner = adopt(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_clipboard), nullptr));
        return owner && owner->owner != XCB_NONE;
    }

    // The owner's data for `target`, at most `longs` 32-bit units of it when
    // it comes at once.
    answer convert(xcb_atom_t target, uint32_t longs = kWhole)
    {
        xcb_convert_selection(m_c, m_window, m_clipboard, target, m_property, XCB_CURRENT_TIME);
        xcb_flush(m_c);
        xcb_atom_t property = XCB_NONE;
        const bool answered = await(m_answerDeadline, [&](const xcb_generic_event_t* event) {
            if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                return false;
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            if (notify->requestor != m_window || notify->target != target)
                return false;
            property = notify->property;
            return true;
        });
        if (!answered)
            return {outcome::late, {}};
        if (property == XCB_NONE)
            return {outcome::refused, {}};
        auto value = takeProperty(longs);
        if (!value || (value->bytes_after != 0 && longs == kWhole))
            return {outcome::refused, {}};
        if (value->type == m_incr) {
            // Its value is at least the size to come.
            const int announced = xcb_get_property_value_length(value.get()) == 4
                ? int(std::min<uint32_t>(*static_cast<const uint32_t*>(xcb_get_property_value(value.get())), INT_MAX))
                : 0;
            return inPieces(announced);
        }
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
        const answer list = convert(m_targets, uint32_t(std::min(most, size_t(kWhole))));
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
            if (a == XCB_NONE || m_notContent.count(a))
                continue;
            if (m_text.count(a)) {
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

private:
    // The atoms of these names, all asked before the first answer is read.
    template <typename It>
    std::vector<xcb_atom_t> atoms(It first, It last, bool onlyIfExists)
    {
        std::vector<xcb_intern_atom_cookie_t> cookies;
        for (It name = first; name != last; ++name)
            cookies.push_back(xcb_intern_atom(m_c, onlyIfExists, uint16_t(std::strlen(*name)), *name));
        std::vector<xcb_atom_t> found;
        for (const auto& cookie : cookies) {
            auto atom = adopt(xcb_intern_atom_reply(m_c, cookie, nullptr));
            found.push_back(atom ? atom->atom : XCB_NONE);
        }
        return found;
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
            xcb_generic_error_t* error = nullptr;
            auto name = adopt(xcb_get_atom_name_reply(m_c, cookies[i], &error));
            std::free(error);
            if (!name || xcb_get_atom_name_name_length(name.get()) == 0)
                continue;
            found.push_back({atoms[i], QString::fromLatin1(xcb_get_atom_name_name(name.get()),
                                                           xcb_get_atom_name_name_length(name.get()))});
        }
        return found;
    }

    // Our property's value, deleted as it is read: for data in pieces the
    // deletion asks for the next piece.
    reply<xcb_get_property_reply_t> takeProperty(uint32_t longs = kWhole)
    {
        return adopt(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs), nullptr));
    }

    static QByteArray dataOf(xcb_get_property_reply_t& value)
    {
        return QByteArray(static_cast<const char*>(xcb_get_property_value(&value)),
                          xcb_get_property_value_length(&value));
    }

    // Data in pieces: the INCR property just read was deleted, which asks for
    // the first piece; each piece read asks for the next; an empty one ends.
    // The time spent here is not the owner's to answer in, so the answers'
    // deadline moves on by it.
    answer inPieces(int announced)
    {
        const Clock::time_point started = Clock::now();
        const Clock::time_point transferEnd = started + m_transferLeft;
        QByteArray data;
        data.reserve(std::min(announced, m_bytesLeft));
        outcome result = outcome::cut;
        for (;;) {
            const bool sent = await(std::min(Clock::now() + std::chrono::milliseconds(m_bounds.idleMs), transferEnd),
                                    [&](const xcb_generic_event_t* event) {
                                        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                                            return false;
                                        const auto* change =
                                            reinterpret_cast<const xcb_property_notify_event_t*>(event);
                                        return change->window == m_window && change->atom == m_property
                                            && change->state == XCB_PROPERTY_NEW_VALUE;
                                    });
            if (!sent)
                break;
            auto piece = takeProperty();
            if (!piece || piece->bytes_after != 0)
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
        const Clock::duration spent = Clock::now() - started;
        m_transferLeft -= std::min(spent, m_transferLeft);
        m_answerDeadline += spent;
        m_bytesLeft -= data.size();
        if (result != outcome::came)
            return {result, {}};
        return {outcome::came, data};
    }

    // Reads events until one matches or the time is up.
    template <typename Match>
    bool await(Clock::time_point until, Match match)
    {
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
                const auto freed = adopt(event);
                if (match(event))
                    return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (xcb_connection_has_error(m_c) || left.count() <= 0)
                return false;
            pollfd wait{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&wait, 1, int(left.count()));
        }
    }

    xcb_connection_t* m_c;
    const bounds m_bounds;
    Clock::time_point m_answerDeadline;
    Clock::duration m_transferLeft;
    int m_bytesLeft;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_NONE;
    xcb_atom_t m_targets = XCB_NONE;
    xcb_atom_t m_incr = XCB_NONE;
    xcb_atom_t m_property = XCB_NONE;
    std::unordered_set<xcb_atom_t> m_notContent;
    std::unordered_set<xcb_atom_t> m_text;
};

// Text first, so that a bound that ends early still leaves it.
int rank(const QString& target)
{
    if (target == QLatin1String("UTF8_STRING"))
        return 0;
    if (target.startsWith(QLatin1String("text/plain")))
        return 1;
    return 2;
}

} // namespace

std::optional<snapshot> take(const bounds& within)
{
    const Clock::time_point start = Clock::now();
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                             &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return std::nullopt;
    request ask(connection.get(), within, start);
    if (!ask.open())
        return std::nullopt;
    snapshot taken;
    taken.owned = ask.owned();
    if (!taken.owned) {
        taken.complete = true;
        return taken;
    }
    std::vector<offer> wanted = ask.offered(&taken.complete);
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const offer& a, const offer& b) { return rank(a.target) < rank(b.target); });
    for (const offer& o : wanted) {
        answer data = ask.convert(o.atom);
        if (data.result == outcome::came) {
            taken.formats.push_back({o.target, std::move(data.data)});
            continue;
        }
        taken.complete = false;
        if (data.result != outcome::refused)
            break;
    }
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
