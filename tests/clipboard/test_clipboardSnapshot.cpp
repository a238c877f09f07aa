// Another program's clipboard read on a real X server the way a text key's
// paste reads it: data too large to come at once comes in pieces and is
// followed to its end, byte for byte; data that stops coming in the middle
// (its owner stops sending, or a piece is deleted before it is read) is cut
// at once, keeping what came whole and nothing of what did not;
// data past the caps on all data is left out whole, and so is a piece the X
// server does not hand over in time; the first piece has longer than the
// pause between pieces; a list of formats hundreds of thousands long is read
// well within the bound; a copy made during the read is what comes back; and
// nothing of a read that gave up stays for the next.

#include "clipboardOwner.h"
#include "clipboardSnapshot.h"
#include "patientBounds.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/allocator_interface.h>
#endif

#include <QElapsedTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <optional>
#include <set>
#include <thread>
#include <vector>

using clipboardtest::ClipboardOwner;
using clipboardtest::Offered;
using clipboardtest::OwnerSettings;
using clipboardtest::patient;
using clipboardtest::patternBytes;
using clipboardtest::patternText;

namespace {

const clipboardSnapshot::format* formatOf(const clipboardSnapshot::snapshot& taken, const char* target)
{
    const auto found = std::find_if(taken.formats.begin(), taken.formats.end(),
                                    [&](const clipboardSnapshot::format& f) { return f.target == QLatin1String(target); });
    return found == taken.formats.end() ? nullptr : &*found;
}

// Megabytes compared without printing them.
testing::AssertionResult sameBytes(const QByteArray& expected, const clipboardSnapshot::format* got)
{
    if (!got)
        return testing::AssertionFailure() << "the format did not come";
    if (got->data == expected)
        return testing::AssertionSuccess();
    const int common = std::min(expected.size(), got->data.size());
    int at = 0;
    while (at < common && expected[at] == got->data[at])
        ++at;
    return testing::AssertionFailure() << got->data.size() << " bytes came of " << expected.size()
                                       << "; the first difference at byte " << at;
}

std::vector<QString> targetsOf(const clipboardSnapshot::snapshot& taken)
{
    std::vector<QString> targets;
    for (const clipboardSnapshot::format& f : taken.formats)
        targets.push_back(f.target);
    return targets;
}

// What this process holds allocated, in bytes.
size_t heldBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 held = mallinfo2();
    return held.uordblks + held.hblkhd;
#endif
}

// Another X client that has the X server to itself (a grab) from its
// making until release().
class serverHold
{
public:
    serverHold()
        : m_c(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_c))
            return;
        xcb_grab_server(m_c);
        // Held once the server has answered a request sent after the grab.
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        m_held = !xcb_connection_has_error(m_c);
    }
    ~serverHold() { xcb_disconnect(m_c); }
    serverHold(const serverHold&) = delete;
    serverHold& operator=(const serverHold&) = delete;

    bool held() const { return m_held; }
    void release()
    {
        xcb_ungrab_server(m_c);
        xcb_flush(m_c);
    }

private:
    xcb_connection_t* m_c;
    bool m_held = false;
};

} // namespace

TEST(ClipboardSnapshot, DataInPiecesComesBackByteForByte)
{
    const QByteArray picture = patternBytes(3 * 1024 * 1024, 1);
    const QByteArray text = patternText(6 * 1024 * 1024, 2);
    OwnerSettings settings;
    settings.formats = {{"image/png", picture}, {"UTF8_STRING", text}};
    ClipboardOwner owner(settings);
    ASSERT_TRUE(owner.waitOwning()) << owner.why();

    const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(patient());

    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->owned);
    EXPECT_TRUE(taken->complete);
    EXPECT_EQ((std::vector<QString>{"UTF8_STRING", "image/png"}), targetsOf(*taken));
    EXPECT_TRUE(sameBytes(text, formatOf(*taken, "UTF8_STRING")));
    EXPECT_TRUE(sameBytes(picture, formatOf(*taken, "image/png")));
    EXPECT_EQ(36, owner.pieces) << "9 MiB in pieces of 256 KiB";
}

