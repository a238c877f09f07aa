// The device page's form, with the profile panel's form set up on the page
// it keeps for it as the device page does: every object the page reaches by
// name exists with the right class, the initial pages and states, and the
// three list layouts.

#include "CustomButton.h"
#include "ui_DDevicePage.h"
#include "ui_DProfilePanel.h"

#include <QCheckBox>
#include <QLayout>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTextEdit>
#include <QtTest>

// Checks the device page's form as the program builds it: the device page form set up on a bare
// widget, and the profile panel's form set up on the page_ProfileOperate page inside it. QtTest
// runs init before each test function, and before each data row, and runs cleanup after it, so
// every check starts from a freshly built form.
class TestDevicePageForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void objectsHaveTheirClass_data();
    void objectsHaveTheirClass();
    void initialPagesAndStates();
    void listLayoutsEndInASpacer_data();
    void listLayoutsEndInASpacer();
    void entriesLineUpBeforeTheSpacer();
    void toolButtonsAreSizedAndUnfocused();
    void retranslateKeepsTheTree();
    void namedPageKeepsItsName();
    void profileBarLooksClickable();

private:
    // Top-level widget that owns every widget both forms create, so deleting it frees the whole
    // tree.
    QWidget* m_page = nullptr;
    // Holds only pointers into m_page's tree; deleting it does not delete any widget.
    Ui::DDevicePage* m_ui = nullptr;
    Ui::DProfilePanel* m_panelUi = nullptr;
};

void TestDevicePageForm::init()
{
    m_page = new QWidget;
    m_ui = new Ui::DDevicePage;
    m_ui->setupUi(m_page);
    m_panelUi = new Ui::DProfilePanel;
    // Builds the panel on the device page's own page, so the panel's widgets (label_MacroGroup,
    // scrollArea_2, pushButton_Import, the two text edits) become descendants of m_page and are
    // found by name through it.
    m_panelUi->setupUi(m_ui->page_ProfileOperate);
}

void TestDevicePageForm::cleanup()
{
    // The uic structs are deleted before m_page because they own no widgets; m_page then takes
    // every child widget with it.
    delete m_panelUi;
    delete m_ui;
    delete m_page;
}

