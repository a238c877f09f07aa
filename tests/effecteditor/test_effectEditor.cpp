// The effect editor against a real profile file, kept through the profile
// store as the device page keeps it: the change rule's gates, a load and a
// save, the mode table, OK and Cancel; and its colour wheel, swatch row and
// labelled slider on their own.
#include "BasicColorArea.h"
#include "ColorWheelTool.h"
#include "SVColorArea.h"
#include "SliderToolArea.h"
#include "ArrowWidget.h"
#include "testSupport.h"
#include "ui_ColorWheelTool.h"
#include "defaultLight.h"
#include "profileSession.h"
#include "profileStore.h"
#include "xmlInterface.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A temporary profile file with profiles 1 and 2, a session pointing at it, a store over the xml
// interface, and one editor wired to the store as the device page wires it.
class EffectEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = QFile::encodeName(dir.filePath(QStringLiteral("profile.xml")));
        ASSERT_TRUE(xml.CreateXmlFile(path));
        ASSERT_TRUE(xml.InsertProFileNode(path, "1", "Profile1", "", ""));
        ASSERT_TRUE(xml.InsertProFileNode(path, "2", "Profile2", "", ""));
        // Limits of 5 for speed and brightness: a stored brightness of 9 comes back as 5 under
        // them, as the load test checks.
        editor.setSpeedAndBrightnessMaxNum(5, 5);
        editor.setSideLightSpeedAndBrightnessMaxNum(5, 5);
        // The store reads the file through the session's path and the xml interface, so both are
        // set before its first read, the custom colours just below.
        session.setProfileXmlPath(path);
        profiles.setXml(&xml);
        keepIn(editor);
        editor.setCurrentProfile(profiles.customColors());
        // The spy is made last, so changes made by the set-up itself are not counted.
        changes = std::make_unique<QSignalSpy>(&editor, &ColorWheelTool::sigLightConfigHaveChanged);
    }
    // What the editor gives out is written through the profile store, and
    // what the file did not take is handed back, as on the device page.
    void keepIn(ColorWheelTool& e)
    {
        // Every record the editor gives out is logged, then kept; when the store refuses it, the
        // stored light is handed back so the controls show what the file holds.
        QObject::connect(&e, &ColorWheelTool::lightEdited, &e, [this, &e](const colorInfoData& record) {
            edits.push_back(record);
            if (!profiles.keepEditedLight(record))
                e.lightNotTaken(profiles.currentLight(record.ledKeyboardOrSide, record.ledType));
        });
        // OK: the save's result goes into lastSaved, and the light the store holds is handed back
        // whether or not the save went through.
        QObject::connect(&e, &ColorWheelTool::lightConfirmed, &e, [this, &e](const colorInfoData& record) {
            lastSaved = profiles.saveEditedLight(record);
            e.lightKept(profiles.currentLight(record.ledKeyboardOrSide, record.ledType));
        });
        // A refused add or delete hands the store's whole list back, so the swatch row matches the
        // file again.
        QObject::connect(&e, &ColorWheelTool::customColorAdded, &e, [this, &e](const customColorInfo& color) {
            if (!profiles.addCustomColor(color))
                e.customColorsNotTaken(profiles.customColors());
        });
        QObject::connect(&e, &ColorWheelTool::customColorDeleted, &e, [this, &e](int index) {
            if (!profiles.deleteCustomColor(index))
                e.customColorsNotTaken(profiles.customColors());
        });
    }
    // Points the editor at a zone and a type, with whatever the store holds for them, which may be
    // nothing.
    void target(ColorWheelTool& e, int zone, int ledType) { e.setLedTarget(zone, ledType, profiles.currentLight(zone, ledType)); }
    void target(int zone, int ledType) { target(editor, zone, ledType); }
    // Mirrors the page: the store adds the mode's item for the editor's selected zone first. On a
    // refusal the editor is handed the light of the type it still shows and false comes back;
    // otherwise it switches type, carrying the new item.
    bool chooseMode(int ledType)
    {
        const int zone = editor.ledSelMode();
        if (!profiles.addLightMode(zone, ledType)) {
            editor.modeNotTaken(profiles.currentLight(zone, editor.ledType()));
            return false;
        }
        editor.setLedType(ledType, profiles.currentLight(zone, ledType));
        return true;
    }
    colorInfoData stored(int zone, int ledType, int profile = 1)
    {
        colorInfoData item;
        // SelectLightItem's result is not checked, so ledType stays -1 when the file holds no such
        // item.
        item.ledType = -1;
        xml.SelectLightItem(path, QByteArray::number(profile), zone, ledType, &item);
        return item;
    }
    Ui::ColorWheelTool* ui() { return editor.form(); }

    QTemporaryDir dir;
    QByteArray path;
    xmlInterface xml;
    ProfileSession session;
    // Declared after the session it is built on. The editor comes after both, so it is destroyed
    // first, before the store its connections call.
    ProfileStore profiles{session};
    ColorWheelTool editor;
    std::unique_ptr<QSignalSpy> changes;
    std::vector<colorInfoData> edits;   // every record the editor gave out to be kept
    bool lastSaved = false;
};