// Data cut short, however: what came whole, in pieces or at once, stays; the
// format cut is left out whole, not put back as the part that came; nothing
// is asked after it. An owner that stops sending is told by the wait for the
// next piece, not by the bound of the owner's answers. A piece deleted before
// it is read (by the owner or any client) is told by the read, which finds
// no property where the piece was: a transfer's end is an empty piece of its
// type, never a property that is not there.
TEST(ClipboardSnapshot, DataCutShortIsLeftOutWhole)
{
    const QByteArray picture = patternBytes(3 * 1024 * 1024, 4);
    const Offered stopsAtOnce{"image/png", picture, 0};
    const Offered stopsAfterTwo{"image/png", picture, 2};
    Offered firstDeleted{"image/png", picture};
    firstDeleted.deletedAtPiece = 0;
    Offered thirdDeleted{"image/png", picture};
    thirdDeleted.deletedAtPiece = 2;
    Offered atOnceDeleted{"image/png", "a picture small enough to come at once"};
    atOnceDeleted.deletedAtPiece = 0;
    const struct {
        const char* name;
        Offered picture;
        int piecesSent;
        int waitsMs;  // for a next piece that does not come
    } cases[] = {
        {"its owner stops before the first piece", stopsAtOnce, 0, patient().replyMs},
        {"its owner stops after two pieces", stopsAfterTwo, 2, patient().idleMs},
        {"its first piece deleted before it is read", firstDeleted, 1, 0},
        {"its third piece deleted before it is read", thirdDeleted, 3, 0},
        {"given at once and deleted before it is read", atOnceDeleted, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray html = "<p>" + patternText(600 * 1024, 3) + "</p>";
        OwnerSettings settings;
        settings.formats = {
            {"UTF8_STRING", "what was copied"}, {"text/html", html}, c.picture, {"image/bmp", "never asked"}};
        ClipboardOwner owner(settings);
        ASSERT_TRUE(owner.waitOwning()) << owner.why();

        QElapsedTimer clock;
        clock.start();
        const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(patient());
        const qint64 tookMs = clock.elapsed();

        ASSERT_TRUE(taken);
        EXPECT_FALSE(taken->complete);
        EXPECT_EQ((std::vector<QString>{"UTF8_STRING", "text/html"}), targetsOf(*taken));
        EXPECT_TRUE(sameBytes("what was copied", formatOf(*taken, "UTF8_STRING")));
        EXPECT_TRUE(sameBytes(html, formatOf(*taken, "text/html")));
        const clipboardSnapshot::format* cut = formatOf(*taken, "image/png");
        EXPECT_FALSE(cut) << "the picture came back as " << (cut ? cut->data.size() : 0) << " bytes of "
                          << c.picture.data.size();
        EXPECT_EQ(4, owner.requests) << "TARGETS, the text, the html, the picture: nothing after the cut";
        EXPECT_EQ(3 + c.piecesSent, owner.pieces);
        EXPECT_GE(tookMs, c.waitsMs);
        EXPECT_LT(tookMs, patient().answerMs);
    }
}

// Data in pieces longer than all data may take is left out whole; what came
// before it stays, and nothing is asked after it.
TEST(ClipboardSnapshot, DataPastTheTimeCapIsLeftOutWhole)
{
    OwnerSettings settings;
    settings.formats = {{"UTF8_STRING", "what was copied"},
                        {"image/png", patternBytes(3 * 1024 * 1024, 5)},
                        {"image/bmp", "never asked"}};
    settings.pieceAfterMs = 100;
    ClipboardOwner owner(settings);
    ASSERT_TRUE(owner.waitOwning()) << owner.why();
    clipboardSnapshot::bounds within = patient();
    within.transferMs = 300;

    const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(within);

    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->complete);
    EXPECT_EQ((std::vector<QString>{"UTF8_STRING"}), targetsOf(*taken));
    EXPECT_EQ(3, owner.requests) << "TARGETS, the text, the picture: nothing after the cut";
    EXPECT_LT(owner.pieces, 12) << "the picture's 12 pieces were not all taken";
}

