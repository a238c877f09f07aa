// A text key's paste on a real X server, read by another X client (xclip)
// the way any program on the desktop could: the text is marked secret for
// clipboard managers, and after the paste what the clipboard held before is
// back, unless someone copied something else meanwhile. A clipboard owner that
// is slow to answer (a hung program, a remote-desktop bridge) holds neither
// the paste nor any key behind it.

#include "clipboardLoan.h"
#include "hidsim.h"
#include "keyEngineTestSupport.h"
#include "transportTestSupport.h"
#include "testSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <optional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace keyenginetest;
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

// Another X client that owns the clipboard (text, as UTF8_STRING) and answers
// each request for it only `answerAfterMs` after it came, or never (-1).
class SlowOwner
{
public:
    SlowOwner(const QByteArray& text, int answerAfterMs)
        : m_text(text)
        , m_answerAfter(answerAfterMs)
        , m_thread([this] { run(); })
    {
    }
    ~SlowOwner()
    {
        m_stop = true;
        m_thread.join();
    }
    // Whether it has taken the clipboard (false when it could not).
    bool waitOwning() { return waitUntil([&] { return m_state != 0; }) && m_state == 1; }

    std::atomic<int> requests{0};
    std::atomic<int> answered{0};

private:
    using Clock = std::chrono::steady_clock;
    struct Waiting {
        XSelectionRequestEvent request;
        Clock::time_point due;
    };

    void run()
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            m_state = 2;
            return;
        }
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
        XSetSelectionOwner(display, clipboard, window, CurrentTime);
        m_state = XGetSelectionOwner(display, clipboard) == window ? 1 : 2;
        std::vector<Waiting> waiting;
        while (!m_stop) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type != SelectionRequest)
                    continue;
                ++requests;
                if (m_answerAfter >= 0)
                    waiting.push_back({event.xselectionrequest, Clock::now() + std::chrono::milliseconds(m_answerAfter)});
            }
            for (auto it = waiting.begin(); it != waiting.end();) {
                if (Clock::now() < it->due) {
                    ++it;
                    continue;
                }
                answer(display, it->request);
                ++answered;
                it = waiting.erase(it);
            }
            pollfd wait{ConnectionNumber(display), POLLIN, 0};
            poll(&wait, 1, 5);
        }
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    void answer(Display* display, const XSelectionRequestEvent& request)
    {
        const Atom targets = XInternAtom(display, "TARGETS", False);
        const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        XSelectionEvent notify{};
        notify.type = SelectionNotify;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.time = request.time;
        notify.property = request.property;
        if (request.target == targets) {
            const Atom offered[] = {targets, utf8};
            XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
        } else if (request.target == utf8) {
            XChangeProperty(display, request.requestor, request.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(m_text.constData()), m_text.size());
        } else {
            notify.property = None;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&notify));
        XFlush(display);
    }

    const QByteArray m_text;
    const int m_answerAfter;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_state{0};  // 1 owns the clipboard, 2 could not take it
    std::thread m_thread;
};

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
        clipboardLoan::beforeBudgetMs = programBudgetMs;
        Fixture::TearDown();
    }
    const int m_settle = clipboardLoan::settleMs;
    const int programBudgetMs = clipboardLoan::beforeBudgetMs;
};

class ClipboardTest : public OnX<EngineTest>
{
protected:
    void SetUp() override
    {
        OnX<EngineTest>::SetUp();
        // The owners here answer at once, but a loaded test machine may run
        // them later than the program's bound.
        clipboardLoan::beforeBudgetMs = 5000;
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

// An owner that answers late: the paste and the key behind the text key go
// out before it has answered anything, and what it held is not put back (it
// never came), but the secret does not stay either.
TEST_F(ClipboardTest, ASlowOwnerHoldsNeitherThePasteNorTheKeysBehindIt)
{
    for (const int answerAfterMs : {2000, -1}) {
        SCOPED_TRACE(answerAfterMs);
        clipboardLoan::beforeBudgetMs = programBudgetMs;
        clipboardLoan::settleMs = 0;
        assign(F2, "6", secret);
        SlowOwner owner("owner's text", answerAfterMs);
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
    SlowOwner owner("owner's text", 2000);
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