// Gives one row per object name with the exact class the form must give it, covering both forms.
void TestDevicePageForm::objectsHaveTheirClass_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    // There are 30 names here, the same count toolButtonsAreSizedAndUnfocused expects, so adding a
    // CustomButton to the form means updating both places.
    const char* const customButtons[] = {
        "toolButton_Default", "toolButton_Macro", "toolButton_RemapKey", "toolButton_Mouse", "toolButton_Text",
        "toolButton_Disable", "toolButton_Multimedia", "toolButton_CombinationKey", "toolButton_Shortcuts",
        "toolButton_SwitchProfile", "toolButton_OpenApp", "toolButton_Static", "toolButton_Neon",
        "toolButton_Breath", "toolButton_Wave", "toolButton_Twinkle", "toolButton_Snack", "toolButton_Radar",
        "toolButton_Aurora", "toolButton_Ripple", "toolButton_Reactive", "toolButton_Cross",
        "toolButton_SpeedRespond", "toolButton_MusicalRhythm", "toolButton_CustomLed", "toolButton_SideStatic",
        "toolButton_SideNeon", "toolButton_SideBreath", "toolButton_SideWave", "toolButton_SideCollision"};
    for (const char* name : customButtons)
        QTest::newRow(name) << name << "CustomButton";
    const char* const pushButtons[] = {
        "pushButton_MoreOperate", "pushButton_Test", "pushButton_Custom", "pushButton_Led",
        "pushButton_PerformanceChang", "pushButton_CloseKeyCustom", "pushButton_KeyboardLed", "pushButton_SideLed",
        "pushButton_CloseLedCustom", "pushButton_Import", "pushButton_Add", "pushButton_CloseProfile",
        "pushButton_selectAppPath", "pushButton_OK", "pushButton_Cancel", "pushButton_LightOnOff",
        "pushButton_Performance", "pushButton_CustomList", "pushButton_SoftKeyboard"};
    for (const char* name : pushButtons)
        QTest::newRow(name) << name << "QPushButton";
    const char* const frames[] = {"frame", "frame_Custom", "frame_6", "frame_7", "frame_19", "frame_CustomLight",
                                  "lightOperateFrame", "frame_LedControl", "frame_10", "frame_30"};
    for (const char* name : frames)
        QTest::newRow(name) << name << "QFrame";
    const char* const stacks[] = {"stackedWidget_CustomAll", "stackedWidget_Customize", "stackedWidget",
                                  "stackedWidget_CustomizeLight", "stackedWidget_2", "stackedWidget_KeyboardArea",
                                  "stackedWidget_Tool"};
    for (const char* name : stacks)
        QTest::newRow(name) << name << "QStackedWidget";
    // Listed as QWidget because each of these must be a plain QWidget, including KeyboardFrame and
    // frame_DeviceList, not a QFrame or another subclass.
    const char* const pages[] = {
        "page_CustomKey", "page_CustomLed", "page_ProfileOperate", "page_Default", "page_Macro", "page_RemapKey",
        "page_Mouse", "page_Text", "page_Disable", "page_Multimedia", "page_CombinationKey", "page_Shortcuts",
        "page_SwitchProfile", "page_OpenApp", "page_KeyboardLed", "page_SideLed", "page", "page_profileModify",
        "page_KeyboardShow", "page_TipShow", "page_Performance", "page_CustomList", "page_SoftKeyboard", "page_3",
        "KeyboardFrame", "frame_DeviceList", "scrollAreaWidgetContents", "scrollAreaWidgetContents_2",
        "scrollAreaWidgetContents_3", "widget_4", "widget_profile"};
    for (const char* name : pages)
        QTest::newRow(name) << name << "QWidget";
    for (const char* name : {"label_currentProfileName", "label_DeviceName", "label_MacroGroup", "label_2",
                             "label_Tip", "label", "label_3"})
        QTest::newRow(name) << name << "QLabel";
    for (const char* name : {"scrollArea", "scrollArea_2", "scrollArea_3", "scrollArea_KeyboardLed"})
        QTest::newRow(name) << name << "QScrollArea";
    for (const char* name : {"textEdit_profileName", "textEdit_profileLinkProgram"})
        QTest::newRow(name) << name << "QTextEdit";
    QTest::newRow("checkBox_LightSynchronize") << "checkBox_LightSynchronize" << "QCheckBox";
    for (const char* name : {"horizontalLayout_24", "horizontalLayout_17"})
        QTest::newRow(name) << name << "QHBoxLayout";
    for (const char* name : {"verticalLayout_30", "verticalLayout_39"})
        QTest::newRow(name) << name << "QVBoxLayout";
}

void TestDevicePageForm::objectsHaveTheirClass()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    // The search is recursive over the whole tree. Exactly one match means the name is unique
    // across both forms, since a duplicate in the panel would give 2.
    const QList<QObject*> found = m_page->findChildren<QObject*>(name);
    QCOMPARE(found.size(), 1);
    // className() reports the most-derived class that has Q_OBJECT. A QPushButton subclass would
    // therefore fail a QPushButton row, and a CustomButton without Q_OBJECT would fail its row.
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), className);
}