// Collects only QtWarningMsg texts; each test installs the handler around the code it watches and
// puts the previous one back.
std::vector<QString> g_warnings;

void collectWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings.push_back(text);
}

// A second layout on a widget that makes its own is refused by Qt with a
// warning and then belongs to nobody (a leak per editor).
TEST(EffectEditorForm, BuildsWithoutAWarning)
{
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    { ColorWheelTool editor; }
    qInstallMessageHandler(previous);
    for (const QString& text : g_warnings)
        ADD_FAILURE() << text.toStdString();
}

// Qt refuses a colour it cannot parse with a warning and draws nothing for
// it; the editor is shown and its buttons hovered so every rule is parsed.
TEST_F(EffectEditor, ShowsWithoutAStyleSheetWarning)
{
    target(0, 2);
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    editor.show();
    QCoreApplication::processEvents();
    // Each button is moved onto, sent an Enter and painted with grab(), so its hover rules are
    // drawn as well.
    for (QPushButton* button : {ui()->pushButton_OK, ui()->pushButton_Cancel}) {
        QTest::mouseMove(button);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(button, &enter);
        button->grab();
    }
    qInstallMessageHandler(previous);
    // Only style sheet warnings fail this test; other warnings are let through.
    for (const QString& text : g_warnings)
        if (text.contains(QLatin1String("QCss")) || text.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
            ADD_FAILURE() << text.toStdString();
}

// A click aimed at OK must land on OK whatever the mode: the controls a mode
// hides keep their room.
TEST_F(EffectEditor, OkAndCancelStayInPlaceAcrossModes)
{
    // A fixed size, so any move of the buttons comes from the mode's controls and not from a
    // resize.
    editor.resize(200, 854);
    editor.show();
    // A widget's rectangle in the editor's own coordinates: its top-left mapped up to the editor,
    // with its size.
    const auto place = [&](QWidget* w) { return QRect(w->mapTo(&editor, QPoint(0, 0)), w->size()); };
    const int keyboardModes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20};
    target(0, 0);
    QCoreApplication::processEvents();
    const QRect ok = place(ui()->pushButton_OK);
    const QRect cancel = place(ui()->pushButton_Cancel);
    const auto check = [&](int zone, int mode) {
        SCOPED_TRACE(QStringLiteral("zone %1 mode %2").arg(zone).arg(mode).toStdString());
        ASSERT_TRUE(chooseMode(mode));
        QCoreApplication::processEvents();
        EXPECT_EQ(place(ui()->pushButton_OK), ok);
        EXPECT_EQ(place(ui()->pushButton_Cancel), cancel);
    };
    for (int mode : keyboardModes)
        check(0, mode);
    // After the keyboard's modes, the side zone is selected and targeted; only its modes 0 to 4
    // are tried.
    editor.setLedKeyboardOrSide(true);
    target(1, 0);
    for (int mode : {0, 1, 2, 3, 4})
        check(1, mode);
}

TEST_F(EffectEditor, ChangeRuleGates)
{
    struct Case {
        const char* name;
        int zone;
        bool sideSelected;
        bool wheelPressed;
        bool target;
        bool reported;
    };
    const Case cases[] = {
        {"keyboard, reporting on", 0, false, false, true, true},
        {"before any target", 0, false, false, false, false},
        {"side zone not selected", 1, false, false, true, false},
        {"side zone selected", 1, true, false, true, true},
        {"wheel held", 0, false, true, true, false},
    };
    // Each case gets a fresh editor on the fixture's file. When the change is not reported, the
    // file keeps the default record's brightness of 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorWheelTool fresh;
        fresh.setSpeedAndBrightnessMaxNum(5, 5);
        fresh.setSideLightSpeedAndBrightnessMaxNum(5, 5);
        keepIn(fresh);
        fresh.setCurrentProfile(profiles.customColors());
        ASSERT_TRUE(xml.InsertLightItem(path, "1", defaultLightRecord(c.zone, 1)));
        fresh.setLedKeyboardOrSide(c.sideSelected);
        if (c.target)
            target(fresh, c.zone, 1);
        if (c.wheelPressed)
            fresh.onSVColorAreaMouseIsPress(true);
        QSignalSpy spy(&fresh, &ColorWheelTool::sigLightConfigHaveChanged);
        // A reported change both emits sigLightConfigHaveChanged and reaches the file through
        // lightEdited.
        fresh.brightnessSlider()->setSliderValue(1);
        EXPECT_EQ(spy.count(), c.reported ? 1 : 0);
        EXPECT_EQ(stored(c.zone, 1).ledBrightness, c.reported ? 1 : 3);
        // Kept in the working values: the next passing change stores it.
        if (c.wheelPressed) {
            fresh.onSVColorAreaMouseIsPress(false);
            EXPECT_EQ(stored(c.zone, 1).ledBrightness, 1);
        }
        // The file is built again with profile 1 only, so the next case's InsertLightItem does not
        // meet this case's item.
        ASSERT_TRUE(xml.CreateXmlFile(path));
        ASSERT_TRUE(xml.InsertProFileNode(path, "1", "Profile1", "", ""));
    }
}

