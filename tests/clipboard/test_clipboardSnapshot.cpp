// Another program's clipboard read on a real X server the way a text key's
// paste reads it: data too large to come at once comes in pieces and is
// followed to its end, byte for byte; an owner that stops sending in the
// middle is cut at once, keeping what came whole and nothing of what did not;
// data past the caps on all data is left out whole, and so is a piece the X
// server does not hand over in time; the first piece has longer than the
// pause between pieces; a list of formats hundreds of thousands long is read
// well within the bound; and a copy made during the read is what comes back.

#include "clipboardOwner.h"
#include "clipboardSnapshot.h"
#include "patientBounds.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <optional>
#include <set>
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

} // namespace

TEST(ClipboardSnapshot, DataInPiecesComesBackByteForByte)
{
    const QByteArray picture = patternBytes(3 * 1024 * 1024, 1);
    const QByteArray text = patternText(6 * 1024 * 1024, 2);
    OwnerSettings settings;
    settings.formats = {{"image/png", picture}, {"UTF8_STRING", text}};
    ClipboardOwner owner(settings);
    ASSERT_TRUE(owner.waitOwning());

    const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(patient());

    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->owned);
    EXPECT_TRUE(taken->complete);
    EXPECT_EQ((std::vector<QString>{"UTF8_STRING", "image/png"}), targetsOf(*taken));
    EXPECT_TRUE(sameBytes(text, formatOf(*taken, "UTF8_STRING")));
    EXPECT_TRUE(sameBytes(picture, formatOf(*taken, "image/png")));
    EXPECT_EQ(36, owner.pieces) << "9 MiB in pieces of 256 KiB";
}

// What came whole, in pieces or at once, stays; the format whose pieces
// stopped is left out whole; nothing is asked after it, and the wait for the
// next piece, not the bound of the owner's answers, ends the read.
TEST(ClipboardSnapshot, AnOwnerThatStopsSendingIsCut)
{
    for (const int stopAfterPieces : {0, 2}) {
        SCOPED_TRACE(stopAfterPieces);
        const QByteArray html = "<p>" + patternText(600 * 1024, 3) + "</p>";
        OwnerSettings settings;
        settings.formats = {{"UTF8_STRING", "what was copied"},
                            {"text/html", html},
                            {"image/png", patternBytes(3 * 1024 * 1024, 4), stopAfterPieces},
                            {"image/bmp", "never asked"}};
        ClipboardOwner owner(settings);
        ASSERT_TRUE(owner.waitOwning());

        QElapsedTimer clock;
        clock.start();
        const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(patient());
        const qint64 tookMs = clock.elapsed();

        ASSERT_TRUE(taken);
        EXPECT_FALSE(taken->complete);
        EXPECT_EQ((std::vector<QString>{"UTF8_STRING", "text/html"}), targetsOf(*taken));
        EXPECT_TRUE(sameBytes("what was copied", formatOf(*taken, "UTF8_STRING")));
        EXPECT_TRUE(sameBytes(html, formatOf(*taken, "text/html")));
        EXPECT_EQ(4, owner.requests) << "TARGETS, the text, the html, the picture: nothing after the cut";
        EXPECT_EQ(3 + stopAfterPieces, owner.pieces);
        EXPECT_GE(tookMs, stopAfterPieces == 0 ? patient().replyMs : patient().idleMs);
        EXPECT_LT(tookMs, patient().answerMs);
    }
}

// Data in pieces past the size or the time all data may take is left out
// whole; what came before it stays, and nothing is asked after it.
TEST(ClipboardSnapshot, DataPastTheCapsIsLeftOutWhole)
{
    const struct {
        const char* name;
        int transferBytes;
        int transferMs;
        int pieceAfterMs;
    } cases[] = {
        {"more than all data may take", 1024 * 1024, 30000, 0},
        {"longer than all pieces may take", 64 * 1024 * 1024, 300, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerSettings settings;
        settings.formats = {{"UTF8_STRING", "what was copied"},
                            {"image/png", patternBytes(3 * 1024 * 1024, 5)},
                            {"image/bmp", "never asked"}};
        settings.pieceAfterMs = c.pieceAfterMs;
        ClipboardOwner owner(settings);
        ASSERT_TRUE(owner.waitOwning());
        clipboardSnapshot::bounds within = patient();
        within.transferBytes = c.transferBytes;
        within.transferMs = c.transferMs;

        const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(within);

        ASSERT_TRUE(taken);
        EXPECT_FALSE(taken->complete);
        EXPECT_EQ((std::vector<QString>{"UTF8_STRING"}), targetsOf(*taken));
        EXPECT_EQ(3, owner.requests) << "TARGETS, the text, the picture: nothing after the cut";
        EXPECT_LT(owner.pieces, 12) << "the picture's 12 pieces were not all taken";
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
    ASSERT_TRUE(owner.waitOwning());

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
    settings.holdServerMs = 60000;
    ClipboardOwner owner(settings);
    ASSERT_TRUE(owner.waitOwning());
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
        ASSERT_TRUE(owner.waitOwning());
        OwnerSettings second;
        second.formats = {{"UTF8_STRING", "copied meanwhile"}, {"text/html", "<b>meanwhile</b>"}};
        ClipboardOwner copier(second, [&] { return owner.pieces >= 1; });
        // Only the copy ends the wait for the stopped transfer's next piece.
        clipboardSnapshot::bounds within = patient();
        within.idleMs = 60000;

        const std::optional<clipboardSnapshot::snapshot> taken = clipboardSnapshot::take(within);

        ASSERT_TRUE(copier.waitOwning());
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
    ASSERT_TRUE(owner.waitOwning());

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