void TestDevicePageForm::initialPagesAndStates()
{
    // These five checks cover the pages each stack shows before any code changes them, as the
    // form's currentIndex settings set them.
    QCOMPARE(m_ui->stackedWidget_CustomAll->currentWidget(), m_ui->page_CustomLed);
    QCOMPARE(m_ui->stackedWidget_Customize->currentWidget(), m_ui->page_Default);
    QCOMPARE(m_ui->stackedWidget->currentWidget(), m_ui->page_KeyboardLed);
    QCOMPARE(m_ui->stackedWidget_KeyboardArea->currentWidget(), m_ui->page_KeyboardShow);
    QCOMPARE(m_ui->stackedWidget_Tool->currentWidget(), m_ui->page_SoftKeyboard);
    // These pin the page order inside the stacks (page_OpenApp at 10, page_Shortcuts at 8, page_3
    // at 3), so adding or reordering pages breaks these checks.
    QCOMPARE(m_ui->stackedWidget_Customize->indexOf(m_ui->page_OpenApp), 10);
    QCOMPARE(m_ui->stackedWidget_Customize->indexOf(m_ui->page_Shortcuts), 8);
    QCOMPARE(m_ui->stackedWidget_Tool->indexOf(m_ui->page_3), 3);
    QVERIFY(m_ui->pushButton_Performance->isChecked());
    QVERIFY(m_ui->pushButton_KeyboardLed->isChecked());
    QVERIFY(!m_ui->pushButton_Custom->isChecked());
    QVERIFY(!m_ui->checkBox_LightSynchronize->isChecked());
    QVERIFY(m_ui->pushButton_LightOnOff->styleSheet().contains(QLatin1String("ledOn.png")));
    QCOMPARE(m_ui->label_currentProfileName->text(), QStringLiteral("Profile 1"));
    QCOMPARE(m_ui->label_Tip->text(), QStringLiteral("Device not connected"));
    QCOMPARE(m_panelUi->label_MacroGroup->text(), QStringLiteral("Profile Group "));
    QCOMPARE(m_ui->pushButton_Custom->toolTip(), QStringLiteral("Key Custom"));
    QCOMPARE(m_ui->pushButton_Led->toolTip(), QStringLiteral("Light Setting"));
    QVERIFY(m_panelUi->textEdit_profileLinkProgram->placeholderText().startsWith(QStringLiteral("App path：")));
    QCOMPARE(m_ui->frame->maximumWidth(), 45);
    // QWIDGETSIZE_MAX means frame_Custom has no width limit, unlike frame, which stops at 45.
    QCOMPARE(m_ui->frame_Custom->maximumWidth(), QWIDGETSIZE_MAX);
}

void TestDevicePageForm::listLayoutsEndInASpacer_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("devices") << "horizontalLayout_24";
    QTest::newRow("profiles") << "verticalLayout_30";
    QTest::newRow("custom lights") << "verticalLayout_39";
}

void TestDevicePageForm::listLayoutsEndInASpacer()
{
    QFETCH(QString, layout);
    auto* list = m_page->findChild<QLayout*>(layout);
    QVERIFY(list);
    // The form ships each list empty except for its spacer, and entries are added in front of that
    // spacer at run time.
    QCOMPARE(list->count(), 1);
    QVERIFY(list->itemAt(0)->spacerItem());
    // Only the device strip has 6 pixels between entries; the profile and custom light lists have
    // none.
    QCOMPARE(list->spacing(), layout == QLatin1String("horizontalLayout_24") ? 6 : 0);
}