TEST_F(EffectEditor, LoadReducesModeTypeAndBoundsTheSliders)
{
    // Mode type 2 is reduced to 0, so the full-colour box is unchecked. Brightness 9 is held to
    // the slider's 5 and written back, while speed 2 is in range and stays.
    colorInfoData item = defaultLightRecord(0, 1);
    item.ledModeType = 2;
    item.ledBrightness = 9;
    item.ledSpeed = 2;
    item.ledModeR = 10;
    item.ledModeG = 20;
    item.ledModeB = 30;
    ASSERT_TRUE(xml.InsertLightItem(path, "1", item));
    target(0, 1);
    EXPECT_FALSE(ui()->checkBox_FullColorMode->isChecked());
    EXPECT_EQ(ui()->lineEdit_R->text(), QStringLiteral("10"));
    EXPECT_EQ(ui()->lineEdit_B->text(), QStringLiteral("30"));
    const colorInfoData after = stored(0, 1);
    EXPECT_EQ(after.ledModeType, 0);
    EXPECT_EQ(after.ledBrightness, 5);
    EXPECT_EQ(after.ledSpeed, 2);
    EXPECT_EQ(editor.colorData().ledBrightness, 5);
    EXPECT_EQ(editor.colorData().ledModeG, 20);
}

TEST_F(EffectEditor, DefaultDirectionAndControlsPerMode)
{
    struct Case {
        int ledType;
        int direction;
        bool directionFrame;
        bool speed;
        bool bottomColour;
    };
    const Case cases[] = {{0, 0, false, false, false}, {1, 0, false, true, true},  {2, 0, true, true, true},
                          {4, 6, true, true, true},    {5, 6, true, true, true},   {7, 4, true, true, true},
                          {8, 4, true, true, true},    {10, 0, false, false, false}, {12, 2, true, false, true},
                          {20, 0, false, false, true}};
    // The editor is shown because isVisible() is false for any widget of a hidden window.
    target(0, 0);
    editor.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ledType);
        ASSERT_TRUE(chooseMode(c.ledType));
        // The direction each mode stores comes with the item chooseMode has the store add.
        EXPECT_EQ(stored(0, c.ledType).ledDirection, c.direction);
        EXPECT_EQ(editor.colorData().ledDirection, c.direction);
        EXPECT_EQ(ui()->frame_Direction->isVisible(), c.directionFrame);
        EXPECT_EQ(ui()->frame_SliderSpeed->isVisible(), c.speed);
        EXPECT_EQ(ui()->pushButton_afterColor->isVisible(), c.bottomColour);
    }
    // The side light shows no direction buttons, Snack aside.
    editor.setLedKeyboardOrSide(true);
    // Type 2 on the side zone, where the keyboard's list showed the direction frame.
    target(1, 2);
    ASSERT_TRUE(chooseMode(2));
    EXPECT_FALSE(ui()->frame_Direction->isVisible());
}

// The side light's own modes, a type only the keyboard zone lists (it shows
// the controls of the keyboard mode of that number) and a type nobody lists.
TEST_F(EffectEditor, ControlsOfSideModesAndUnlistedTypes)
{
    struct Case {
        int zone;
        int ledType;
        int direction;   // stored with the default item
        bool directionFrame;
        bool speed;
        bool bottomColour;
    };
    const Case cases[] = {
        {1, 0, 0, false, false, false}, {1, 1, 0, false, true, true},  {1, 2, 0, false, true, true},
        {1, 3, 0, false, true, true},   {1, 4, 6, false, true, true},  {1, 5, 6, true, true, true},
        {1, 12, 2, false, false, true}, {1, 10, 0, false, false, false}, {1, 30, 0, false, true, true},
        {0, 30, 0, true, true, true},
    };
    editor.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("zone %1 type %2").arg(c.zone).arg(c.ledType).toStdString());
        // Zone 1 with type 30 is a type no list holds; zone 0 with type 30 shows all three
        // controls.
        editor.setLedKeyboardOrSide(c.zone == 1);
        target(c.zone, 0);
        ASSERT_TRUE(chooseMode(c.ledType));
        EXPECT_EQ(stored(c.zone, c.ledType).ledDirection, c.direction);
        EXPECT_EQ(ui()->frame_Direction->isVisible(), c.directionFrame);
        EXPECT_EQ(ui()->frame_SliderSpeed->isVisible(), c.speed);
        EXPECT_EQ(ui()->pushButton_afterColor->isVisible(), c.bottomColour);
    }
    // Snack's two buttons on the side, and none of the others.
    editor.setLedKeyboardOrSide(true);
    // Type 5 on the side shows CW and UnCW only.
    target(1, 5);
    EXPECT_TRUE(ui()->pushButton_CW->isVisible());
    EXPECT_TRUE(ui()->pushButton_UnCW->isVisible());
    EXPECT_FALSE(ui()->pushButton_Right->isVisible());
    EXPECT_FALSE(ui()->pushButton_Gather->isVisible());
}