// What an owner announces of data in pieces is taken as a promise of nothing:
// the data grows with what comes, and a format announced past what is left
// of the cap on all data is left out without being asked for, while the
// formats after it are still read, whole, in pieces or at once.
TEST(ClipboardSnapshot, AnAnnouncedSizeIsNotTakenOnTrust)
{
    constexpr int kMiB = 1024 * 1024;
    std::vector<Offered> boasting;
    for (int i = 0; i < 64; ++i) {
        Offered f{"application/x-quorix-test-" + QByteArray::number(i), "16 bytes of data", -1};
        f.announcedBytes = 32 * kMiB;
        boasting.push_back(f);
    }
    Offered pastTheCap{"image/png", patternBytes(3 * kMiB, 21)};
    Offered liePastTheCap{"image/png", "sixteen bytes..."};
    liePastTheCap.announcedBytes = 100 * kMiB;
    const Offered atOnce{"text/html", "<b>after it</b>"};
    const Offered inPieces{"image/bmp", patternBytes(kMiB, 22)};
    const struct {
        const char* name;
        std::vector<Offered> formats;
        int transferBytes;
        std::vector<Offered> back;  // in this order
    } cases[] = {
        {"64 formats announcing 32 MiB each, sending 16 bytes", boasting, 64 * kMiB, boasting},
        {"one past what is left, then one at once and one in pieces", {pastTheCap, atOnce, inPieces}, 2 * kMiB,
         {atOnce, inPieces}},
        {"one announcing past the cap, sending 16 bytes, then the others", {liePastTheCap, atOnce, inPieces},
         64 * kMiB, {atOnce, inPieces}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerSettings settings;
        settings.formats = c.formats;
        ClipboardOwner owner(settings);
        ASSERT_TRUE(owner.waitOwning()) << owner.why();
        clipboardSnapshot::bounds within = patient();
        within.transferBytes = c.transferBytes;

        const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(within);

        ASSERT_TRUE(taken);
        EXPECT_EQ(c.back.size() == c.formats.size(), taken->complete);
        std::vector<QString> expected;
        qint64 bytes = 0;
        for (const Offered& f : c.back) {
            expected.push_back(QString::fromLatin1(f.target));
            EXPECT_TRUE(sameBytes(f.data, formatOf(*taken, f.target.constData()))) << f.target.constData();
            bytes += f.data.size();
        }
        EXPECT_EQ(expected, targetsOf(*taken));
        qint64 held = 0;
        for (const clipboardSnapshot::format& f : taken->formats)
            held += f.data.capacity();
        EXPECT_LE(held, 2 * bytes + 64 * 1024) << "bytes held for " << bytes << " that came";
    }
}

// An owner is run again to start sending only after the request, which on a
// busy machine takes longer than the pause allowed in the middle of a
// transfer.
TEST(ClipboardSnapshot, TheFirstPieceHasLongerThanThePauseBetweenPieces)
{
    const QByteArray picture = patternBytes(1024 * 1024, 13);
    OwnerSettings settings;
    settings.formats = {{"image/png", picture}};
    settings.firstPieceAfterMs = 3 * patient().idleMs;
    ClipboardOwner owner(settings);
    ASSERT_TRUE(owner.waitOwning()) << owner.why();

    const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(patient());

    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->complete);
    EXPECT_TRUE(sameBytes(picture, formatOf(*taken, "image/png")));
}

// An X server that serves another client alone (a grab; a busy server is
// much the same) in the middle of a transfer: the piece it holds back is not
// waited for past the bounds, and the format is left out whole.
TEST(ClipboardSnapshot, APieceTheServerHoldsBackIsNotWaitedForPastTheBounds)
{
    OwnerSettings settings;
    settings.formats = {{"UTF8_STRING", "what was copied"}, {"image/png", patternBytes(3 * 1024 * 1024, 12)}};
    settings.holdServerAfterPieces = 2;
    settings.holdServerMs = -1;
    ClipboardOwner owner(settings);
    ASSERT_TRUE(owner.waitOwning()) << owner.why();
    clipboardSnapshot::bounds within = patient();
    within.transferMs = 500;

    QElapsedTimer clock;
    clock.start();
    const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(within);
    const qint64 tookMs = clock.elapsed();

    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->complete);
    EXPECT_EQ((std::vector<QString>{"UTF8_STRING"}), targetsOf(*taken));
    EXPECT_LT(tookMs, within.answerMs + within.transferMs);
}

// Another program copies while the clipboard is read, with the first owner's
// transfer stopped in the middle or still coming: what comes back is the new
// copy, whole, and nothing of the first.
TEST(ClipboardSnapshot, ACopyMadeDuringTheReadIsWhatComesBack)
{
    for (const int stopAfterPieces : {1, -1}) {
        SCOPED_TRACE(stopAfterPieces);
        OwnerSettings first;
        first.formats = {{"UTF8_STRING", "copied first"},
                         {"image/png", patternBytes(3 * 1024 * 1024, 11), stopAfterPieces}};
        first.pieceAfterMs = 20;
        ClipboardOwner owner(first);
        ASSERT_TRUE(owner.waitOwning()) << owner.why();
        OwnerSettings second;
        second.formats = {{"UTF8_STRING", "copied meanwhile"}, {"text/html", "<b>meanwhile</b>"}};
        ClipboardOwner copier(second, [&] { return owner.pieces >= 1; });
        // Only the copy ends the wait for the stopped transfer's next piece.
        clipboardSnapshot::bounds within = patient();
        within.idleMs = 60000;

        const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(within);

        ASSERT_TRUE(copier.waitOwning()) << copier.why();
        ASSERT_TRUE(taken);
        EXPECT_TRUE(taken->complete);
        EXPECT_EQ((std::vector<QString>{"UTF8_STRING", "text/html"}), targetsOf(*taken));
        EXPECT_TRUE(sameBytes("copied meanwhile", formatOf(*taken, "UTF8_STRING")));
        EXPECT_TRUE(sameBytes("<b>meanwhile</b>", formatOf(*taken, "text/html")));
    }
}

