// A text key's paste on a real X server, read by another X client (xclip)
// the way any program on the desktop could: the text is marked secret for
// clipboard managers, and after the paste what the clipboard held before is
// back, unless someone copied something else meanwhile.

#include "clipboardLoan.h"
#include "keyEngineTestSupport.h"
#include "transportTestSupport.h"
#include "testSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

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

class ClipboardTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName()) << "runs on an X server";
        m_settle = clipboardLoan::settleMs;
    }
    void TearDown() override
    {
        clipboardLoan::settleMs = m_settle;
        EngineTest::TearDown();
    }
    const QByteArray secret = QByteArrayLiteral("hunter2 ünïcødé");
    int m_settle = 0;
};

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