// The columns of a slider that its handle's red ring is painted in, as the
// screen shows them (the editor's own parents clip too).
QPair<int, int> handleColumns(QSlider* slider, QWidget* top)
{
    // The slider's rectangle is cut by each ancestor's rectangle, mapped into the slider's
    // coordinates, up to top, so pixels the screen does not show are not counted.
    QRect visible = slider->rect();
    for (QWidget* a = slider->parentWidget(); a; a = a->parentWidget()) {
        visible &= QRect(slider->mapFrom(a, QPoint(0, 0)), a->size());
        if (a == top)
            break;
    }
    const QImage image = slider->grab().toImage();
    int first = -1;
    int last = -1;
    // Columns are scanned left to right. A column counts when any pixel is strongly red (red over
    // 200, green and blue under 120); the first and last such columns come back, or (-1, -1) when
    // there are none.
    for (int x = visible.left(); x <= visible.right(); ++x) {
        for (int y = visible.top(); y <= visible.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 120 && c.blue() < 120) {
                if (first < 0)
                    first = x;
                last = x;
                // One red pixel is enough for a column, so the scan goes on to the next column.
                break;
            }
        }
    }
    return {first, last};
}

// Both sliders' handles are painted whole at either end of their range, as
// wide as in the middle of it.
TEST_F(EffectEditor, SliderHandlesStayWholeAtBothEnds)
{
    target(0, 2);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    for (SliderToolArea* area : {editor.speedSlider(), editor.brightnessSlider()}) {
        SCOPED_TRACE(area->title().toStdString());
        ASSERT_TRUE(area->isVisible());
        QSlider* slider = area->slider();
        // The handle's width in the middle of the range is the reference; a handle cut off at
        // either end would come out narrower.
        slider->setValue((slider->minimum() + slider->maximum()) / 2);
        const QPair<int, int> middle = handleColumns(slider, &editor);
        ASSERT_GE(middle.first, 0);
        const int width = middle.second - middle.first;
        for (int value : {slider->minimum(), slider->maximum()}) {
            SCOPED_TRACE(value);
            slider->setValue(value);
            const QPair<int, int> end = handleColumns(slider, &editor);
            EXPECT_EQ(end.second - end.first, width) << "columns " << end.first << " to " << end.second;
        }
    }
}

TEST_F(EffectEditor, TargetWithoutItemShowsDefaultsAndStoresNothing)
{
    QSignalSpy selected(&editor, &ColorWheelTool::sigSelectKeyboardLightType);
    target(0, 7);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_FALSE(xml.IsLightItemExist(path, "1", 0, 7));
    EXPECT_EQ(editor.brightnessSlider()->slider()->value(), 4);
    EXPECT_EQ(editor.colorData().ledBrightness, 3);
    EXPECT_EQ(editor.colorData().ledModeR, 255);
}

TEST_F(EffectEditor, NumberFieldsRevertAboveLimitAndEmptyMeansZero)
{
    ASSERT_TRUE(xml.InsertLightItem(path, "1", defaultLightRecord(0, 1)));
    target(0, 1);
    // Typed a digit at a time: "2", then "25", then "256", which is over 255 and refused. The
    // field goes back to "25", and 25 is what is stored.
    QTest::mouseClick(ui()->lineEdit_G, Qt::LeftButton);
    ui()->lineEdit_G->selectAll();
    QTest::keyClicks(ui()->lineEdit_G, QStringLiteral("256"));
    EXPECT_EQ(ui()->lineEdit_G->text(), QStringLiteral("25"));
    EXPECT_EQ(stored(0, 1).ledModeG, 25);
    ui()->lineEdit_G->clear();
    EXPECT_EQ(ui()->lineEdit_G->text(), QStringLiteral("0"));
    EXPECT_EQ(stored(0, 1).ledModeG, 0);
    // A number that leaves the colour as it is reports nothing; a swatch of
    // the same colour reports again.
    changes->clear();
    // "00" is the value already held, 0, so no change is reported and the text is put back as "0".
    ui()->lineEdit_G->setText(QStringLiteral("00"));
    EXPECT_EQ(changes->count(), 0);
    EXPECT_EQ(ui()->lineEdit_G->text(), QStringLiteral("0"));
    editor.onColorItemSelcSignal(QColor(255, 0, 0));
    EXPECT_EQ(changes->count(), 1);
}

