// End to end: a macro recorded in the macro editor (keys and a mouse button
// through a fake desktop under the hooks) is bound to a key the way the
// macro-command page stores a binding, and the key functions play it on the
// simulated keyboard; an edit in the editor reaches the bound copy and the
// next play. The two Enter keys play as the keys recorded, the click that
// ends a recording leaves no mouse button held when the macro plays, and a
// new macro never takes over a key bound to a macro deleted before it.

#include "DCatchKeyAndMouseItem.h"
#include "DMacroCmdPage.h"
#include "DMacroListItem.h"
#include "DMacroPage.h"
#include "fakeInputHookBackend.h"
#include "hidReport.h"
#include "keyEngineTestSupport.h"
#include "keyTableEdits.h"
#include "macroLibrary.h"
#include "macroLibraryStore.h"
#include "profileSession.h"
#include "profileStore.h"
#include "transportTestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>

using namespace keyenginetest;
using transporttest::waitUntil;

namespace {

class RecordedMacro : public TransportEngineTest
{
protected:
    void SetUp() override
    {
        TransportEngineTest::SetUp();
        auto backend = std::make_unique<FakeInputHookBackend>();
        desktop = backend.get();
        WindowsHookInterface::setBackend(std::move(backend));
        page = std::make_unique<DMacroPage>();
        macroStore = std::make_unique<MacroLibraryStore>(macroPath);
        macroLibrary = std::make_unique<MacroLibrary>(*macroStore);
        page->setMacroFile(macroLibrary.get());
        page->setTickClock([this] { return tick; });
        connect();
    }

    void TearDown() override
    {
        page.reset();
        WindowsHookInterface::setBackend(nullptr);
        TransportEngineTest::TearDown();
    }

    // The device side's road from the library to the bound copies.
    void connect()
    {
        QObject::connect(macroLibrary.get(), &macroLibraryView::sigMacroListHaveChanged, [this](QString index, QString name) {
            ASSERT_TRUE(profiles.refreshBoundCopy("1", index, name, macroStore.get()));
        });
    }

    void toggleRecording()
    {
        QWidget* record = page->findChild<QWidget*>(QStringLiteral("frame_Record"));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(record, &release);
    }

    // What the macro-command page stores for "play macro <index> once".
    void bindToKey(uint8_t key, const QByteArray& index)
    {
        QList<macroEventInfo> events;
        store.SelectAll(macroPath, index, QByteArray(), events);
        ASSERT_TRUE(store.InsertBindMacro(profilePath, "1", events, index, "Macro" + index));
        assign(key, "1", index, "1", "1");
    }

    void recordKeys(std::initializer_list<int> virtualKeys)
    {
        toggleRecording();
        ASSERT_TRUE(page->isRecording());
        for (int key : virtualKeys) {
            desktop->key(key, true);
            tick += 20;
            desktop->key(key, false);
            tick += 20;
        }
        toggleRecording();
        ASSERT_FALSE(page->isRecording());
    }

    // "Play once" of the macro shown first on the macro-command page, saved
    // with its OK button, and the key table read again as the device page
    // does after a key changed.
    void bindWithMacroCommandPage(int usage, const QString& caption)
    {
        ProfileSession session;
        session.setProfileXmlPath(profilePath);
        ProfileStore profiles(session);
        profiles.setXml(&store);
        const MacroLibraryStore macros(macroPath);
        KeyTableEdits keys(profiles, [](int) {});
        DMacroCmdPage cmd;
        cmd.setProfileIndex(1);
        cmd.setProfileStore(&profiles);
        cmd.setKeyEdits(&keys);
        cmd.setMacroLibrary(&macros);
        cmd.setCurrentKey(usage, caption);
        cmd.loadKeyFunction();
        cmd.on_pushButton_OK_clicked();
        loadProfile(1);
    }

    // Key states and mouse buttons in the order the simulated keyboard received them.
    QStringList played() const
    {
        QStringList out;
        for (const hidsim::Written& w : hidsim::written(keyboard)) {
            if (w.data[0] != 0x01 || (w.data[1] != hidReport::CmdKeyboard && w.data[1] != hidReport::CmdMouse))
                continue;
            if (w.data[1] == hidReport::CmdMouse) {
                out << QStringLiteral("mouse %1").arg(w.data[6]);
                continue;
            }
            const KeyboardReport r = keyBytes(Sent{w.timeNs, w.data});
            QStringList held;
            for (int i = 2; i < 8; ++i) {
                if (r[i])
                    held << QString::number(r[i]);
            }
            // The answer to the bound key's own release repeats what the macro
            // holds at that moment; only changes of state are the macro's.
            const QString state = QStringLiteral("keys %1").arg(held.join(QLatin1Char(',')));
            if (out.isEmpty() || out.last() != state)
                out << state;
        }
        return out;
    }

    FakeInputHookBackend* desktop = nullptr;
    quint32 tick = 5000;
    std::unique_ptr<MacroLibraryStore> macroStore;
    std::unique_ptr<MacroLibrary> macroLibrary;
    std::unique_ptr<DMacroPage> page;
};

TEST_F(RecordedMacro, RecordedMacroPlaysAndFollowsEdits)
{
    ASSERT_TRUE(store.InsertMacroNode(macroPath, "1", "Macro1"));
    page->reloadMacroList();
    toggleRecording();
    ASSERT_TRUE(page->isRecording());
    desktop->key(0x41, true);    // A
    tick += 20;
    desktop->key(0x42, true);    // B
    tick += 20;
    desktop->key(0x41, false);
    desktop->key(0x42, false);
    tick += 20;
    desktop->mouse(513, MouseHookRecord{});
    desktop->mouse(514, MouseHookRecord{});
    toggleRecording();
    ASSERT_EQ(page->shownEventRows().size(), 6);

    bindToKey(F2, "1");
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitUntil([this] { return !keyEngineProbe::macroRunning(*engine) && writtenWith(hidReport::CmdMouse).size() >= 2; }));
    QStringList got = played();
    // The key's own press and release are answered with empty reports.
    got.removeAll(QStringLiteral("keys "));
    EXPECT_EQ(got, (QStringList{"keys 4", "keys 4,5", "keys 5", "mouse 1", "mouse 0"}))
        << got.join(QLatin1Char('|')).toStdString();