// 400,000 targets listed, most of them repeats: each format is taken once,
// text first, and the read is done with time to spare (the program's bounds
// are 40 and 250 ms; these would be passed with every name asked, as they
// once were).
TEST(ClipboardSnapshot, AVeryLongListOfFormatsIsReadWithinTheBound)
{
    OwnerSettings settings;
    settings.formats.push_back({"UTF8_STRING", "the text"});
    for (int i = 0; i < 1000; ++i) {
        const QByteArray target = "application/x-quorix-test-" + QByteArray::number(i);
        settings.formats.push_back({target, "data of " + target});
    }
    const std::vector<QByteArray> distinct = {"TARGETS", "TIMESTAMP"};
    settings.listed.reserve(400000);
    for (int i = 0; i < 400000; ++i) {
        const size_t pick = size_t(i) % (settings.formats.size() + distinct.size());
        // The text comes after a thousand other formats.
        settings.listed.push_back(pick < distinct.size() ? distinct[pick]
                                                         : settings.formats[settings.formats.size() - 1 - (pick - distinct.size())].target);
    }
    ClipboardOwner owner(settings);
    ASSERT_TRUE(owner.waitOwning()) << owner.why();

    clipboardSnapshot::bounds within;
    within.answerMs = 1000;
    within.replyMs = 1000;
    within.transferMs = 1000;
    const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(within);

    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->complete) << "more formats were offered than are taken";
    ASSERT_FALSE(taken->formats.empty());
    EXPECT_EQ("UTF8_STRING", taken->formats.front().target);
    EXPECT_EQ("the text", taken->formats.front().data);
    const std::vector<QString> targets = targetsOf(*taken);
    EXPECT_EQ(targets.size(), std::set<QString>(targets.begin(), targets.end()).size()) << "a format taken twice";
    EXPECT_EQ(within.formats, int(targets.size()));
    for (const clipboardSnapshot::format& f : taken->formats) {
        if (f.target != QLatin1String("UTF8_STRING")) {
            EXPECT_EQ("data of " + f.target.toLatin1(), f.data);
        }
    }
}

// The owner's time is counted from its request: a read whose own set-up the
// X server holds up (another client has it to itself, as a busy server
// would) still takes what a prompt owner hands over.
TEST(ClipboardSnapshot, TheOwnersTimeIsCountedFromItsRequest)
{
    OwnerSettings settings;
    settings.formats = {{"UTF8_STRING", "what was copied"}};
    ClipboardOwner owner(settings);
    ASSERT_TRUE(owner.waitOwning()) << owner.why();
    clipboardSnapshot::bounds within = patient();
    within.answerMs = 1000;

    serverHold hold;
    ASSERT_TRUE(hold.held());
    std::optional<clipboardSnapshot::snapshot> taken;
    // A thread of its own, whose connection is made now, under the hold.
    std::thread reader([&] { taken = clipboardSnapshot::take(within); });
    // The time held is the point: longer than the owner may take.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * within.answerMs));
    hold.release();
    reader.join();

    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->complete);
    EXPECT_TRUE(sameBytes("what was copied", formatOf(*taken, "UTF8_STRING")));
}

// One X connection serves every read of a thread: a press does not pay for
// making one. Each read asks from a window of its own; a connection made
// for each read would ask from its first window each time, or from
// another connection.
TEST(ClipboardSnapshot, EveryReadOfAThreadIsMadeOnOneConnection)
{
    OwnerSettings settings;
    settings.formats = {{"UTF8_STRING", "what was copied"}};
    ClipboardOwner owner(settings);
    ASSERT_TRUE(owner.waitOwning()) << owner.why();

    for (int read = 0; read < 3; ++read) {
        const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(patient());
        ASSERT_TRUE(taken);
        EXPECT_TRUE(sameBytes("what was copied", formatOf(*taken, "UTF8_STRING")));
    }

    EXPECT_EQ(6, owner.requests) << "TARGETS and the text, three times";
    EXPECT_EQ(3, owner.requestorWindows);
    EXPECT_EQ(1, owner.requestorConnections);
}