TEST_F(EffectEditor, RingBrightnessAndBottomSlot)
{
    ASSERT_TRUE(xml.InsertLightItem(path, "1", defaultLightRecord(0, 1)));
    target(0, 1);
    // The bottom slot is chosen, so the blue swatch lands in the ledBg fields and the top colour's
    // red stays 255.
    ui()->pushButton_afterColor->click();
    editor.onColorItemSelcSignal(QColor(0, 0, 255));
    EXPECT_EQ(stored(0, 1).ledBgB, 255);
    EXPECT_EQ(stored(0, 1).ledModeR, 255);
    struct Case {
        int ring;
        int blue;
    };
    // Blue is 255 × (100 − ring) / 100, cut to a whole number: ring 1 gives 252.45, which is 252;
    // ring 50 gives 127.5, which is 127.
    const Case cases[] = {{0, 255}, {100, 0}, {1, 252}, {50, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ring);
        editor.onMoveingStatus(c.ring, 0);
        EXPECT_EQ(editor.colorData().ledBgB, c.blue);
        EXPECT_EQ(editor.colorData().ledModeR, 255);
    }
}

// A repaint reports the ring where it stands; only a moved ring is a new
// brightness, and never one for the slot chosen after it moved.
TEST_F(EffectEditor, RingRepaintLeavesTheOtherSlotAlone)
{
    colorInfoData item = defaultLightRecord(0, 1);
    item.ledBgB = 255;
    ASSERT_TRUE(xml.InsertLightItem(path, "1", item));
    target(0, 1);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    SVColorArea* ring = editor.colorArea();
    // Dragged on the top colour: the left of the ring is 25, V 191.
    QTest::mousePress(ring, Qt::LeftButton, {}, QPoint(2, 79));
    // A repaint while the press holds reports the ring where it stands.
    ring->repaint();
    QTest::mouseRelease(ring, Qt::LeftButton, {}, QPoint(2, 79));
    ASSERT_EQ(stored(0, 1).ledModeR, 191);

    // The slot changes to the bottom one while the ring stands unmoved at 25.
    ui()->pushButton_afterColor->click();
    changes->clear();
    // Away from the page and back: the wheel paints again, ring unmoved.
    ring->repaint();
    EXPECT_EQ(changes->count(), 0);
    EXPECT_EQ(stored(0, 1).ledBgB, 255);
    EXPECT_EQ(stored(0, 1).ledModeR, 191);

    // Moved on the bottom slot it is that slot's brightness.
    QTest::mousePress(ring, Qt::LeftButton, {}, QPoint(79, 158));
    ring->repaint();
    QTest::mouseRelease(ring, Qt::LeftButton, {}, QPoint(79, 158));
    EXPECT_EQ(stored(0, 1).ledBgB, 127);
    EXPECT_EQ(stored(0, 1).ledModeR, 191);
}