    // Deleting the mouse pair in the editor takes it from the bound copy too.
    const size_t mouseBefore = writtenWith(hidReport::CmdMouse).size();
    emit page->shownEventRows().at(4)->sigDeleteKeyAndMouseEvent();
    QList<macroEventInfo> bound;
    store.SelectBindMacroItems(profilePath, "1", "1", bound);
    ASSERT_EQ(bound.size(), 4);
    const size_t keysBefore = writtenWith(hidReport::CmdKeyboard).size();
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitUntil([&] {
        return !keyEngineProbe::macroRunning(*engine) && writtenWith(hidReport::CmdKeyboard).size() >= keysBefore + 4;
    }));
    EXPECT_EQ(writtenWith(hidReport::CmdMouse).size(), mouseBefore);
}

TEST_F(RecordedMacro, EnterKeysAndTheEndingClickPlayAsRecorded)
{
    ASSERT_TRUE(store.InsertMacroNode(macroPath, "1", "Macro1"));
    ASSERT_TRUE(store.InsertMacroNode(macroPath, "2", "Macro2"));
    page->reloadMacroList();
    toggleRecording();
    ASSERT_TRUE(page->isRecording());
    desktop->key(0x0D, true);           // Enter
    tick += 20;
    desktop->key(VkKeypadEnter, true);
    tick += 20;
    desktop->key(0x0D, false);
    desktop->key(VkKeypadEnter, false);
    tick += 20;
    // A press on the second macro's entry: the hooks see the button go down,
    // the entry ends the recording, and the button comes up after the end.
    desktop->mouse(513, MouseHookRecord{});
    DMacroListItem* second = page->macroEntries().at(1);
    emit second->sigMacroItemMouseClicked(second->macroIndex(), second->macroName());
    desktop->mouse(514, MouseHookRecord{});
    ASSERT_FALSE(page->isRecording());

    bindToKey(F2, "1");
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitUntil([this] { return !keyEngineProbe::macroRunning(*engine) && writtenWith(hidReport::CmdKeyboard).size() >= 6; }));
    QStringList got = played();
    got.removeAll(QStringLiteral("keys "));
    EXPECT_EQ(got, (QStringList{"keys 40", "keys 40,88", "keys 88"})) << got.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(writtenWith(hidReport::CmdMouse).empty());
}

// Record a macro, bind it to a key, delete the macro, add a new one and record
// it: the key still plays what was bound to it, and the profile keeps that copy.
TEST_F(RecordedMacro, NewMacroLeavesKeysOfADeletedMacroAlone)
{
    // The keyboard's profile file where the program keeps it: beside the
    // library, in the folder of its model and serial number.
    const QString folder = dir.filePath(QStringLiteral("model/serial"));
    ASSERT_TRUE(QDir().mkpath(folder));
    profilePath = QFile::encodeName(folder + QStringLiteral("/quorixProFile.xml"));
    ASSERT_TRUE(store.CreateXmlFile(profilePath));
    addProfile(1);
    host.path = profilePath;
    session.setProfileXmlPath(profilePath);
    constexpr uint8_t P = 0x13, X = 0x1B, Y = 0x1C;

    page->reloadMacroList();
    page->findChild<QAbstractButton*>(QStringLiteral("pushButton_Add"))->click();
    ASSERT_EQ(page->currentIndex(), QStringLiteral("1"));
    recordKeys({'X', 'Y'});
    bindWithMacroCommandPage(P, QStringLiteral("P"));
    QList<macroEventInfo> bound;
    store.SelectBindMacroItems(profilePath, "1", "1", bound);
    ASSERT_EQ(bound.size(), 4);

    DMacroListItem* first = page->macroEntries().at(0);
    emit first->sigDeleteMacro(first->macroIndex(), first->macroName());
    page->findChild<QAbstractButton*>(QStringLiteral("pushButton_Add"))->click();
    ASSERT_EQ(page->macroEntries().size(), 1);
    // Macro 1 is still what key P plays: the new macro gets a number of its own.
    EXPECT_EQ(page->currentIndex(), QStringLiteral("2"));
    recordKeys({'Z'});

    QList<macroEventInfo> after;
    store.SelectBindMacroItems(profilePath, "1", "1", after);
    QStringList codes;
    for (const macroEventInfo& e : qAsConst(after))
        codes << QString::fromUtf8(recordText(e.keyCode)) + QLatin1Char(' ') + QString::fromUtf8(recordText(e.operateExplain));
    EXPECT_EQ(codes, (QStringList{"27 down", "27 up", "28 down", "28 up"})) << codes.join(QLatin1Char('|')).toStdString();

    keys(0, {P});
    keys(0, {});
    ASSERT_TRUE(waitUntil([this] { return !keyEngineProbe::macroRunning(*engine) && writtenWith(hidReport::CmdKeyboard).size() >= 6; }));
    QStringList got = played();
    got.removeAll(QStringLiteral("keys "));
    EXPECT_EQ(got, (QStringList{QStringLiteral("keys %1").arg(X), QStringLiteral("keys %1").arg(Y)}))
        << got.join(QLatin1Char('|')).toStdString();
}

} // namespace
