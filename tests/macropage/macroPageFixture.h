// A macro page on a temporary macro library with the real store (the page's
// library, as the device side hands it over its store; the fixture sets up
// and looks through the XML store, as
// another writer and reader of the same file would), a fake
// desktop under the global hooks, a clock the test moves and file dialogs
// that answer at once. Shared by the macro page's tests.
#pragma once

#include "CbNotice.h"
#include "DCatchKeyAndMouseItem.h"
#include "DMacroListItem.h"
#include "DMacroPage.h"
#include "WindowsHookInterface.h"
#include "fakeInputHookBackend.h"
#include "macroLibrary.h"
#include "macroLibraryStore.h"
#include "macroRecorder.h"
#include "storeRecords.h"
#include "xmlInterface.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace macrotest {

// One event as text: "type keyCode codeName explain delay" (codeName without
// blanks in the fixtures), the mark compared separately.
inline QString describe(const macroEventInfo& e)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(QString::fromUtf8(recordText(e.type)), QString::fromUtf8(recordText(e.keyCode)),
             QString::fromUtf8(recordText(e.codeName)), QString::fromUtf8(recordText(e.operateExplain)),
             QString::fromUtf8(recordText(e.delay)));
}

inline QString describe(const DCatchKeyAndMouseItem* r)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(r->getType(), r->getKeyCode(), r->getCodeName(), r->getOperateExplain(), r->getDelay());
}

// A stored event from its six texts.
using macroRecording::makeEvent;

// Marks as letters in order of first appearance ("aabb"), so pairings can be
// compared without the random marks themselves.
template <typename List, typename MarkOf>
QString markPattern(const List& list, MarkOf markOf)
{
    QStringList seen;
    QString pattern;
    for (const auto& item : list) {
        const QString mark = markOf(item);
        int i = seen.indexOf(mark);
        if (i < 0) {
            seen << mark;
            i = seen.size() - 1;
        }
        pattern += QChar('a' + i);
    }
    return pattern;
}

class Fixture
{
public:
    Fixture()
    {
        auto backend = std::make_unique<FakeInputHookBackend>();
        desktop = backend.get();
        WindowsHookInterface::setBackend(std::move(backend));
        libraryPath = dir.filePath(QStringLiteral("quorixMacro.xml")).toLocal8Bit();
        if (!store.CreateXmlFile(libraryPath))
            qFatal("The test's macro library could not be made");
        macroStore = std::make_unique<MacroLibraryStore>(libraryPath);
        macroLibrary = std::make_unique<MacroLibrary>(*macroStore);
        page = std::make_unique<DMacroPage>();
        page->resize(1009, 651);
        page->setMacroFile(macroLibrary.get());
        page->setTickClock([this] { return tick; });
        DMacroPage::Dialogs d;
        d.chooseExportFolder = [this](QWidget*, const QString&) { return exportFolder; };
        d.chooseImportFile = [this](QWidget*, const QString&) { return importFile; };
        page->setDialogs(d);
        // What the device side hands to the keys that play a changed macro.
        changed = std::make_unique<QSignalSpy>(macroLibrary.get(), &macroLibraryView::sigMacroListHaveChanged);
    }

    ~Fixture()
    {
        page.reset();
        WindowsHookInterface::setBackend(nullptr);
    }

    void addMacro(const QByteArray& index, const QByteArray& name, const QList<macroEventInfo>& events = {})
    {
        QVERIFY(store.InsertMacroNode(libraryPath, index, name));
        if (!events.isEmpty())
            QVERIFY(store.InsertItems(libraryPath, events, index));
    }

    // A macro of `pairs` key pairs (A), each press and release 10 ms apart.
    void addMacroWithPairs(const QByteArray& index, int pairs)
    {
        QList<macroEventInfo> events;
        for (int i = 0; i < pairs; ++i) {
            const QByteArray mark = QByteArray::number(1000000000000000LL + i);
            events << makeEvent(mark, "10", "key", "4", "A", "down") << makeEvent(mark, "10", "key", "4", "A", "up");
        }
        addMacro(index, "Macro" + index, events);
    }

    QList<macroEventInfo> library(const QByteArray& index)
    {
        QList<macroEventInfo> events;
        store.SelectAll(libraryPath, index, QByteArray(), events);
        return events;
    }

    QStringList libraryTexts(const QByteArray& index)
    {
        QStringList out;
        for (const macroEventInfo& e : library(index))
            out << describe(e);
        return out;
    }

    QStringList rowTexts() const
    {
        QStringList out;
        for (const DCatchKeyAndMouseItem* r : page->shownEventRows())
            out << describe(r);
        return out;
    }

    // The rows show exactly the library's items, marks included.
    void verifyRowsMatchLibrary(const QByteArray& index)
    {
        const QList<macroEventInfo> stored = library(index);
        const QList<DCatchKeyAndMouseItem*> rows = page->shownEventRows();
        QCOMPARE(rowTexts(), libraryTexts(index));
        QCOMPARE(rows.size(), stored.size());
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i]->getMark(), QString::fromUtf8(recordText(stored[i].mark)));
    }

    template <typename T = QWidget>
    T* child(const char* name) const
    {
        return page->findChild<T*>(QString::fromLatin1(name));
    }

    void click(const char* name) { child<QAbstractButton>(name)->click(); }

    // A press on the free space at the row's left edge, as a user selects it.
    void pressRow(int position)
    {
        QTest::mousePress(page->shownEventRows().at(position), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    }

    // A key caught by the hook object while no recording runs.
    void enterKey(int virtualKey)
    {
        page->onKeyboardRecviveStream(virtualKey, 1);
        page->onKeyboardRecviveStream(virtualKey, 0);
    }

    QString lastToast() const { return page->noticeWidget()->text(); }

    // Starts or stops the recording as a release over the record control does.
    void toggleRecordControl()
    {
        QWidget* record = child("frame_Record");
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(record, &release);
    }

    QTemporaryDir dir;
    QByteArray libraryPath;
    xmlInterface store;
    std::unique_ptr<MacroLibraryStore> macroStore;
    std::unique_ptr<MacroLibrary> macroLibrary;
    FakeInputHookBackend* desktop = nullptr;
    quint32 tick = 1000;
    QString exportFolder;
    QString importFile;
    std::unique_ptr<DMacroPage> page;
    std::unique_ptr<QSignalSpy> changed;
};

} // namespace macrotest
