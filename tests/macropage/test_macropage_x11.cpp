// The macro page on a real X server (run under Xvfb): keys and a mouse button
// injected with xdotool go through the real X11 hooks into a recorded macro
// in the library file; the two Enter keys stay two keys, a click on another
// macro ends the recording without leaving its press in the macro, the
// record control stays where it is when the recording starts, and the click
// that ends a recording (on Stop, another macro or another page's tab) is
// never recorded, also when the hooks see the whole click before the window
// does.

#include "macroPageFixture.h"

#include "inputHook.h"
#include "testSupport.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

using namespace macrotest;

class MacroX11Test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordsKeysAndMouseButton();
    void enterKeysRecordAsTheirOwnUsages();
    void clickOnAnotherMacroIsNotRecorded();
    void recordControlStaysAndItsClickEndsTheRecording();
    void endingClickSeenFirstByTheHooksIsNotRecorded_data();
    void endingClickSeenFirstByTheHooksIsNotRecorded();

private:
    void xdotool(const QStringList& arguments);
    // A fixture on the real desktop and clock, showing macro 1 (and 2).
    void startOnRealDesktop(Fixture& f);
    static QStringList kinds(Fixture& f, const QByteArray& index);
    // The record control's place on the desktop once the layouts have
    // followed every change made so far.
    static QRect recordControlOnDesktop(Fixture& f);
};

void MacroX11Test::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "this test runs under an X server (xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed to inject input");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void MacroX11Test::xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    QVERIFY(process.waitForFinished(10000));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());
}

void MacroX11Test::startOnRealDesktop(Fixture& f)
{
    WindowsHookInterface::setBackend(createInputHookBackend());
    f.page->setTickClock(macroRecording::monotonicTicks);
    f.addMacro("1", "Macro1");
    f.addMacro("2", "Macro2");
    f.page->move(0, 0);
    f.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
    f.page->reloadMacroList();
}

QStringList MacroX11Test::kinds(Fixture& f, const QByteArray& index)
{
    QStringList out;
    for (const macroEventInfo& e : f.library(index)) {
        out << QStringLiteral("%1 %2 %3 %4").arg(QString::fromUtf8(recordText(e.type)),
                                                 QString::fromUtf8(recordText(e.keyCode)),
                                                 QString::fromUtf8(recordText(e.codeName)),
                                                 QString::fromUtf8(recordText(e.operateExplain)));
    }
    return out;
}

void MacroX11Test::recordsKeysAndMouseButton()
{
    Fixture f;
    startOnRealDesktop(f);

    f.toggleRecordControl();
    QVERIFY(f.page->isRecording());
    // Away from the record control, whose clicks are never recorded.
    xdotool({"mousemove", "1100", "600"});
    xdotool({"keydown", "a"});
    xdotool({"keydown", "b"});
    xdotool({"keyup", "a"});
    xdotool({"keyup", "b"});
    xdotool({"click", "3"});
    QTRY_COMPARE_WITH_TIMEOUT(f.page->shownEventRows().size(), 6, 10000);
    f.toggleRecordControl();

    QCOMPARE(kinds(f, "1"), (QStringList{"key 4 A down", "key 5 B down", "key 4 A up", "key 5 B up",
                                         "mouse 516 Right Click Down down", "mouse 517 Right Click Up up"}));
    QCOMPARE(markPattern(f.library("1"), [](const macroEventInfo& e) { return QString::fromUtf8(recordText(e.mark)); }),
             QStringLiteral("ababcc"));
    f.verifyRowsMatchLibrary("1");
}

void MacroX11Test::enterKeysRecordAsTheirOwnUsages()
{
    Fixture f;
    startOnRealDesktop(f);
    f.toggleRecordControl();
    QVERIFY(f.page->isRecording());
    xdotool({"key", "Return"});
    xdotool({"key", "KP_Enter"});
    QTRY_COMPARE_WITH_TIMEOUT(f.page->shownEventRows().size(), 4, 10000);
    f.toggleRecordControl();
    QCOMPARE(kinds(f, "1"), (QStringList{"key 40 Enter down", "key 40 Enter up", "key 88 Num Enter down",
                                         "key 88 Num Enter up"}));
}

