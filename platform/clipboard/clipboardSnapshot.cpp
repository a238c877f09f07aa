// The X clipboard read on a connection of our own within a bound (see the header).

#include "clipboardSnapshot.h"

#include <QX11Info>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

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

class request
{
public:
    request(xcb_connection_t* connection, Clock::time_point deadline)
        : m_c(connection)
        , m_deadline(deadline)
    {
    }

    bool open()
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        if (!screen)
            return false;
        m_window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = atom("CLIPBOARD");
        m_targets = atom("TARGETS");
        m_incr = atom("INCR");
        m_property = atom("QUORIX_CLIPBOARD_COPY");
        return m_clipboard && m_targets && m_incr && m_property;
    }

    bool owned()
    {
        auto owner = adopt(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_clipboard), nullptr));
        return owner && owner->owner != XCB_NONE;
    }

    // The owner's data for `target`; nothing when it refuses, is too slow, or
    // hands it over in pieces (INCR, for data too large to come at once).
    std::optional<QByteArray> convert(xcb_atom_t target, xcb_atom_t* type = nullptr)
    {
        xcb_convert_selection(m_c, m_window, m_clipboard, target, m_property, XCB_CURRENT_TIME);
        xcb_flush(m_c);
        xcb_atom_t property = XCB_NONE;
        if (!awaitNotify(target, &property) || property == XCB_NONE)
            return std::nullopt;
        auto value = adopt(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 1, m_window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x3fffffff), nullptr));
        if (!value || value->type == m_incr || value->bytes_after != 0)
            return std::nullopt;
        if (type)
            *type = value->type;
        return QByteArray(static_cast<const char*>(xcb_get_property_value(value.get())),
                          xcb_get_property_value_length(value.get()));
    }

    std::vector<xcb_atom_t> targets()
    {
        std::vector<xcb_atom_t> found;
        const std::optional<QByteArray> list = convert(m_targets);
        if (!list)
            return found;
        found.resize(size_t(list->size()) / sizeof(xcb_atom_t));
        std::memcpy(found.data(), list->constData(), found.size() * sizeof(xcb_atom_t));
        return found;
    }

    std::vector<QString> names(const std::vector<xcb_atom_t>& atoms)
    {
        std::vector<xcb_get_atom_name_cookie_t> cookies;
        for (xcb_atom_t a : atoms)
            cookies.push_back(xcb_get_atom_name(m_c, a));
        std::vector<QString> found;
        for (const auto& cookie : cookies) {
            auto name = adopt(xcb_get_atom_name_reply(m_c, cookie, nullptr));
            found.push_back(name ? QString::fromLatin1(xcb_get_atom_name_name(name.get()),
                                                       xcb_get_atom_name_name_length(name.get()))
                                 : QString());
        }
        return found;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        auto found = adopt(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr));
        return found ? found->atom : XCB_NONE;
    }

    // Waits for the owner's answer to the request for `target` until the deadline.
    bool awaitNotify(xcb_atom_t target, xcb_atom_t* property)
    {
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
                const auto freed = adopt(event);
                if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                    continue;
                const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
                if (notify->requestor == m_window && notify->target == target) {
                    *property = notify->property;
                    return true;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
            if (xcb_connection_has_error(m_c) || left.count() <= 0)
                return false;
            pollfd wait{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&wait, 1, int(left.count()));
        }
    }

    xcb_connection_t* m_c;
    const Clock::time_point m_deadline;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_NONE;
    xcb_atom_t m_targets = XCB_NONE;
    xcb_atom_t m_incr = XCB_NONE;
    xcb_atom_t m_property = XCB_NONE;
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

std::optional<snapshot> take(int budgetMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(budgetMs);
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                             &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return std::nullopt;
    request ask(connection.get(), deadline);
    if (!ask.open())
        return std::nullopt;
    snapshot taken;
    taken.owned = ask.owned();
    if (!taken.owned) {
        taken.complete = true;
        return taken;
    }
    std::vector<xcb_atom_t> offered = ask.targets();
    const std::vector<QString> names = ask.names(offered);
    struct candidate {
        xcb_atom_t atom;
        QString name;
    };
    std::vector<candidate> wanted;
    for (size_t i = 0; i < offered.size(); ++i) {
        const bool content = !names[i].isEmpty()
            && std::none_of(std::begin(kNotContent), std::end(kNotContent),
                            [&](const char* skip) { return names[i] == QLatin1String(skip); });
        if (content)
            wanted.push_back({offered[i], names[i]});
    }
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const candidate& a, const candidate& b) { return rank(a.name) < rank(b.name); });
    taken.complete = !offered.empty();
    for (const candidate& c : wanted) {
        std::optional<QByteArray> data = ask.convert(c.atom);
        if (!data) {
            taken.complete = false;
            if (Clock::now() >= deadline)
                break;
            continue;
        }
        taken.formats.push_back({c.name, *data});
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
