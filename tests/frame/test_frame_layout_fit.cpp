// Every page and dialog, in each of the eight languages, at the window's
// default size: no label, button, radio button, check box or list entry (the
// macro page's event rows with delays of every length among them) shows its
// text cut or elided, no two sibling widgets are drawn over each other, no
// group title, radio circle, check box or painted title and tick touches its
// box's border, every push button and combo box keeps room around its text
// (right-to-left too), the tabs of a strip keep apart and their labels clear
// of what is drawn beside them, nothing is wider than the panel it sits in
// (the keyboard's picture whole beside an open side panel), and choosing the
// first key leaves the keyboard's picture where it was. The window runs against a
// simulated keyboard, so the device page shows its panels as a user sees them.

#include "CbNotice.h"
#include "CustomButton.h"
#include "DCustomLightListItem.h"
#include "DDataManager.h"
#include "DDevicePage.h"
#include "pageController.h"
#include "DFirwareInfoShow.h"
#include "DMacroPage.h"
#include "DMainWidget.h"
#include "programWindow.h"
#include "DSettingsDia.h"
#include "QtLinguist.h"
#include "deviceChangeManual.h"
#include "frameTestSupport.h"
#include "hidsim.h"
#include "keyboardButCustom.h"
#include "keyFunctionKinds.h"
#include "keyboardPage.h"
#include "layoutFit.h"
#include "macroRecorder.h"
#include "testSupport.h"
#include "xmlInterface.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(QList<hidStructInfo>)

namespace {

using quorixtest::child;

// Delays of each number of digits, the longest one a macro holds among them.
const QList<int> kDelays{0, 10, 200, 1000, 60000, 58888};

// The faults of one look at a window, each once, whichever state showed it.
class Findings
{
public:
    void look(QWidget* root, const QString& state)
    {
        // Nested layouts settle over a few passes (a scroll area resizes its
        // contents only after their layout has asked for it).
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        for (const QString& f : layoutfit::cutTexts(root) + layoutfit::overlappingSiblings(root)
                                    + layoutfit::clippedButtonLabels(root) + layoutfit::crampedComboTexts(root)
                                    + layoutfit::touchingTabs(root) + layoutfit::crampedTabs(root)
                                    + layoutfit::wrappedHeadings(root) + layoutfit::widerThanTheirPanel(root)
                                    + layoutfit::crampedPlaceholders(root))
            note(state, f);
    }
    void note(const QString& state, const QString& f)
    {
        if (!m_seen.contains(f)) {
            m_seen.insert(f);
            m_lines << state + QStringLiteral(": ") + f;
            qWarning("%s: %s", qPrintable(state), qPrintable(f));
        }
    }
    // Titles, indicators and what a widget paints itself (a slider's title
    // and ticks) in a bordered box stay clear of its border.
    void lookAtBorders(QWidget* root, const QString& state)
    {
        for (const QString& f : layoutfit::indicatorsOnBorders(root) + layoutfit::titlesOnBorders(root)
                                    + layoutfit::paintingsOnBorders(root))
            note(state, f);
    }
    bool empty() const { return m_lines.isEmpty(); }

private:
    QSet<QString> m_seen;
    QStringList m_lines;
};

// Several pages have a "frame_2"; the form's own one is found by its path.
QWidget* frameOf(QWidget* page, const char* panel, const char* frame)
{
    return child<QWidget>(child<QWidget>(page, panel), frame);
}

QList<CustomButton*> buttonsIn(QWidget* frame)
{
    QList<CustomButton*> buttons;
    for (CustomButton* b : frame->findChildren<CustomButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (b->isVisibleTo(frame))
            buttons << b;
    }
    return buttons;
}

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

keyboardButCustom* keyOf(DDevicePage* page, int usage)
{
    for (keyboardButCustom* key : page->findChildren<keyboardButCustom*>()) {
        if (key->keyDec() == usage)
            return key;
    }
    return nullptr;
}

// The colour editor of the lighting panel.
QWidget* colourEditorOf(QWidget* page)
{
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (w->inherits("ColorWheelTool"))
            return w;
    }
    return nullptr;
}