// The targets that name no content are known as such on a connection kept
// from read to read, also when the first owner to offer one comes after the
// connection was made.
TEST(ClipboardSnapshot, ATargetOfNoContentOfferedAfterTheFirstReadIsNotAskedFor)
{
    std::thread reader([] {
        // This thread's connection is made by this read, before anyone
        // names the target.
        ASSERT_TRUE(clipboardSnapshot::take(patient()));

        OwnerSettings settings;
        settings.formats = {{"UTF8_STRING", "what was copied"}};
        settings.listed = {"TARGETS", "INSERT_PROPERTY", "UTF8_STRING"};
        ClipboardOwner owner(settings);
        ASSERT_TRUE(owner.waitOwning()) << owner.why();
        const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(patient());

        ASSERT_TRUE(taken);
        EXPECT_TRUE(taken->complete);
        EXPECT_EQ((std::vector<QString>{"UTF8_STRING"}), targetsOf(*taken));
        EXPECT_EQ(2, owner.requests) << "TARGETS and the text";
    });
    reader.join();
}

// After a read that gave up on an owner, however it failed, nothing of it
// stays on the thread's connection: the next owner's text comes back, and
// what the process holds does not grow with each such read. The owner that
// answers with 32 MiB while holding the X server past the bound left the
// whole answer to come later, into the kept connection, for good. Each owner
// holds what it holds back until it goes, once the read has given up: the
// one that holds the server sends its answer before it writes the data, so
// the read has the answer at once and gives up waiting for the data however
// long 32 MiB take to write on a busy machine (written first, they once came
// past the read's bound there, and the read gave up before asking at all).
TEST(ClipboardSnapshot, NothingOfAReadThatGaveUpStaysForTheNext)
{
    constexpr int kMiB = 1024 * 1024;
    const QByteArray large = patternText(32 * kMiB, 31);
    OwnerSettings neverAnswers;
    neverAnswers.formats = {{"UTF8_STRING", large}};
    neverAnswers.answerAfterMs = -1;
    OwnerSettings stopsSending;
    stopsSending.formats = {{"UTF8_STRING", large, 1}};
    OwnerSettings holdsAPiece;
    holdsAPiece.formats = {{"UTF8_STRING", large}};
    holdsAPiece.holdServerAfterPieces = 2;
    holdsAPiece.holdServerMs = -1;
    OwnerSettings answersLate;
    answersLate.formats = {{"UTF8_STRING", large}};
    answersLate.pieceBytes = large.size();
    answersLate.holdServerWithAnswer = true;
    answersLate.holdServerMs = -1;
    const struct {
        const char* name;
        OwnerSettings settings;
    } cases[] = {
        {"an owner that never answers", neverAnswers},
        {"an owner that stops sending in the middle", stopsSending},
        {"an owner that holds the X server in the middle", holdsAPiece},
        {"an owner that holds the X server as it answers with 32 MiB", answersLate},
    };
    constexpr int kRounds = 3;
    // A thread of its own: its connection is made by its first read here.
    std::thread reader([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            size_t heldAfterFirst = 0;
            for (int round = 0; round < kRounds; ++round) {
                SCOPED_TRACE(round);
                {
                    ClipboardOwner owner(c.settings);
                    ASSERT_TRUE(owner.waitOwning()) << owner.why();
                    clipboardSnapshot::bounds within = patient();
                    within.answerMs = 500;
                    within.idleMs = 500;
                    within.transferMs = 1000;
                    const std::optional<clipboardSnapshot::snapshot> gaveUp = clipboardSnapshot::take(within);
                    ASSERT_TRUE(gaveUp);
                    EXPECT_FALSE(gaveUp->complete);
                    EXPECT_TRUE(gaveUp->formats.empty());
                }
                // The owner is gone, its hold with it: what the read gave up
                // on is sent now.
                const QByteArray text = "the next owner's text, round " + QByteArray::number(round);
                OwnerSettings nextSettings;
                nextSettings.formats = {{"UTF8_STRING", text}};
                ClipboardOwner next(nextSettings);
                ASSERT_TRUE(next.waitOwning()) << next.why();
                const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(patient());
                ASSERT_TRUE(taken);
                EXPECT_TRUE(sameBytes(text, formatOf(*taken, "UTF8_STRING")));
                if (round == 0)
                    heldAfterFirst = heldBytes();
            }
            const size_t heldAfterLast = heldBytes();
            EXPECT_LT(heldAfterLast, heldAfterFirst + size_t(large.size()) / 2)
                << "held after the first round " << heldAfterFirst << " bytes, after round " << kRounds << " "
                << heldAfterLast;
        }
    });
    reader.join();
}
