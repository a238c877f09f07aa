// A text key's paste on a real X server, read by another X client (xclip)
// the way any program on the desktop could: the text is marked secret for
// clipboard managers, and after the paste what the clipboard held before is
// back, unless someone copied something else meanwhile. A clipboard owner that
// is slow to answer (a hung program, a remote-desktop bridge) holds neither
// the paste nor any key behind it.

#include "clipboardLoan.h"
#include "clipboardOwner.h"
#include "clipboardSnapshot.h"
#include "hidsim.h"
#include "keyEngineTestSupport.h"
#include "transportTestSupport.h"
#include "testSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace keyenginetest;
using clipboardtest::ClipboardOwner;
using clipboardtest::OwnerSettings;
using quorixtest::waitUntil;

namespace {

// What another X client reads from the CLIPBOARD for `target`; the event loop
// runs meanwhile, as this process may be the owner that has to answer.
// "(none)" when the clipboard cannot give it.
QByteArray readClipboard(const QString& target = QStringLiteral("UTF8_STRING"))
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-t"), target});
    if (!xclip.waitForStarted() || !waitUntil([&] { return xclip.state() == QProcess::NotRunning; }))
        return "(no answer)";
    const QByteArray out = xclip.readAllStandardOutput();
    return xclip.exitCode() == 0 ? out : QByteArray("(none)");
}

// Another X client copies `text`; it owns the clipboard until someone else
// takes it.
bool copyFromAnotherClient(const QByteArray& text)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    if (!xclip.waitForStarted())
        return false;
    xclip.write(text);
    xclip.closeWriteChannel();
    // xclip goes to the background once it owns the clipboard.
    return waitUntil([&] { return xclip.state() == QProcess::NotRunning; }) && readClipboard() == text;
}

// Everything a zero-length timer started before now has run.
void runDueTimers()
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    waitUntil([&] { return ran; });
}

// Another X client that owns the clipboard with text only and answers each
// request for it only `answerAfterMs` after it came, or never (-1).
OwnerSettings slowOwner(int answerAfterMs)
{
    OwnerSettings settings;
    settings.formats = {{"UTF8_STRING", "owner's text"}};
    settings.answerAfterMs = answerAfterMs;
    return settings;
}

// A key-engine fixture on the X server, with the loan's times put back
// afterwards.
template <class Fixture>
class OnX : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName()) << "runs on an X server";
    }
    void TearDown() override
    {
        clipboardLoan::settleMs = m_settle;
        clipboardLoan::before = programBounds;
        Fixture::TearDown();
    }
    const int m_settle = clipboardLoan::settleMs;
    const clipboardSnapshot::bounds programBounds = clipboardLoan::before;
};

class ClipboardTest : public OnX<EngineTest>
{
protected:
    void SetUp() override
    {
        OnX<EngineTest>::SetUp();
        // The owners here answer and send at once, but a loaded test machine
        // may run them later than the program's bounds allow.
        clipboardLoan::before.answerMs = 5000;
        clipboardLoan::before.replyMs = 5000;
        clipboardLoan::before.idleMs = 500;
        clipboardLoan::before.transferMs = 30000;
    }
    const QByteArray secret = QByteArrayLiteral("hunter2 ünïcødé");
};

// The engine answering on the transport's reading thread, as for the current
// keyboard: a report behind a text key waits for the GUI thread's paste.
using ReadingThreadClipboardTest = OnX<ReadingThreadEngineTest>;

bool holds(const Sent& s, uint8_t usage)
{
    const KeyboardReport keys = keyBytes(s);
    return std::find(keys.begin() + 2, keys.end(), usage) != keys.end();
}

} // namespace

TEST_F(ClipboardTest, TheTextIsSecretAndGoesOnceThePasteIsOver)
{
    clipboardLoan::settleMs = 100;
    assign(F2, "6", secret);
    ASSERT_TRUE(copyFromAnotherClient("copied before"));

    EXPECT_EQ(keyReport(0x01, {V}), keyBytes(keys(0, {F2}).front()));
    EXPECT_EQ(secret, readClipboard());
    EXPECT_TRUE(readClipboard(QStringLiteral("TARGETS")).contains("x-kde-passwordManagerHint"));
    EXPECT_EQ("secret", readClipboard(QStringLiteral("x-kde-passwordManagerHint")));

    EXPECT_EQ(kEmpty, keyBytes(keys(0, {}).front()));
    EXPECT_TRUE(waitUntil([&] { return readClipboard() == "copied before"; }));
}

TEST_F(ClipboardTest, TwoPastesInARowPutBackWhatWasThereBeforeTheFirst)
{
    clipboardLoan::settleMs = 60000;  // the second press comes before the first's text goes
    assign(F2, "6", secret);
    assign(F4, "6", "second");
    ASSERT_TRUE(copyFromAnotherClient("copied before"));

    keys(0, {F2});
    keys(0, {});
    keys(0, {F4});
    EXPECT_EQ("second", readClipboard());
    clipboardLoan::settleMs = 0;
    keys(0, {});
    EXPECT_TRUE(waitUntil([&] { return readClipboard() == "copied before"; }));
}

TEST_F(ClipboardTest, AnEmptyClipboardIsEmptyAgain)
{
    clipboardLoan::settleMs = 0;
    assign(F2, "6", secret);
    QGuiApplication::clipboard()->setText(QStringLiteral("ours"));
    QGuiApplication::clipboard()->clear();
    ASSERT_EQ("(none)", readClipboard());

    keys(0, {F2});
    EXPECT_EQ(secret, readClipboard());
    keys(0, {});
    EXPECT_TRUE(waitUntil([&] { return readClipboard() == "(none)"; }));
}