void MacroX11Test::clickOnAnotherMacroIsNotRecorded()
{
    Fixture f;
    startOnRealDesktop(f);
    f.toggleRecordControl();
    QVERIFY(f.page->isRecording());
    xdotool({"key", "a"});
    QTRY_COMPARE_WITH_TIMEOUT(f.page->shownEventRows().size(), 2, 10000);

    const QPoint entry = f.page->macroEntries().at(1)->mapToGlobal(QPoint(4, 4));
    xdotool({"mousemove", QString::number(entry.x()), QString::number(entry.y())});
    xdotool({"mousedown", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(!f.page->isRecording(), 10000);
    xdotool({"mouseup", "1"});
    QTRY_COMPARE_WITH_TIMEOUT(f.page->currentIndex(), QStringLiteral("2"), 10000);

    QCOMPARE(kinds(f, "1"), (QStringList{"key 4 A down", "key 4 A up"}));
    QCOMPARE(kinds(f, "2"), QStringList{});
}

QRect MacroX11Test::recordControlOnDesktop(Fixture& f)
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* record = f.child("frame_Record");
    return QRect(record->mapToGlobal(QPoint(0, 0)), record->size());
}

void MacroX11Test::recordControlStaysAndItsClickEndsTheRecording()
{
    Fixture f;
    startOnRealDesktop(f);
    const QRect before = recordControlOnDesktop(f);
    const QString x = QString::number(before.center().x());
    const QString y = QString::number(before.center().y());
    xdotool({"mousemove", x, y});
    xdotool({"click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(f.page->isRecording(), 10000);
    QCOMPARE(recordControlOnDesktop(f), before);

    // Stop is where Record was: the same click ends the recording.
    xdotool({"click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(!f.page->isRecording(), 10000);
    QCOMPARE(kinds(f, "1"), QStringList{});
    QCOMPARE(recordControlOnDesktop(f), before);
}

void MacroX11Test::endingClickSeenFirstByTheHooksIsNotRecorded_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("Stop") << QStringLiteral("stop");
    QTest::newRow("another macro") << QStringLiteral("macro");
    QTest::newRow("another page's tab") << QStringLiteral("tab");
}

void MacroX11Test::endingClickSeenFirstByTheHooksIsNotRecorded()
{
    QFETCH(QString, target);
    Fixture f;
    startOnRealDesktop(f);
    // A tab of the window's page strip, beside the page, which ends a
    // recording on its click as the main window's page buttons do.
    QPushButton tab(QStringLiteral("Device"));
    QObject::connect(&tab, &QPushButton::clicked, [&f] {
        if (f.page->isRecording())
            f.page->toggleRecording();
    });
    tab.setGeometry(1100, 100, 120, 40);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));

    QPoint aim;
    if (target == QLatin1String("stop"))
        aim = recordControlOnDesktop(f).center();
    else if (target == QLatin1String("macro"))
        aim = f.page->macroEntries().at(1)->mapToGlobal(QPoint(4, 4));
    else
        aim = tab.mapToGlobal(tab.rect().center());
    f.toggleRecordControl();
    QVERIFY(f.page->isRecording());
    xdotool({"mousemove", "1100", "600"});
    xdotool({"key", "a"});
    QTRY_COMPARE_WITH_TIMEOUT(f.page->shownEventRows().size(), 2, 10000);

    // The pointer arrives on the target and clicks at once while the page is
    // busy; then only the hooks' reports are handed on, so the hooks report
    // the whole click before the window has seen the pointer arrive.
    xdotool({"mousemove", QString::number(aim.x()), QString::number(aim.y()), "click", "1"});
    QVERIFY(quorixtest::waitWithoutEvents([&f] {
        QCoreApplication::sendPostedEvents();
        return f.page->shownEventRows().size() == 4;
    }));
    QVERIFY(f.page->isRecording());
    QTRY_VERIFY_WITH_TIMEOUT(!f.page->isRecording(), 10000);
    QCOMPARE(kinds(f, "1"), (QStringList{"key 4 A down", "key 4 A up"}));
    QCOMPARE(kinds(f, "2"), QStringList{});
    if (target != QLatin1String("macro"))
        f.verifyRowsMatchLibrary("1");
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    MacroX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_macropage_x11.moc"