// Each number field falls back to its own last number, also after the
// fields were filled for the other colour slot.
TEST_F(EffectEditor, RefusedNumberRestoresThatFieldsOwnNumber)
{
    colorInfoData item = defaultLightRecord(0, 1);
    item.ledModeR = 10;
    item.ledModeG = 20;
    item.ledModeB = 30;
    item.ledBgR = 40;
    item.ledBgG = 50;
    item.ledBgB = 60;
    struct Case {
        const char* name;
        bool bottomSlot;
        int typedField;
        int pastedField;
        int restored;
    };
    // The typed field takes 200; the pasted 999 is refused, and the pasted field gets its own
    // earlier number back. In the bottom slot, G's number is 50.
    const Case cases[] = {
        {"G after R", false, 0, 1, 20},
        {"R after B", false, 2, 0, 10},
        {"B after G", false, 1, 2, 30},
        {"bottom slot, G after R", true, 0, 1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is rebuilt for each case, so every case starts from the same stored item.
        ASSERT_TRUE(xml.CreateXmlFile(path));
        ASSERT_TRUE(xml.InsertProFileNode(path, "1", "Profile1", "", ""));
        ASSERT_TRUE(xml.InsertLightItem(path, "1", item));
        target(0, 1);
        if (c.bottomSlot)
            ui()->pushButton_afterColor->click();
        QLineEdit* fields[] = {ui()->lineEdit_R, ui()->lineEdit_G, ui()->lineEdit_B};
        QTest::mouseClick(fields[c.typedField], Qt::LeftButton);
        fields[c.typedField]->selectAll();
        // insert() puts the whole number in at once, with no typing of single digits.
        fields[c.typedField]->insert(QStringLiteral("200"));
        // Reached by Tab and pasted into: no click on it.
        fields[c.pastedField]->setFocus();
        fields[c.pastedField]->selectAll();
        fields[c.pastedField]->insert(QStringLiteral("999"));
        EXPECT_EQ(fields[c.pastedField]->text(), QString::number(c.restored));
        const colorInfoData after = stored(0, 1);
        const int top[] = {after.ledModeR, after.ledModeG, after.ledModeB};
        const int bottom[] = {after.ledBgR, after.ledBgG, after.ledBgB};
        const int* slot = c.bottomSlot ? bottom : top;
        EXPECT_EQ(slot[c.pastedField], c.restored);
        EXPECT_EQ(slot[c.typedField], 200);
        // Back to the top slot, so the next case does not start in the bottom one.
        ui()->pushButton_beforeColor->click();
    }
}

// A profile file deep in the user's folders is still the file edited.
TEST_F(EffectEditor, LongProfilePathIsKeptWhole)
{
    QString folder = dir.path();
    // Folders of 60 'd's are added until the path is longer than 300 characters, so the encoded
    // path passes 255 bytes.
    while (folder.size() <= 300)
        folder += QStringLiteral("/") + QString(60, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray longPath = QFile::encodeName(folder + QStringLiteral("/profile.xml"));
    ASSERT_GT(longPath.size(), 255);
    ASSERT_TRUE(xml.CreateXmlFile(longPath));
    ASSERT_TRUE(xml.InsertProFileNode(longPath, "1", "Profile1", "", ""));
    ASSERT_TRUE(xml.InsertLightItem(longPath, "1", defaultLightRecord(0, 1)));
    ASSERT_TRUE(xml.InsertCustomColor(longPath, "1", customColorInfo{3, 1, 9, 8, 7, 128}));

    // The session is moved to the long path; the editor takes that file's custom colours, which
    // the count just below checks.
    session.setProfileXmlPath(longPath);
    editor.setCurrentProfile(profiles.customColors());
    EXPECT_EQ(ui()->widget_BasicColor->customItems().size(), 1);
    target(0, 1);
    // The speed edit goes to the type 1 item straight away. OK then confirms type 3, the mode
    // chooseMode had the store add.
    editor.speedSlider()->setSliderValue(1);
    ASSERT_TRUE(chooseMode(3));
    ui()->pushButton_OK->click();
    colorInfoData item;
    ASSERT_TRUE(xml.SelectLightItem(longPath, "1", 0, 1, &item));
    EXPECT_EQ(item.ledSpeed, 1);
    EXPECT_TRUE(xml.IsLightItemExist(longPath, "1", 0, 3));
    EXPECT_TRUE(lastSaved);
}

TEST_F(EffectEditor, OkGivesOutItsRecordBeforeTheNoticeAndCancelRevertsNothing)
{
    editor.setLedKeyboardOrSide(false);
    target(0, 3);
    std::vector<std::string> order;
    // Both handlers push into order, so the vector shows which signal came first.
    QObject::connect(&editor, &ColorWheelTool::lightConfirmed, [&](const colorInfoData& record) {
        order.push_back((record.ledKeyboardOrSide == 0 ? "keyboard " : "side ") + std::to_string(record.ledType));
    });
    QObject::connect(&editor, &ColorWheelTool::sigSetLightEffectSuccessful, [&] { order.push_back("done"); });
    ui()->pushButton_OK->click();
    EXPECT_EQ(order, (std::vector<std::string>{"keyboard 3", "done"}));
    EXPECT_TRUE(xml.IsLightItemExist(path, "1", 0, 3));

    editor.setLedKeyboardOrSide(true);
    target(1, 4);
    order.clear();
    ui()->pushButton_OK->click();
    EXPECT_EQ(order, (std::vector<std::string>{"side 4", "done"}));
    EXPECT_TRUE(xml.IsLightItemExist(path, "1", 1, 4));

    // Cancel after a speed edit: the edit was already stored through lightEdited, and Cancel
    // carries 1 but takes nothing back out of the file.
    QSignalSpy cancel(&editor, &ColorWheelTool::sigLightCancelSettings);
    editor.speedSlider()->setSliderValue(1);
    ui()->pushButton_Cancel->click();
    ASSERT_EQ(cancel.count(), 1);
    EXPECT_EQ(cancel.first().at(0).toInt(), 1);
    EXPECT_EQ(stored(1, 4).ledSpeed, 1);
}

TEST_F(EffectEditor, SetColorDataIsWhatSaveReplaces)
{
    ASSERT_TRUE(xml.InsertLightItem(path, "1", defaultLightRecord(0, 1)));
    target(0, 1);
    colorInfoData other = defaultLightRecord(0, 9);
    other.ledOpenOrClose = 1;
    other.ledModeG = 77;
    // The editor's working record is replaced by a type 9 record.
    editor.setColorData(other);
    EXPECT_EQ(editor.colorData().ledType, 9);
    EXPECT_EQ(editor.colorData().ledModeG, 77);
    // The save goes to the targeted type 1 item and hands that light back, so the editor shows
    // type 1 again.
    ASSERT_TRUE(profiles.saveEditedLight(editor.editedLight()));
    EXPECT_EQ(editor.colorData().ledType, 1);
    EXPECT_EQ(stored(0, 1).ledOpenOrClose, 1);
    EXPECT_EQ(stored(0, 1).ledModeG, 0);
}

TEST_F(EffectEditor, CustomColoursFollowTheProfile)
{
    auto* area = ui()->widget_BasicColor;
    // The fields give the colour that the add button at slot 4 then asks to keep; the store writes
    // it with a transparency of 128.
    ui()->lineEdit_R->setText(QStringLiteral("10"));
    ui()->lineEdit_G->setText(QStringLiteral("20"));
    ui()->lineEdit_B->setText(QStringLiteral("30"));
    area->addButton(4)->click();
    QList<customColorInfo> colors;
    xml.SelectAllCustomColors(path, "1", colors);
    ASSERT_EQ(colors.size(), 1);
    EXPECT_EQ(colors[0].index, 4);
    EXPECT_EQ(colors[0].colorG, 20);
    EXPECT_EQ(colors[0].transparentNum, 128);

    // Profile 2 holds no custom colours; on going back to profile 1, the colour shows again in
    // slot 4 of the row.
    session.setProfileIndex(2);
    editor.setCurrentProfile(profiles.customColors());
    EXPECT_TRUE(area->customItems().isEmpty());
    session.setProfileIndex(1);
    editor.setCurrentProfile(profiles.customColors());
    ASSERT_EQ(area->customItems().size(), 1);
    EXPECT_EQ(area->customRow().at(4), area->customItems().first());
}

// The editor alone edits a value: a record in, each edit out as a record,
// and a record the file kept handed back is what the controls show again.
TEST(EffectEditorValue, GivesEditsOutAndShowsTheRecordHandedBack)
{
    ColorWheelTool editor;
    editor.setSpeedAndBrightnessMaxNum(5, 5);
    editor.setSideLightSpeedAndBrightnessMaxNum(5, 5);
    std::vector<colorInfoData> out;
    QObject::connect(&editor, &ColorWheelTool::lightEdited, &editor,
                     [&](const colorInfoData& record) { out.push_back(record); });
    // Refusals are counted here; records given out are logged through lightEdited.
    QSignalSpy notTaken(&editor, &ColorWheelTool::sigLightNotStored);

    // A mode the profile holds no item of shows the defaults, and its edits
    // go out all the same: what is kept of them is not the editor's rule.
    editor.setLedTarget(0, 7, std::nullopt);
    out.clear();
    editor.brightnessSlider()->setSliderValue(1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.back().ledType, 7);
    out.clear();

    colorInfoData held = defaultLightRecord(0, 1);
    held.ledModeG = 40;
    // A target with a record gives out, as soon as it loads, the record it shows.
    editor.setLedTarget(0, 1, held);
    // A load gives out what it shows, bounded by the controls.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().ledModeG, 40);
    out.clear();
    editor.brightnessSlider()->setSliderValue(1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.back().ledKeyboardOrSide, 0);
    EXPECT_EQ(out.back().ledType, 1);
    EXPECT_EQ(out.back().ledBrightness, 1);
    EXPECT_EQ(out.back().ledModeG, 40);

    // The file did not take it: what it holds is shown, and nothing more goes out.
    editor.lightNotTaken(held);
    EXPECT_EQ(notTaken.count(), 1);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(editor.brightnessSlider()->slider()->value(), held.ledBrightness);
    EXPECT_EQ(editor.colorData().ledBrightness, held.ledBrightness);
    EXPECT_EQ(editor.form()->lineEdit_G->text(), QStringLiteral("40"));
}

// --- Colour wheel ------------------------------------------------------------

TEST(ColorWheel, RingPositions)
{
    struct Case {
        const char* name;
        QPoint at;
        double value;
    };
    // (0, 0) is QTest's word for the centre, so the corner is (1, 1).
    const Case cases[] = {{"above", {79, 2}, 100.0}, {"below", {79, 158}, 50.0}, {"left", {2, 79}, 25.0},
                          {"right", {158, 79}, 75.0}, {"corner", {1, 1}, 12.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SVColorArea area;
        int picks = 0;
        area.setPixelProbe([&](const QPoint&) {
            ++picks;
            return QColor(1, 2, 3);
        });
        QTest::mousePress(&area, Qt::LeftButton, {}, c.at);
        EXPECT_NEAR(area.rotateValue(), c.value, 0.01);
        // A press on the ring reads no pixel.
        EXPECT_EQ(picks, 0);
    }
}

TEST(ColorWheel, DiscEdgeAndPick)
{
    struct Case {
        QPoint at;
        bool picks;
    };
    // At y 80 the disc still picks at x 139 but not at x 140; the centre always picks. Every press
    // reports sigMouseIsPress(true), on the disc or off it.
    const Case cases[] = {{{139, 80}, true}, {{140, 80}, false}, {{80, 80}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x());
        SVColorArea area;
        QSignalSpy rgb(&area, &SVColorArea::sigGetRGB);
        QSignalSpy hex(&area, &SVColorArea::sigGetHexRGB);
        QSignalSpy press(&area, &SVColorArea::sigMouseIsPress);
        // The probe's colour comes out in both forms, the hex one in capitals.
        area.setPixelProbe([](const QPoint&) { return QColor(0xAB, 0x0C, 0xFF); });
        QTest::mousePress(&area, Qt::LeftButton, {}, c.at);
        ASSERT_EQ(rgb.count(), c.picks ? 1 : 0);
        if (c.picks) {
            EXPECT_EQ(rgb.first().at(0).toInt(), 0xAB);
            EXPECT_EQ(hex.first().at(0).toString(), QStringLiteral("#AB0CFF"));
        }
        ASSERT_EQ(press.count(), 1);
        EXPECT_TRUE(press.first().at(0).toBool());
    }
}

TEST(ColorWheel, NoDesktopPixelsReadsTheDisc)
{
    SVColorArea area;
    // An invalid colour from the probe stands for a desktop with no pixels to read.
    area.setPixelProbe([](const QPoint&) { return QColor(); });
    QSignalSpy rgb(&area, &SVColorArea::sigGetRGB);
    area.show();
    QCursor::setPos(area.mapToGlobal(QPoint(80, 80)));
    QTest::mousePress(&area, Qt::LeftButton, {}, QPoint(80, 80));
    ASSERT_EQ(rgb.count(), 1);
    // Offscreen the cursor stays where it was; the colour is still a colour.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(rgb.first().at(i).toInt(), 0);
        EXPECT_LE(rgb.first().at(i).toInt(), 255);
    }
}

// --- Swatches -----------------------------------------------------------------

TEST(Swatches, AddDeleteAndClear)
{
    BasicColorArea area;
    QSignalSpy added(&area, &BasicColorArea::sigAddColor);
    QSignalSpy deleted(&area, &BasicColorArea::sigDeleteColor);
    QSignalSpy selected(&area, &BasicColorArea::colorItemSelcSignal);
    // Clicking an add button only asks, with its slot; no swatch appears until addColorItem is
    // called.
    area.addButton(3)->click();
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.first().at(0).toInt(), 3);
    EXPECT_TRUE(area.customItems().isEmpty());

    area.addColorItem(3, 10, 20, 30);
    const QList<QWidget*> row = area.customRow();
    // The row has 9 slots: the swatch stands in slot 3 and the add button in each of the others.
    ASSERT_EQ(row.size(), 9);
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_EQ(row[slot] == area.addButton(slot), slot != 3) << slot;
    BasicColorItem* item = area.customItems().first();
    QTest::mouseClick(item, Qt::LeftButton);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.first().at(0).value<QColor>(), QColor(10, 20, 30));

    // A right press on a custom swatch opens the delete pop-up. Its button deletes slot 3, puts
    // slot 3's add button back and hides the pop-up.
    QTest::mousePress(item, Qt::RightButton);
    ASSERT_NE(area.deletePopup(), nullptr);
    auto* tool = area.deletePopup()->findChild<deleteBasicColorItemTool*>();
    ASSERT_NE(tool, nullptr);
    tool->button()->click();
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.first().at(0).toInt(), 3);
    EXPECT_EQ(area.customRow().at(3), area.addButton(3));
    EXPECT_FALSE(area.deletePopup()->isVisible());

    // A right click on a basic swatch opens nothing.
    QTest::mousePress(area.basicItems().first(), Qt::RightButton);
    EXPECT_FALSE(area.deletePopup()->isVisible());
}

