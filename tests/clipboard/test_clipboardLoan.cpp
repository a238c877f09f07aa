// What a text key's paste leaves on a real X server's clipboard, read by
// another X client: what the previous owner held comes back as the bytes it
// sent, with their formats, text that is not valid UTF-8 too; and a copy made
// by another program while the clipboard was being read is what is put back,
// not what was there before it.

#include "clipboardLoan.h"
#include "clipboardOwner.h"
#include "clipboardSnapshot.h"
#include "patientBounds.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

using clipboardtest::ClipboardOwner;
using clipboardtest::OwnerSettings;
using clipboardtest::patient;
using quorixtest::waitUntil;

namespace {

// The clipboard as another X client reads it now; the event loop runs
// meanwhile, as this process may be its owner.
std::optional<clipboardSnapshot::snapshot> readBack()
{
    std::optional<clipboardSnapshot::snapshot> taken;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        taken = clipboardSnapshot::take(patient());
        done = true;
    });
    waitUntil([&] { return done.load(); }, 60000);
    reader.join();
    return taken;
}

// Whether `target` reads back as `expected`, byte for byte.
testing::AssertionResult readsBack(const clipboardSnapshot::snapshot& back, const QByteArray& target,
                                   const QByteArray& expected)
{
    for (const clipboardSnapshot::format& f : back.formats) {
        if (f.target != QLatin1String(target))
            continue;
        if (f.data == expected)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << target.constData() << " came back as " << f.data.size() << " bytes \""
                                           << f.data.left(64).toHex(' ').constData() << "\"";
    }
    return testing::AssertionFailure() << target.constData() << " did not come back";
}

class ClipboardLoanTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName()) << "runs on an X server";
        clipboardLoan::before = patient();
        clipboardLoan::settleMs = 0;
    }
    void TearDown() override
    {
        clipboardLoan::before = m_bounds;
        clipboardLoan::settleMs = m_settle;
    }

    // A text key's press and release: the key's text is lent, and taken back
    // once the paste is over.
    void paste()
    {
        loan.lend(QStringLiteral("the key's text"));
        loan.pasteReleased();
        ASSERT_TRUE(waitUntil([] {
            const QMimeData* now = QGuiApplication::clipboard()->mimeData();
            return now && !now->hasFormat(QStringLiteral("x-kde-passwordManagerHint"));
        }));
    }

    clipboardLoan loan;

private:
    const clipboardSnapshot::bounds m_bounds = clipboardLoan::before;
    const int m_settle = clipboardLoan::settleMs;
};

} // namespace

TEST_F(ClipboardLoanTest, WhatTheOwnerHeldComesBackAsItsBytes)
{
    const struct {
        const char* name;
        std::vector<clipboardtest::Offered> formats;
    } cases[] = {
        {"text that is not valid UTF-8", {{"UTF8_STRING", "caf\xc3 \xff\xfe\xed\xa0\x80 end"}}},
        {"Latin-1 text only", {{"STRING", "caf\xe9 cr\xe8me \xff"}}},
        {"text and a picture", {{"UTF8_STRING", "ünïcødé"}, {"image/png", clipboardtest::patternBytes(4096, 21)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerSettings settings;
        settings.formats = c.formats;
        ClipboardOwner owner(settings);
        ASSERT_TRUE(owner.waitOwning());

        paste();

        const std::optional<clipboardSnapshot::snapshot> back = readBack();
        ASSERT_TRUE(back);
        for (const clipboardtest::Offered& f : c.formats)
            EXPECT_TRUE(readsBack(*back, f.target, f.data));
    }
}

// The previous owner's transfer stops in the middle (so only the copy ends
// the read early), and another program copies during it.
TEST_F(ClipboardLoanTest, ACopyMadeWhileTheClipboardIsReadIsWhatIsPutBack)
{
    OwnerSettings first;
    first.formats = {{"UTF8_STRING", "copied first"},
                     {"image/png", clipboardtest::patternBytes(3 * 1024 * 1024, 22), 1}};
    ClipboardOwner owner(first);
    ASSERT_TRUE(owner.waitOwning());
    OwnerSettings second;
    second.formats = {{"UTF8_STRING", "copied meanwhile"}};
    ClipboardOwner copier(second, [&] { return owner.pieces >= 1; });
    clipboardLoan::before.idleMs = 60000;

    paste();

    ASSERT_TRUE(copier.waitOwning());
    const std::optional<clipboardSnapshot::snapshot> back = readBack();
    ASSERT_TRUE(back);
    EXPECT_TRUE(readsBack(*back, "UTF8_STRING", "copied meanwhile"));
    EXPECT_FALSE(readsBack(*back, "image/png", first.formats[1].data));
}
