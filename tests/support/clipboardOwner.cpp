// The clipboard owner of the clipboard tests and benchmark (see the header).

#include "clipboardOwner.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace clipboardtest {

namespace {

using Clock = std::chrono::steady_clock;

struct Waiting {
    xcb_selection_request_event_t request;
    Clock::time_point due;
};

// A transfer in pieces to one requestor's property.
struct Transfer {
    xcb_window_t window;
    xcb_atom_t property;
    xcb_atom_t type;
    QByteArray data;
    int stopAfterPieces;
    int deletedAtPiece;
    int sent = 0;    // bytes
    int pieces = 0;
    std::optional<Clock::time_point> pieceDue;  // the requestor asked for the next piece
};

std::vector<xcb_atom_t> internAll(xcb_connection_t* c, const std::vector<QByteArray>& names)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const QByteArray& name : names)
        cookies.push_back(xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()));
    std::vector<xcb_atom_t> atoms;
    for (const auto& cookie : cookies) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                            &std::free);
        atoms.push_back(atom ? atom->atom : XCB_NONE);
    }
    return atoms;
}

} // namespace

ClipboardOwner::ClipboardOwner(OwnerSettings settings, std::function<bool()> claimWhen)
    : m_settings(std::move(settings))
    , m_claimWhen(std::move(claimWhen))
    , m_thread([this] { run(); })
{
}

ClipboardOwner::~ClipboardOwner()
{
    m_stop = true;
    m_thread.join();
}

bool ClipboardOwner::waitOwning() const
{
    // The owner's thread settles the state whatever happens: it has a
    // connection and the server's answer on who owns the clipboard, or it
    // failed, or it was stopped waiting for its condition.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_settled.wait(lock, [this] { return m_state != 0; });
    return m_state == 1;
}

std::string ClipboardOwner::why() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_why;
}

void ClipboardOwner::settle(int state, std::string why)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state = state;
        m_why = std::move(why);
    }
    m_settled.notify_all();
}