TEST(Swatches, ClearingForgetsTheOpenPopup)
{
    BasicColorArea area;
    QSignalSpy deleted(&area, &BasicColorArea::sigDeleteColor);
    area.addColorItem(0, 1, 2, 3);
    area.addColorItem(8, 4, 5, 6);
    QTest::mousePress(area.customItems().first(), Qt::RightButton);
    ASSERT_TRUE(area.deletePopup()->isVisible());
    // The clear hides the pop-up, and the posted deletions run, so the cleared swatches are gone
    // before the stale pop-up's button is clicked.
    area.clearColorItems();
    EXPECT_FALSE(area.deletePopup()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pop-up's button after a clear deletes nothing and touches nothing.
    area.deletePopup()->findChild<deleteBasicColorItemTool*>()->button()->click();
    EXPECT_EQ(deleted.count(), 0);
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_EQ(area.customRow().at(slot), area.addButton(slot));
}

// --- Labelled slider -------------------------------------------------------------

TEST(LabelledSlider, TicksAndRange)
{
    struct Case {
        int maxNum;
        QList<int> ticks;
        int sliderMin;
        int sliderMax;
    };
    // With maxNum 4 there are 5 ticks from 10 to 154, each (154 − 10) / 4 = 36 apart. With 0 or a
    // negative number only the two ends are ticked, and the range shrinks to that one number.
    const Case cases[] = {{4, {10, 46, 82, 118, 154}, 0, 4}, {0, {10, 154}, 0, 0}, {-2, {10, 154}, -2, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxNum);
        SliderToolArea slider;
        slider.setFixedSize(165, 55);
        slider.setMaxNum(c.maxNum);
        EXPECT_EQ(slider.tickPositions(), c.ticks);
        EXPECT_EQ(slider.slider()->minimum(), c.sliderMin);
        EXPECT_EQ(slider.slider()->maximum(), c.sliderMax);
    }
    SliderToolArea slider;
    slider.setMaxNum(4);
    QSignalSpy spy(&slider, &SliderToolArea::sigValueChanged);
    // Setting the value the slider already holds, 0, emits nothing; a new value, 2, emits once.
    slider.setSliderValue(0);
    EXPECT_EQ(spy.count(), 0);
    slider.setSliderValue(2);
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