void TestDevicePageForm::entriesLineUpBeforeTheSpacer()
{
    // The page must be shown and events processed before widget positions reflect the layout.
    m_page->resize(1000, 650);
    m_page->show();
    QHBoxLayout* strip = m_ui->horizontalLayout_24;
    QList<QWidget*> entries;
    for (int i = 0; i < 3; ++i) {
        auto* entry = new QWidget(m_ui->scrollAreaWidgetContents);
        entry->setFixedSize(160, 30);
        // Inserting at count() - 1 keeps the spacer last. Starting from count 1, the entries go to
        // indices 0, 1 and 2 in turn, and the spacer ends at index 3.
        strip->insertWidget(strip->count() - 1, entry);
        entries.append(entry);
    }
    QApplication::processEvents();
    QVERIFY(strip->itemAt(strip->count() - 1)->spacerItem());
    // An x of 0 means the scroll contents add no left margin before the first entry.
    QCOMPARE(entries[0]->x(), 0);
    QVERIFY(entries[0]->x() < entries[1]->x());
    QVERIFY(entries[1]->x() < entries[2]->x());
    QCOMPARE(m_ui->scrollArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(m_panelUi->scrollArea_2->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(m_ui->scrollArea_3->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestDevicePageForm::toolButtonsAreSizedAndUnfocused()
{
    // findChildren with a class type matches by qobject_cast, so it finds subclasses too and needs
    // CustomButton to carry Q_OBJECT.
    const QList<CustomButton*> buttons = m_page->findChildren<CustomButton*>();
    QCOMPARE(buttons.size(), 30);
    for (CustomButton* button : buttons) {
        QCOMPARE(button->minimumSize(), QSize(200, 35));
        QCOMPARE(button->maximumHeight(), 35);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->toolTip().isEmpty());
    }
}

void TestDevicePageForm::retranslateKeepsTheTree()
{
    // retranslateUi is expected to reset texts only, so the object count taken here must not
    // change.
    const int before = m_page->findChildren<QObject*>().size();
    // A run-time text that retranslateUi must overwrite with the form's source text.
    m_ui->label_DeviceName->setText(QStringLiteral("something else"));
    m_ui->retranslateUi(m_page);
    m_panelUi->retranslateUi(m_ui->page_ProfileOperate);
    QCOMPARE(m_ui->label_DeviceName->text(), QStringLiteral("Keyboard Name"));
    QCOMPARE(m_page->findChildren<QObject*>().size(), before);
    // The import button shows no text, and retranslating must not give it any.
    QVERIFY(m_panelUi->pushButton_Import->text().isEmpty());
}

void TestDevicePageForm::namedPageKeepsItsName()
{
    // uic's setupUi sets the object name only when the widget has none, so a bare widget takes the
    // form's name.
    QCOMPARE(m_page->objectName(), QStringLiteral("DDevicePage"));
    // The profile panel's form, set up on the page kept for it, keeps that name.
    QCOMPARE(m_ui->page_ProfileOperate->objectName(), QStringLiteral("page_ProfileOperate"));
    // A widget that already has a name keeps it when the form is set up on it.
    QWidget named;
    named.setObjectName(QStringLiteral("mine"));
    Ui::DDevicePage form;
    form.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("mine"));
}

// The profile bar is the only way to the profiles: it has to look like
// something to click (hand cursor, a change under the pointer, an arrow).
void TestDevicePageForm::profileBarLooksClickable()
{
    // The bar is shown at a real size so that grab() renders it with its style sheet.
    m_page->resize(1280, 760);
    m_page->show();
    QLabel* bar = m_ui->label_currentProfileName;
    // A one-letter name stays in the centre, clear of the 20 rightmost columns searched below.
    bar->setText(QStringLiteral("P"));
    QCOMPARE(bar->cursor().shape(), Qt::PointingHandCursor);
    const QImage normal = bar->grab().toImage();
    // An arrow drawn at the right end, away from the centred name.
    const QRgb ground = normal.pixel(2, normal.height() / 2);
    bool arrow = false;
    for (int x = normal.width() - 20; x < normal.width() && !arrow; ++x)
        for (int y = 0; y < normal.height() && !arrow; ++y)
            arrow = normal.pixel(x, y) != ground;
    QVERIFY2(arrow, "an arrow at the right end");
    // WA_UnderMouse together with an Enter event makes the style treat the bar as hovered without
    // a real pointer. The attribute is cleared afterwards so later grabs are not affected.
    bar->setAttribute(Qt::WA_UnderMouse, true);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(bar, &enter);
    const QImage hovered = bar->grab().toImage();
    bar->setAttribute(Qt::WA_UnderMouse, false);
    // A hover style that changes nothing visible leaves both images equal and fails here.
    QVERIFY2(hovered != normal, "the bar changes under the pointer");
}

// QTEST_MAIN builds the application object and runs every private slot in turn; the .moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDevicePageForm)
#include "test_devicepage_form.moc"