void ClipboardOwner::run()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const int error = xcb_connection_has_error(c);
    const xcb_screen_t* screen = error ? nullptr : xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) {
        xcb_disconnect(c);
        const char* display = std::getenv("DISPLAY");
        settle(2, "no connection to the X server " + std::string(display ? display : "(DISPLAY unset)") + ", error "
                      + std::to_string(error));
        return;
    }
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);

    const std::vector<xcb_atom_t> own = internAll(c, {"CLIPBOARD", "TARGETS", "INCR"});
    const xcb_atom_t clipboard = own[0], targets = own[1], incr = own[2];
    std::vector<QByteArray> formatNames;
    for (const Offered& f : m_settings.formats)
        formatNames.push_back(f.target);
    const std::vector<xcb_atom_t> formatAtoms = internAll(c, formatNames);
    // A long list names few atoms many times: each name is interned once.
    std::map<QByteArray, xcb_atom_t> atomOf;
    for (const QByteArray& name : m_settings.listed)
        atomOf.emplace(name, XCB_NONE);
    std::vector<QByteArray> distinct;
    for (const auto& entry : atomOf)
        distinct.push_back(entry.first);
    const std::vector<xcb_atom_t> distinctAtoms = internAll(c, distinct);
    for (size_t i = 0; i < distinct.size(); ++i)
        atomOf[distinct[i]] = distinctAtoms[i];
    std::vector<xcb_atom_t> listed;
    for (const QByteArray& name : m_settings.listed)
        listed.push_back(atomOf[name]);
    if (m_settings.listed.empty()) {
        listed.push_back(targets);
        listed.insert(listed.end(), formatAtoms.begin(), formatAtoms.end());
    }

    // The condition belongs to the test's thread and signals nothing, so it
    // is looked at each millisecond.
    while (m_claimWhen && !m_claimWhen() && !m_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr), &std::free);
    if (owner && owner->owner == window)
        settle(1, {});
    else
        settle(2, owner ? "another client owns the clipboard: window " + std::to_string(owner->owner)
                        : std::string("no answer from the X server"));
    // Every client of a server has the same mask; the bits outside it tell
    // the client.
    const uint32_t clientBits = ~xcb_get_setup(c)->resource_id_mask;
    std::set<uint32_t> requestors;
    std::set<xcb_window_t> windows;

    const auto holdServer = [&] {
        xcb_grab_server(c);
        xcb_flush(c);
        // The time held is the point: an owner that keeps the X server from
        // everyone else for that long, or until the test lets it go.
        const Clock::time_point until = m_settings.holdServerMs < 0
            ? Clock::time_point::max()
            : Clock::now() + std::chrono::milliseconds(m_settings.holdServerMs);
        while (!m_stop && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        xcb_ungrab_server(c);
        xcb_flush(c);
    };

    // Data given at once goes in parts no longer than one request may be.
    const int mostInOneRequest = int(std::min<uint64_t>(4u << 20, uint64_t(xcb_get_maximum_request_length(c)) * 4 - 1024));

    const auto notifyOf = [](const xcb_selection_request_event_t& request, xcb_atom_t property) {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        return notify;
    };

    const auto answer = [&](const xcb_selection_request_event_t& request, std::vector<Transfer>& transfers) {
        xcb_atom_t property = request.property;
        const auto format = std::find(formatAtoms.begin(), formatAtoms.end(), request.target);
        // Held before the answer is sent, and the answer sent before its
        // data is written: the requestor has the answer at once and its read
        // of the data waits behind the hold, whichever of the two the server
        // runs first and however long the data takes to write.
        const bool hold = m_settings.holdServerWithAnswer && format != formatAtoms.end();
        if (hold) {
            xcb_grab_server(c);
            const xcb_selection_notify_event_t notify = notifyOf(request, property);
            xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        }
        if (request.target == targets) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                uint32_t(listed.size()), listed.data());
        } else if (format != formatAtoms.end()) {
            const Offered& offered = m_settings.formats[size_t(format - formatAtoms.begin())];
            const QByteArray& data = offered.data;
            if (data.size() > m_settings.pieceBytes || offered.announcedBytes >= 0) {
                // The requestor's deletions ask for each piece.
                const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &events);
                const uint32_t size = uint32_t(offered.announcedBytes >= 0 ? offered.announcedBytes : data.size());
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, incr, 32, 1, &size);
                // One the requestor gave up on is over.
                transfers.erase(std::remove_if(transfers.begin(), transfers.end(),
                                               [&](const Transfer& t) {
                                                   return t.window == request.requestor && t.property == property;
                                               }),
                                transfers.end());
                transfers.push_back({request.requestor, property, request.target, data, offered.stopAfterPieces,
                                     offered.deletedAtPiece, 0, 0, std::nullopt});
            } else {
                // Deleted within a hold of the server: the requestor's read
                // can only come after the deletion.
                const bool deleted = offered.deletedAtPiece == 0;
                if (deleted)
                    xcb_grab_server(c);
                int at = 0;
                do {
                    const int part = std::min(mostInOneRequest, data.size() - at);
                    xcb_change_property(c, at == 0 ? XCB_PROP_MODE_REPLACE : XCB_PROP_MODE_APPEND, request.requestor,
                                        property, request.target, 8, uint32_t(part), data.constData() + at);
                    at += part;
                } while (at < data.size());
                if (deleted) {
                    xcb_delete_property(c, request.requestor, property);
                    xcb_ungrab_server(c);
                }
            }
        } else {
            property = XCB_NONE;
        }
        if (!hold) {
            const xcb_selection_notify_event_t notify = notifyOf(request, property);
            xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        }
        xcb_flush(c);
        if (hold)
            holdServer();
    };

    // Whether the transfer goes on.
    const auto sendPiece = [&](Transfer& t) {
        const int length = std::min(m_settings.pieceBytes, t.data.size() - t.sent);
        // Deleted within a hold of the server, so the requestor's read comes
        // after the deletion, not between the two.
        const bool deleted = t.pieces == t.deletedAtPiece;
        // Counted before the requestor can see it: a test that reads the
        // count once its read is over finds it there.
        if (length > 0) {
            ++t.pieces;
            ++pieces;
        }
        if (deleted)
            xcb_grab_server(c);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, t.window, t.property, t.type, 8, uint32_t(length),
                            t.data.constData() + t.sent);
        if (deleted) {
            xcb_delete_property(c, t.window, t.property);
            xcb_ungrab_server(c);
        }
        xcb_flush(c);
        t.sent += length;
        if (t.pieces == m_settings.holdServerAfterPieces && length > 0)
            holdServer();
        // Its own deletion would ask this owner for the next piece.
        return length > 0 && !deleted;
    };

    std::vector<Waiting> waiting;
    std::vector<Transfer> transfers;
    while (!m_stop && !xcb_connection_has_error(c)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> freed(event, &std::free);
            const int type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_REQUEST) {
                ++requests;
                const xcb_window_t requestor = reinterpret_cast<const xcb_selection_request_event_t*>(event)->requestor;
                windows.insert(requestor);
                requestors.insert(requestor & clientBits);
                requestorWindows = int(windows.size());
                requestorConnections = int(requestors.size());
                if (m_settings.answerAfterMs >= 0)
                    waiting.push_back({*reinterpret_cast<const xcb_selection_request_event_t*>(event),
                                       Clock::now() + std::chrono::milliseconds(m_settings.answerAfterMs)});
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (change->state != XCB_PROPERTY_DELETE)
                    continue;
                const auto t = std::find_if(transfers.begin(), transfers.end(), [&](const Transfer& t) {
                    return t.window == change->window && t.property == change->atom;
                });
                if (t == transfers.end() || t->pieces == t->stopAfterPieces)
                    continue;
                const int afterMs = t->pieces == 0 && m_settings.firstPieceAfterMs >= 0 ? m_settings.firstPieceAfterMs
                                                                                          : m_settings.pieceAfterMs;
                t->pieceDue = Clock::now() + std::chrono::milliseconds(afterMs);
            }
        }
        for (auto t = transfers.begin(); t != transfers.end();) {
            if (!t->pieceDue || Clock::now() < *t->pieceDue) {
                ++t;
                continue;
            }
            t->pieceDue.reset();
            t = sendPiece(*t) ? t + 1 : transfers.erase(t);
        }
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (Clock::now() < it->due) {
                ++it;
                continue;
            }
            answer(it->request, transfers);
            ++answered;
            it = waiting.erase(it);
        }
        pollfd wait{xcb_get_file_descriptor(c), POLLIN, 0};
        const bool due = !waiting.empty()
            || std::any_of(transfers.begin(), transfers.end(), [](const Transfer& t) { return t.pieceDue.has_value(); });
        poll(&wait, 1, due ? 1 : 5);
    }
    xcb_disconnect(c);
}

namespace {

template <typename Next>
QByteArray pattern(int bytes, unsigned seed, Next next)
{
    QByteArray data;
    data.reserve(bytes + 2);
    uint32_t x = seed * 2654435761u + 1;
    while (data.size() < bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        next(data, x);
    }
    data.truncate(bytes);
    return data;
}

} // namespace

QByteArray patternBytes(int bytes, unsigned seed)
{
    return pattern(bytes, seed, [](QByteArray& data, uint32_t x) { data.append(char(x)); });
}

QByteArray patternText(int bytes, unsigned seed)
{
    static const char* const words[] = {"paste ", "ünïcødé ", "\xe2\x82\xac ", "line\n", "x", "\xf0\x9f\x8e\xb9 "};
    QByteArray text = pattern(bytes, seed, [](QByteArray& data, uint32_t x) { data.append(words[x % 6]); });
    // Cut on a character's start, then filled up with plain letters.
    while (!text.isEmpty() && (uchar(text.back()) & 0x80))
        text.chop(1);
    return text.leftJustified(bytes, 'z');
}

} // namespace clipboardtest