// The part of w that its ancestors up to root leave on screen.
QRect visibleIn(QWidget* root, QWidget* w)
{
    QRect seen(w->mapTo(root, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        seen &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
    return seen & root->rect();
}

} // namespace

class TestFrameLayoutFit : public QObject
{
    Q_OBJECT
    QtLinguist m_linguist;

    void lookAtDevicePage(DMainWidget& w, Findings& found)
    {
        DDevicePage* page = w.devicePage();
        w.onCurIndexChanged(DMainWidget::PageDevice);
        QVERIFY(quorixtest::waitUntil([&] { return keyOf(page, 4) != nullptr && !quorixtest::controllerOf(*page).keyboardLoader().isLoading(); }));

        // The key-function panel with a key chosen, every function's page.
        // Choosing the first key opens the panel in the room kept for it:
        // the keyboard's picture stays where the user aimed.
        click(child<QPushButton>(page, "pushButton_Custom"));
        found.look(&w, QStringLiteral("nothing chosen"));
        chooseFirstKey(page, found);
        const QList<CustomButton*> functions = buttonsIn(frameOf(page, "page_CustomKey", "frame_2"));
        QCOMPARE(functions.size(), kKeyFunctionKindCount);
        for (CustomButton* function : functions) {
            click(function);
            const QString state = QStringLiteral("key function \"%1\"").arg(function->caption());
            found.look(&w, state);
            // The title and choices of a page sit in a bordered box.
            found.lookAtBorders(child<QWidget>(page, "stackedWidget_Customize"), state);
        }
        for (const char* tab : {"pushButton_Performance", "pushButton_CustomList", "pushButton_SoftKeyboard"}) {
            click(child<QPushButton>(page, tab));
            found.look(&w, QStringLiteral("tool strip %1").arg(QLatin1String(tab)));
        }

        // The lighting panel, every mode of both zones.
        click(child<QPushButton>(page, "pushButton_Led"));
        for (auto zone : {std::make_pair("pushButton_KeyboardLed", "frame_18"),
                          std::make_pair("pushButton_SideLed", "frame_20")}) {
            click(child<QPushButton>(page, zone.first));
            for (CustomButton* mode : buttonsIn(frameOf(page, "page_CustomLed", zone.second))) {
                click(mode);
                const QString state = QStringLiteral("lighting mode \"%1\"").arg(mode->caption());
                found.look(&w, state);
                found.lookAtBorders(colourEditorOf(page), state);
            }
        }
        lookAtCustomLightList(page, found);

        // The profile panel, opened from the profile's name.
        QTest::mousePress(child<QLabel>(page, "label_currentProfileName"), Qt::LeftButton);
        found.look(&w, QStringLiteral("profile panel"));
    }

    // Choosing the first key opens the key-function panel in the room kept
    // for it: the keyboard's picture stays where the user aimed.
    static void chooseFirstKey(DDevicePage* page, Findings& found)
    {
        QWidget* window = page->window();
        const int before = page->keyboardView()->mapTo(window, QPoint(0, 0)).x();
        click(keyOf(page, 4));
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        const int after = page->keyboardView()->mapTo(window, QPoint(0, 0)).x();
        if (after != before)
            found.note(QStringLiteral("first key chosen"),
                       QStringLiteral("the keyboard's picture moved from x %1 to %2").arg(before).arg(after));
    }

    // The window shown on the device page, its keyboard's keys laid out.
    // The program shows it as it was built, in the language set before.
    static void showDevicePage(DMainWidget& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DDevicePage* page = w.devicePage();
        w.onCurIndexChanged(DMainWidget::PageDevice);
        QVERIFY(quorixtest::waitUntil([&] { return keyOf(page, 4) != nullptr && !quorixtest::controllerOf(*page).keyboardLoader().isLoading(); }));
    }

    // A macro whose rows show the delays of every length, up to the longest
    // a macro holds.
    static void writeMacroWithDelays()
    {
        const QByteArray path =
            QFile::encodeName(DDataManager::instance()->userConfigDir() + QStringLiteral("/quorixMacro.xml"));
        xmlInterface store;
        QVERIFY(store.CreateXmlFile(path));
        QVERIFY(store.InsertMacroNode(path, "1", "Macro1"));
        QList<macroEventInfo> events;
        for (int delay : kDelays) {
            const QString explain = events.size() % 2 ? QStringLiteral("up") : QStringLiteral("down");
            events << macroRecording::makeEvent(QStringLiteral("100000000000000%1").arg(events.size() / 2),
                                                QString::number(delay), QStringLiteral("key"), QStringLiteral("4"),
                                                QStringLiteral("A"), explain);
        }
        QVERIFY(store.InsertItems(path, events, "1"));
    }

    static void addKeyboard()
    {
        hidsim::KeyboardConfig keyboard;
        keyboard.firmwareText = "x,y,Board26,z";
        keyboard.path = "sim-layout";
        hidsim::addKeyboard(keyboard);
    }

    // The mode buttons stay whole beside the column's scroll bar, and the
    // column does not widen the panel past them and the bar.
    void lookAtModeColumn(DDevicePage* page, Findings& found, const QString& state)
    {
        QWidget* modes = frameOf(page, "page_CustomLed", "frame_18");
        auto* column = child<QScrollArea>(page, "scrollArea_KeyboardLed");
        const int shown = visibleIn(page->window(), modes).width();
        const int bar = column->verticalScrollBar()->sizeHint().width();
        if (shown < modes->width() || column->width() > modes->width() + bar)
            found.note(state, QStringLiteral("the mode buttons show %1 of %2 px in a column %3 px wide")
                                  .arg(shown)
                                  .arg(modes->width())
                                  .arg(column->width()));
    }

    // The custom-light list has to show a few whole entries, or choosing
    // the light to edit turns into scrolling through a slit.
    void lookAtCustomLightList(DDevicePage* page, Findings& found)
    {
        const QString state = QStringLiteral("custom lights");
        click(child<QPushButton>(page, "pushButton_KeyboardLed"));
        click(child<CustomButton>(page, "toolButton_CustomLed"));
        found.look(page->window(), state);
        const QList<DCustomLightListItem*> entries = page->findChildren<DCustomLightListItem*>();
        QVERIFY(entries.size() >= 3);
        auto* list = child<QScrollArea>(page, "scrollArea_3");
        const int shown = visibleIn(page->window(), list->viewport()).height();
        const int needed = 3 * entries.first()->height();
        if (shown < needed)
            found.note(state, QStringLiteral("the list shows %1 px, three entries need %2 px").arg(shown).arg(needed));
        lookAtModeColumn(page, found, state);
    }

    // A new macro has no events: its toast must leave the empty list's
    // notice readable.
    void lookAtMacroToast(DMainWidget& w, Findings& found)
    {
        DMacroPage* page = w.macroPage();
        click(child<QPushButton>(page, "pushButton_Add"));
        auto* notice = page->findChild<CbNotice*>();
        QVERIFY(notice && notice->isVisible());
        found.look(&w, QStringLiteral("macro toast"));
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const QRect text(label->mapTo(page, QPoint(0, 0)), label->size());
            if (text.intersects(notice->geometry()))
                found.note(QStringLiteral("macro toast"),
                           QStringLiteral("toast \"%1\" covers \"%2\"").arg(notice->text(), label->text()));
        }
        notice->hide();
    }

    void lookAtDialogs(DMainWidget& w, Findings& found)
    {
        DSettingsDia settings(&w);
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        for (QStackedWidget* stack : settings.findChildren<QStackedWidget*>()) {
            for (int i = 0; i < stack->count(); ++i) {
                stack->setCurrentIndex(i);
                found.look(&settings, QStringLiteral("settings page %1").arg(stack->widget(i)->objectName()));
            }
        }

        DFirwareInfoShow firmware(&w);
        firmware.loadFirmwareInfo({{QStringLiteral("1-x,y,Board26,z"), QStringLiteral("Nov  3 2020,07:52:49")},
                                   {QStringLiteral("2-x,y,Board25,z"), QStringLiteral("Nov  3 2020,07:52:49")}});
        firmware.show();
        QVERIFY(QTest::qWaitForWindowExposed(&firmware));
        found.look(&firmware, QStringLiteral("firmware information"));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QList<hidStructInfo>>();
        qApp->setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        hidsim::reset();
        // Each language starts from the same macro list, whatever ran before.
        QFile::remove(DDataManager::instance()->userConfigDir() + QStringLiteral("/quorixMacro.xml"));
        writeUserSettings({{"AutoStart/isAutoStart", false}, {"CloseToTray/isCloseToTray", false}});
    }

    void everyPageFits_data()
    {
        QTest::addColumn<int>("language");
        const QMetaEnum languages = QMetaEnum::fromType<QtLinguist::Language>();
        for (int i = 0; i < languages.keyCount(); ++i)
            QTest::newRow(languages.key(i)) << languages.value(i);
    }
    void everyPageFits()
    {
        QFETCH(int, language);
        addKeyboard();

        QVERIFY(m_linguist.setLanguage(language));
        writeMacroWithDelays();
        // Opened as the program opens it, in the language set before.
        quorixtest::ProgramWindow program(new ManualDeviceChangeSource);
        DMainWidget& w = *program;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // Texts may only fit by the layout, not by a window grown past the
        // size it opens with.
        const QSize defaultSize = w.size();
        Findings found;
        w.onCurIndexChanged(DMainWidget::PageHome);
        found.look(&w, QStringLiteral("home page"));
        lookAtDevicePage(w, found);
        w.onCurIndexChanged(DMainWidget::PageMacro);
        found.look(&w, QStringLiteral("macro page"));
        found.lookAtBorders(w.macroPage(), QStringLiteral("macro page"));
        QCOMPARE(w.macroPage()->shownEventRows().size(), kDelays.size());
        lookAtMacroToast(w, found);
        lookAtDialogs(w, found);

        QCOMPARE(w.size(), defaultSize);
        QVERIFY2(found.empty(), "texts cut or widgets overlapping, listed above");
    }

    // The window stays open while the language changes: the lighting
    // panel's mode column follows the new, longer captions.
    void modeColumnFollowsALanguageChange()
    {
        addKeyboard();
        QVERIFY(m_linguist.setLanguage(QtLinguist::English));
        quorixtest::ProgramWindow program(new ManualDeviceChangeSource);
        DMainWidget& w = *program;
        showDevicePage(w);
        if (QTest::currentTestFailed())
            return;
        DDevicePage* page = w.devicePage();
        click(child<QPushButton>(page, "pushButton_Led"));

        Findings found;
        for (int language : {int(QtLinguist::Spanish), int(QtLinguist::Russian)}) {
            QVERIFY(m_linguist.setLanguage(language));
            w.omUpdataAllUI();
            const QString state = QStringLiteral("lighting panel after a change to %1")
                                      .arg(QLatin1String(QMetaEnum::fromType<QtLinguist::Language>().valueToKey(language)));
            found.look(&w, state);
            lookAtModeColumn(page, found, state);
        }
        QVERIFY2(found.empty(), "texts cut or widgets overlapping, listed above");
    }

    // The language changes while the key-function panel is closed: the room
    // kept for it follows the new captions before the first key opens it.
    void pictureStaysAfterALanguageChange()
    {
        addKeyboard();
        QVERIFY(m_linguist.setLanguage(QtLinguist::English));
        quorixtest::ProgramWindow program(new ManualDeviceChangeSource);
        DMainWidget& w = *program;
        showDevicePage(w);
        if (QTest::currentTestFailed())
            return;
        DDevicePage* page = w.devicePage();

        QVERIFY(m_linguist.setLanguage(QtLinguist::Russian));
        w.omUpdataAllUI();
        Findings found;
        found.look(&w, QStringLiteral("nothing chosen after a change to Russian"));
        chooseFirstKey(page, found);
        QVERIFY2(found.empty(), "texts cut or widgets overlapping, listed above");
    }

    // A window opened in the language, on the device page, and what the
    // user does first in it.
    void lookAtAWindowOpenedIn(int language, const std::function<void(DMainWidget&, Findings&)>& firstStep)
    {
        addKeyboard();
        QVERIFY(m_linguist.setLanguage(language));
        quorixtest::ProgramWindow program(new ManualDeviceChangeSource);
        DMainWidget& w = *program;
        showDevicePage(w);
        if (QTest::currentTestFailed())
            return;
        Findings found;
        firstStep(w, found);
        QVERIFY2(found.empty(), "texts cut or widgets overlapping, listed above");
    }

    // The first key chosen at once: the room kept for the key-function
    // panel, never shown yet, is the one its captions need.
    void pictureStaysInAWindowOpenedInTheLanguage_data() { everyPageFits_data(); }
    void pictureStaysInAWindowOpenedInTheLanguage()
    {
        QFETCH(int, language);
        lookAtAWindowOpenedIn(language, [](DMainWidget& w, Findings& found) { chooseFirstKey(w.devicePage(), found); });
    }

    // Straight onto the lighting page: the keyboard's picture keeps its
    // whole width beside the lighting panel, whose tabs keep room around
    // their labels.
    void lightingPageInAWindowOpenedInTheLanguage_data() { everyPageFits_data(); }
    void lightingPageInAWindowOpenedInTheLanguage()
    {
        QFETCH(int, language);
        lookAtAWindowOpenedIn(language, [](DMainWidget& w, Findings& found) {
            click(child<QPushButton>(w.devicePage(), "pushButton_Led"));
            found.look(&w, QStringLiteral("lighting page"));
        });
    }

    void cleanupTestCase() { m_linguist.setLanguage(QtLinguist::English); }
};

QTEST_MAIN(TestFrameLayoutFit)
#include "test_frame_layout_fit.moc"