TEST_F(ClipboardTest, ACopyMadeDuringThePasteIsLeftAlone)
{
    clipboardLoan::settleMs = 0;
    assign(F2, "6", secret);
    ASSERT_TRUE(copyFromAnotherClient("copied before"));

    keys(0, {F2});
    ASSERT_TRUE(copyFromAnotherClient("copied meanwhile"));
    keys(0, {});
    runDueTimers();
    EXPECT_EQ("copied meanwhile", readClipboard());
}

// What another program copied that is too large to come at once (a picture,
// a long text: it comes in pieces) is put back after the paste byte for byte;
// a format whose owner stops sending in the middle, or whose piece is deleted
// before it is read, is not put back in part.
TEST_F(ClipboardTest, ALargeClipboardIsPutBackByteForByte)
{
    const QByteArray picture = clipboardtest::patternBytes(3 * 1024 * 1024, 5);
    const QByteArray text = clipboardtest::patternText(6 * 1024 * 1024, 6);
    clipboardtest::Offered deleted{"image/png", picture};
    deleted.deletedAtPiece = 2;
    const struct {
        const char* name;
        clipboardtest::Offered picture;
        bool whole;
    } cases[] = {
        {"sent whole", {"image/png", picture}, true},
        {"its owner stops after two pieces", {"image/png", picture, 2}, false},
        {"its third piece deleted before it is read", deleted, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clipboardLoan::settleMs = 0;
        assign(F2, "6", secret);
        OwnerSettings settings;
        settings.formats = {{"UTF8_STRING", text}, c.picture};
        ClipboardOwner owner(settings);
        ASSERT_TRUE(owner.waitOwning());

        keys(0, {F2});
        EXPECT_EQ(secret, readClipboard());
        keys(0, {});
        QByteArray textBack;
        EXPECT_TRUE(waitUntil([&] { return (textBack = readClipboard()) != secret; }));
        EXPECT_TRUE(textBack == text) << textBack.size() << " bytes of text back of " << text.size();
        if (c.whole) {
            const QByteArray pictureBack = readClipboard(QStringLiteral("image/png"));
            EXPECT_TRUE(pictureBack == picture) << pictureBack.size() << " bytes of the picture back of " << picture.size();
        } else {
            EXPECT_FALSE(readClipboard(QStringLiteral("TARGETS")).contains("image/png"))
                << readClipboard(QStringLiteral("image/png")).size() << " bytes of the picture back of "
                << picture.size();
        }
    }
}

// An owner that answers late: the paste and the key behind the text key go
// out before it has answered anything, and what it held is not put back (it
// never came), but the secret does not stay either.
TEST_F(ClipboardTest, ASlowOwnerHoldsNeitherThePasteNorTheKeysBehindIt)
{
    for (const int answerAfterMs : {2000, -1}) {
        SCOPED_TRACE(answerAfterMs);
        clipboardLoan::before = programBounds;
        clipboardLoan::settleMs = 0;
        assign(F2, "6", secret);
        ClipboardOwner owner(slowOwner(answerAfterMs));
        ASSERT_TRUE(owner.waitOwning());

        EXPECT_EQ(keyReport(0x01, {V}), keyBytes(keys(0, {F2}).front()));
        EXPECT_EQ(keyReport(0x01, {V, A}), keyBytes(keys(0, {F2, A}).front()));
        EXPECT_EQ(0, owner.answered);
        // Taken from an owner that took the clipboard after our last X event.
        EXPECT_EQ(secret, readClipboard());
        EXPECT_EQ(kEmpty, keyBytes(keys(0, {}).front()));
        EXPECT_TRUE(waitUntil([&] { return readClipboard() == "(none)"; }));
    }
}

// What came back from the owner at once is put back when the program quits
// within the settle, before the program ends.
TEST_F(ClipboardTest, QuittingDuringThePastePutsBackWhatWasThereBefore)
{
    const struct {
        const char* name;
        std::function<void()> quit;
    } ways[] = {
        {"the event loop quits", [] {
             QTimer::singleShot(0, qApp, &QCoreApplication::quit);
             qApp->exec();
         }},
        // Last: the engine is gone for the rest of the test.
        {"the engine goes", [this] { engine.reset(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        clipboardLoan::settleMs = 60000;
        assign(F2, "6", secret);
        ASSERT_TRUE(copyFromAnotherClient("copied before"));

        keys(0, {F2});
        keys(0, {});
        ASSERT_EQ(secret, readClipboard());
        way.quit();
        EXPECT_EQ("copied before", readClipboard());
    }
}

TEST_F(ReadingThreadClipboardTest, AKeyBehindTheTextKeyIsAnsweredBeforeASlowOwnerAnswers)
{
    clipboardLoan::settleMs = 0;
    assign(F2, "6", "typed text");
    ClipboardOwner owner(slowOwner(2000));
    ASSERT_TRUE(owner.waitOwning());

    hidsim::inject(keyboard, keyInput(0, {F2}));
    hidsim::inject(keyboard, keyInput(0, {F2, A}));
    const auto answerWithA = [&] {
        const std::vector<Sent> answered = withCommand(allSent(), hidReport::CmdKeyboard);
        const auto found = std::find_if(answered.begin(), answered.end(), [](const Sent& s) { return holds(s, A); });
        return found == answered.end() ? std::optional<Sent>() : std::optional<Sent>(*found);
    };
    ASSERT_TRUE(waitUntil([&] { return answerWithA().has_value(); }));
    EXPECT_EQ(0, owner.answered);
    EXPECT_EQ(keyReport(0x01, {V, A}), keyBytes(*answerWithA()));
    keys(0, {});
}
