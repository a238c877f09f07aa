// The effect editor on the device page with the simulated keyboard: every mode
// chosen and confirmed in the editor reaches the keyboard as its exact effect
// report and stays in the profile; Cancel and profile switches with the editor
// open.

#include "devicePageFixture.h"

#include "BasicColorArea.h"
#include "ColorWheelTool.h"
#include "defaultLight.h"
#include "CustomButton.h"
#include "DCustomLightListItem.h"
#include "SliderToolArea.h"
#include "childProcess.h"
#include "keyboardButCustom.h"
#include "lightEffects.h"
#include "profileStore.h"
#include "redQCustomLight.h"
#include "ui_ColorWheelTool.h"
#include "xmlFileIo.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QSlider>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>

namespace devicePageTest {
namespace {

// The effect report as the keyboard must receive it, built from the table of
// the lighting commands rather than from the program's own builder.
hidsim::Report expectedEffect(uint8_t command, const colorInfoData& d)
{
    hidsim::Report r{};
    r[0] = 0x01;
    r[1] = command;
    r[5] = command == 0x07 ? 14 : 13;
    r[6] = uint8_t(d.ledType);
    r[7] = uint8_t(d.ledBrightness);
    r[8] = uint8_t(d.ledSpeed);
    const uint8_t colours[] = {uint8_t(d.ledModeR), uint8_t(d.ledModeG), uint8_t(d.ledModeB),
                               uint8_t(d.ledBgR),   uint8_t(d.ledBgG),   uint8_t(d.ledBgB)};
    for (int i = 0; i < 6; ++i)
        r[size_t(9 + i)] = colours[i];
    r[15] = uint8_t(d.ledDirection);
    r[16] = d.ledType == 0 ? 0 : uint8_t(d.ledModeType);
    r[17] = uint8_t(d.ledOpenOrClose);
    const bool keepsColours = command == 0x07 ? QList<int>{0, 5, 6, 7, 8, 9, 11, 12}.contains(d.ledType)
                                              : QList<int>{0, 3}.contains(d.ledType);
    if (d.ledModeType == 1 && !keepsColours) {
        const uint8_t full[] = {0xFF, 0, 0, 0, 0, 0};
        for (int i = 0; i < 6; ++i)
            r[size_t(9 + i)] = full[i];
    }
    return r;
}

constexpr char kSideModel[] = "TestSide";

class EffectEditorOnPage : public DevicePageTest
{
protected:
    int openLighting(const char* model = kModel)
    {
        const int id = addKeyboard(kSerialA, model);
        start({id});
        forgetWrites(id);
        QTest::mouseClick(widget<QPushButton>("pushButton_Led"), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return probe->lightInfoLoaded(); }));
        editor = page->findChild<ColorWheelTool*>();
        forgetWritesSoFar(id);
        return id;
    }
    // A model whose layout has side LEDs (the views' test layout).
    int openLightingWithSideLeds()
    {
        DDataManager* data = DDataManager::instance();
        data->setHidNameList(data->hidNameList() << QString::fromLatin1(kSideModel));
        QMap<QString, int> keys = data->keyNumMap();
        keys.insert(QString::fromLatin1(kSideModel), 108);
        data->setKeyNumMap(keys);
        return openLighting(kSideModel);
    }
    colorInfoData stored(int zone, int ledType, const QByteArray& profile = "1", const char* model = kModel)
    {
        colorInfoData item;
        item.ledType = -1;
        xml.SelectLightItem(QFile::encodeName(folderOf(kSerialA, model) + QStringLiteral("/quorixProFile.xml")),
                            profile, zone, ledType, &item);
        return item;
    }
    // Each custom light's use as profile 1 of the file keeps it ("Using0",
    // "UnUsing-1", ...).
    QStringList storedCustomLightUse()
    {
        QList<customLedInfo> lights;
        xml.SelectAllCustomLeds(profileFile(kSerialA), "1", lights);
        QStringList use;
        for (const customLedInfo& light : lights)
            use << QString::fromUtf8(recordText(light.isUsing)) + QString::number(light.usingFlagIndex);
        return use;
    }
    // Edits through the editor's own controls, then OK.
    void editAndConfirm()
    {
        editor->brightnessSlider()->setSliderValue(1);
        editor->form()->lineEdit_R->setText(QStringLiteral("10"));
        editor->form()->lineEdit_G->setText(QStringLiteral("20"));
        editor->form()->lineEdit_B->setText(QStringLiteral("30"));
        editor->form()->pushButton_OK->click();
    }
    static bool waitForCommand(int id, uint8_t command)
    {
        return hidsim::waitWritten(
            id, [&](const std::vector<hidsim::Written>& w) {
                for (const hidsim::Written& x : w)
                    if (isCommand(x, command))
                        return true;
                return false;
            },
            5000);
    }
    hidsim::Report lastWritten(int id, uint8_t command)
    {
        EXPECT_TRUE(waitForCommand(id, command));
        const auto all = writtenWith(id, command);
        return all.empty() ? hidsim::Report{} : all.back();
    }

    ColorWheelTool* editor = nullptr;
};

TEST_F(EffectEditorOnPage, EveryKeyboardModeReachesTheKeyboard)
{
    const int id = openLighting();
    ASSERT_NE(editor, nullptr);
    const char* buttons[] = {"toolButton_Static",  "toolButton_Neon",    "toolButton_Breath",  "toolButton_Wave",
                             "toolButton_Twinkle", "toolButton_Snack",   "toolButton_Radar",   "toolButton_Aurora",
                             "toolButton_Ripple",  "toolButton_SpeedRespond", "toolButton_Reactive",
                             "toolButton_CustomLed", "toolButton_Cross", "toolButton_MusicalRhythm"};
    const int types[] = {0, 3, 1, 2, 9, 5, 4, 7, 8, 12, 6, 10, 11, 20};
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(buttons[i]);
        forgetWritesSoFar(id);
        widget<CustomButton>(buttons[i])->click();
        EXPECT_TRUE(writtenWith(id, 0x07).empty());   // choosing a mode sends nothing
        editAndConfirm();
        const colorInfoData item = stored(0, types[i]);
        ASSERT_EQ(item.ledType, types[i]);
        EXPECT_EQ(item.ledBrightness, 1);
        EXPECT_EQ(item.ledModeR, 10);
        EXPECT_EQ(item.ledModeG, 20);
        EXPECT_EQ(item.ledModeB, 30);
        EXPECT_EQ(lastWritten(id, 0x07), expectedEffect(0x07, item));
        EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(), types[i]);
    }
}

TEST_F(EffectEditorOnPage, EverySideModeReachesTheKeyboard)
{
    const int id = openLightingWithSideLeds();
    widget<QPushButton>("pushButton_SideLed")->click();
    ASSERT_EQ(currentPageOf("stackedWidget"), QStringLiteral("page_SideLed"));
    const char* buttons[] = {"toolButton_SideStatic", "toolButton_SideNeon", "toolButton_SideBreath",
                             "toolButton_SideWave", "toolButton_SideCollision"};
    const int types[] = {0, 4, 1, 2, 3};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(buttons[i]);
        forgetWritesSoFar(id);
        widget<CustomButton>(buttons[i])->click();
        // Full colour off for this one: its own colours go out.
        if (i == 2)
            editor->form()->checkBox_FullColorMode->click();
        editAndConfirm();
        const colorInfoData item = stored(1, types[i], "1", kSideModel);
        ASSERT_EQ(item.ledType, types[i]);
        EXPECT_EQ(item.ledKeyboardOrSide, 1);
        EXPECT_EQ(item.ledBrightness, 1);
        EXPECT_EQ(item.ledModeType, i == 2 ? 0 : 1);
        EXPECT_EQ(lastWritten(id, 0x08), expectedEffect(0x08, item));
        EXPECT_TRUE(writtenWith(id, 0x07).empty());
    }
}

TEST_F(EffectEditorOnPage, CancelSendsNothingAndKeepsTheEdits)
{
    const int id = openLighting();
    widget<CustomButton>("toolButton_Wave")->click();
    forgetWritesSoFar(id);
    editor->brightnessSlider()->setSliderValue(1);
    editor->form()->pushButton_Cancel->click();
    EXPECT_EQ(stored(0, 2).ledBrightness, 1);
    QTest::qWait(50);   // room for a report that must not come: a slow machine only hides a fault
    EXPECT_TRUE(writtenWith(id, 0x07).empty());
}

// Cancel leaves the keyboard running the effect last sent; the page shows and
// previews that one, not Static.
TEST_F(EffectEditorOnPage, CancelShowsTheModeTheKeyboardRunsAndSendsNothing)
{
    const int id = openLighting();
    widget<CustomButton>("toolButton_Neon")->click();
    editor->form()->pushButton_OK->click();
    ASSERT_TRUE(waitForCommand(id, 0x07));
    forgetWritesSoFar(id);
    widget<CustomButton>("toolButton_Breath")->click();
    editor->brightnessSlider()->setSliderValue(1);
    editor->form()->pushButton_Cancel->click();
    EXPECT_TRUE(widget<CustomButton>("toolButton_Neon")->isSelected());
    EXPECT_FALSE(widget<CustomButton>("toolButton_Static")->isSelected());
    EXPECT_FALSE(widget<CustomButton>("toolButton_Breath")->isSelected());
    EXPECT_EQ(editor->colorData().ledType, 3);
    EXPECT_EQ(editor->colorData().ledKeyboardOrSide, 0);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(), 3);
    QTest::qWait(50);   // room for a report that must not come: a slow machine only hides a fault
    EXPECT_TRUE(writtenWith(id, 0x07).empty());
    EXPECT_TRUE(writtenWith(id, 0x08).empty());
}

TEST_F(EffectEditorOnPage, SideCancelShowsTheSideModeTheKeyboardRuns)
{
    const int id = openLightingWithSideLeds();
    widget<QPushButton>("pushButton_SideLed")->click();
    widget<CustomButton>("toolButton_SideNeon")->click();
    editor->form()->pushButton_OK->click();
    ASSERT_TRUE(waitForCommand(id, 0x08));
    forgetWritesSoFar(id);
    widget<CustomButton>("toolButton_SideBreath")->click();
    editor->form()->pushButton_Cancel->click();
    EXPECT_TRUE(widget<CustomButton>("toolButton_SideNeon")->isSelected());
    EXPECT_FALSE(widget<CustomButton>("toolButton_SideStatic")->isSelected());
    EXPECT_EQ(editor->colorData().ledType, 4);
    EXPECT_EQ(editor->colorData().ledKeyboardOrSide, 1);
    QTest::qWait(50);   // room for a report that must not come: a slow machine only hides a fault
    EXPECT_TRUE(writtenWith(id, 0x07).empty());
    EXPECT_TRUE(writtenWith(id, 0x08).empty());
}

// The brightest grey of a button's caption as drawn.
int brightestCaption(QWidget* button)
{
    const QImage image = button->grab().toImage();
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            brightest = std::max(brightest, qGray(image.pixel(x, y)));
    return brightest;
}

// Effects for side LEDs a model does not have would go nowhere: the tab is
// shown out of use, and says why.
TEST_F(EffectEditorOnPage, SideLightTabOnlyForModelsWithSideLeds)
{
    openLighting();
    QPushButton* side = widget<QPushButton>("pushButton_SideLed");
    EXPECT_FALSE(side->isEnabled());
    EXPECT_EQ(side->toolTip(), QStringLiteral("This model has no side lights"));
    const int dimmed = brightestCaption(side);
    side->click();
    EXPECT_EQ(currentPageOf("stackedWidget"), QStringLiteral("page_KeyboardLed"));
    EXPECT_EQ(editor->colorData().ledKeyboardOrSide, 0);
    page->updateAllUi();
    EXPECT_EQ(side->toolTip(), QStringLiteral("This model has no side lights"));

    TearDown();
    SetUp();
    openLightingWithSideLeds();
    side = widget<QPushButton>("pushButton_SideLed");
    EXPECT_TRUE(side->isEnabled());
    EXPECT_TRUE(side->toolTip().isEmpty());
    // An unchosen tab in use is drawn clearly brighter than one out of use.
    EXPECT_GT(brightestCaption(side), dimmed + 60);
}

TEST_F(EffectEditorOnPage, ProfileSwitchWithTheEditorOpenWritesNothingIntoTheOtherProfile)
{
    const int id = openLighting();
    ASSERT_TRUE(xml.InsertProFileNode(profileFile(kSerialA), "2", "Profile2", "", ""));
    // The other profile has its own custom light and its own Wave.
    colorInfoData custom = defaultLightRecord(0, 10);
    ASSERT_TRUE(xml.InsertLightItem(profileFile(kSerialA), "2", custom));
    widget<CustomButton>("toolButton_CustomLed")->click();
    editor->form()->lineEdit_R->setText(QStringLiteral("7"));
    editor->form()->pushButton_OK->click();
    const colorInfoData otherBefore = stored(0, 10, "2");
    const colorInfoData ownBefore = stored(0, 10, "1");
    // An edit still held back by the wheel press is no stored setting.
    editor->onSVColorAreaMouseIsPress(true);
    editor->brightnessSlider()->setSliderValue(0);
    forgetWritesSoFar(id);
    quorixtest::controllerOf(*page).switchProfile(2);
    EXPECT_EQ(stored(0, 10, "1").ledBrightness, ownBefore.ledBrightness);
    const colorInfoData otherAfter = stored(0, 10, "2");
    EXPECT_EQ(otherAfter.ledModeR, otherBefore.ledModeR);
    EXPECT_EQ(otherAfter.ledBrightness, otherBefore.ledBrightness);
    EXPECT_EQ(stored(0, 10, "1").ledModeR, 7);
}

// OK says success only when the profile took the setting.
TEST_F(EffectEditorOnPage, OkWhoseSaveWasRefusedSaysItFailed)
{
    openLighting();
    widget<CustomButton>("toolButton_Wave")->click();
    editor->form()->pushButton_OK->click();
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Set light effect successfully"));
    // Run as root, a read-only folder refuses nothing; the store's seam does.
    xmlSetBeforeReplaceHook([](const QString&) { return false; });
    editor->form()->pushButton_OK->click();
    xmlSetBeforeReplaceHook(nullptr);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Set light effect failed"));
}

// A custom light's OK stores the editor's setting and the painted keys: when
// the keys do not reach the file, OK is no success.
TEST_F(EffectEditorOnPage, OkWhoseCustomLightWasNotStoredSaysItFailed)
{
    openLighting();
    widget<CustomButton>("toolButton_CustomLed")->click();
    keyboardButCustom* q = probe->keyboardView()->keyButtonGrid[2][1];
    ASSERT_NE(q, nullptr);
    probe->keyboardView()->clearSelectedKeys();
    QTest::mouseClick(q, Qt::LeftButton);
    editor->form()->lineEdit_G->setText(QStringLiteral("200"));
    editor->form()->pushButton_OK->click();
    ASSERT_EQ(probe->notice()->text(), QStringLiteral("Set light effect successfully"));

    // OK writes the editor's setting, then the painted keys in one save:
    // only the keys' write is refused.
    static std::atomic<int> writes;
    writes = 0;
    xmlSetBeforeReplaceHook([](const QString&) { return ++writes != 2; });
    editor->form()->pushButton_OK->click();
    xmlSetBeforeReplaceHook(nullptr);
    EXPECT_GE(writes.load(), 2);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Set light effect failed"));
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An OK whose profile save failed left ProfileConfig.ini naming the new mode:
// the next start looked for a light the profile does not hold and sent none.
TEST_F(EffectEditorOnPage, AFailedOkLeavesProfileConfigAsItWas)
{
    const struct {
        const char* name;
        const char* mode;
        bool keysOnly; // only the custom light's keys are refused
    } cases[] = {
        {"wave, every save refused", "toolButton_Wave", false},
        {"custom light, every save refused", "toolButton_CustomLed", false},
        {"custom light, its keys refused", "toolButton_CustomLed", true},
    };
    openLighting();
    const QString ini = folderOf(kSerialA) + QStringLiteral("/ProfileConfig.ini");
    const auto iniBytes = [&] { return bytesOf(ini); };
    const auto fileBytes = [&](const QByteArray& path) { return bytesOf(QFile::decodeName(path)); };
    static std::atomic<int> writes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        widget<CustomButton>("toolButton_Static")->click();
        editor->form()->pushButton_OK->click();
        ASSERT_EQ(probe->notice()->text(), QStringLiteral("Set light effect successfully"));
        const QByteArray iniBefore = iniBytes();
        ASSERT_TRUE(iniBefore.contains("lastKeyboardLightType=")) << iniBefore.constData();

        widget<CustomButton>(c.mode)->click();
        if (std::string(c.mode) == "toolButton_CustomLed") {
            probe->keyboardView()->clearSelectedKeys();
            QTest::mouseClick(probe->keyboardView()->keyButtonGrid[2][1], Qt::LeftButton);
            editor->form()->lineEdit_G->setText(QStringLiteral("200"));
        }
        ASSERT_EQ(iniBytes(), iniBefore);
        const QByteArray fileBefore = fileBytes(profileFile(kSerialA));
        writes = 0;
        if (c.keysOnly)
            xmlSetBeforeReplaceHook([](const QString&) { return ++writes != 2; });
        else
            xmlSetBeforeReplaceHook([](const QString&) { return ++writes < 0; });
        editor->form()->pushButton_OK->click();
        xmlSetBeforeReplaceHook(nullptr);
        EXPECT_EQ(probe->notice()->text(), QStringLiteral("Set light effect failed"));
        EXPECT_EQ(iniBytes(), iniBefore);
        if (!c.keysOnly) {
            EXPECT_EQ(fileBytes(profileFile(kSerialA)), fileBefore);
        }
    }
}

// The side light's OK as the keyboard's: a save the profile file did not
// take leaves the side light ProfileConfig.ini names as it was.
TEST_F(EffectEditorOnPage, AFailedSideOkLeavesProfileConfigAsItWas)
{
    openLightingWithSideLeds();
    widget<QPushButton>("pushButton_SideLed")->click();
    widget<CustomButton>("toolButton_SideNeon")->click();
    editor->form()->pushButton_OK->click();
    ASSERT_EQ(probe->notice()->text(), QStringLiteral("Set light effect successfully"));
    const QString ini = folderOf(kSerialA, kSideModel) + QStringLiteral("/ProfileConfig.ini");
    const QByteArray before = bytesOf(ini);
    ASSERT_TRUE(before.contains("lastSideLightType=4")) << before.constData();

    widget<CustomButton>("toolButton_SideBreath")->click();
    xmlSetBeforeReplaceHook([](const QString&) { return false; });
    editor->form()->pushButton_OK->click();
    xmlSetBeforeReplaceHook(nullptr);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Set light effect failed"));
    EXPECT_EQ(bytesOf(ini), before);
}

// A swatch added or removed on a full disk showed as done while the profile
// did not hold it: the failure is said and the row shows the file.
TEST_F(EffectEditorOnPage, ASwatchTheFileDidNotTakeIsSaidAndTheRowShowsTheFile)
{
    openLighting();
    BasicColorArea* area = editor->form()->widget_BasicColor;
    const QByteArray file = profileFile(kSerialA);
    const auto storedSwatches = [&] {
        QList<customColorInfo> colours;
        xml.SelectAllCustomColors(file, "1", colours);
        return colours.size();
    };
    const auto refused = [](const std::function<void()>& action) {
        xmlSetBeforeReplaceHook([](const QString&) { return false; });
        action();
        xmlSetBeforeReplaceHook(nullptr);
    };

    refused([&] { area->addButton(0)->click(); });
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Operate failed"));
    EXPECT_EQ(storedSwatches(), 0);
    EXPECT_TRUE(area->customItems().isEmpty());

    area->addButton(0)->click();
    ASSERT_EQ(storedSwatches(), 1);
    ASSERT_EQ(area->customItems().size(), 1);
    probe->notice()->showNotice(QString());
    QTest::mousePress(area->customItems().first(), Qt::RightButton);
    ASSERT_NE(area->deletePopup(), nullptr);
    auto* remove = area->deletePopup()->findChild<deleteBasicColorItemTool*>();
    ASSERT_NE(remove, nullptr);
    refused([&] { remove->button()->click(); });
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Operate failed"));
    EXPECT_EQ(storedSwatches(), 1);
    EXPECT_EQ(area->customItems().size(), 1);
}

// A live edit or a mode chosen on a full disk showed the new value while the
// profile file kept the old one, and nothing was said: the failure is said,
// and the editor and the mode list show what the file holds.
TEST_F(EffectEditorOnPage, AnEditOrModeTheFileDidNotTakeIsSaidAndShowsTheFile)
{
    openLightingWithSideLeds();
    Ui::ColorWheelTool* form = editor->form();
    const struct {
        const char* name;
        int zone;
        std::function<void()> edit;
    } cases[] = {
        {"brightness", 0, [&] { editor->brightnessSlider()->setSliderValue(1); }},
        {"speed", 0, [&] { editor->speedSlider()->setSliderValue(1); }},
        {"colour", 0, [&] { form->lineEdit_R->setText(QStringLiteral("10")); }},
        {"direction", 0, [&] { form->pushButton_Left->click(); }},
        {"full colour", 0, [&] { form->checkBox_FullColorMode->click(); }},
        {"mode Breath", 0, [&] { widget<CustomButton>("toolButton_Breath")->click(); }},
        {"side brightness", 1, [&] { editor->brightnessSlider()->setSliderValue(1); }},
        {"side mode Breath", 1, [&] { widget<CustomButton>("toolButton_SideBreath")->click(); }},
    };
    const QString file = folderOf(kSerialA, kSideModel) + QStringLiteral("/quorixProFile.xml");
    const auto shown = [&] {
        QStringList controls{QString::number(editor->brightnessSlider()->slider()->value()),
                             QString::number(editor->speedSlider()->slider()->value()), form->lineEdit_R->text(),
                             form->lineEdit_G->text(), form->lineEdit_B->text(),
                             form->checkBox_FullColorMode->isChecked() ? QStringLiteral("full") : QStringLiteral("own")};
        for (QAbstractButton* direction : {form->pushButton_Right, form->pushButton_Left, form->pushButton_Up,
                                           form->pushButton_Down})
            if (direction->isChecked())
                controls << direction->objectName();
        for (CustomButton* button : page->findChildren<CustomButton*>())
            if (button->isSelected())
                controls << button->objectName();
        return controls;
    };
    const auto setting = [](const colorInfoData& d) {
        return QList<int>{d.ledType, d.ledBrightness, d.ledSpeed, d.ledDirection, d.ledModeType,
                          d.ledModeR, d.ledModeG, d.ledModeB, d.ledBgR, d.ledBgG, d.ledBgB};
    };
    const auto storedWave = [&](int zone) {
        return stored(zone, zone == 0 ? int(LedWave) : int(SideLedWave), "1", kSideModel);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The zone's tab shows its mode as the files hold it: each case starts there.
        widget<QPushButton>(c.zone == 0 ? "pushButton_KeyboardLed" : "pushButton_SideLed")->click();
        const QByteArray before = bytesOf(file);
        const QStringList shownBefore = shown();
        ASSERT_EQ(setting(editor->colorData()), setting(storedWave(c.zone)));
        probe->notice()->showNotice(QString());
        {
            // The profile file's save makes a whole new copy: it cannot be written.
            quorixtest::FileSizeLimit full(rlim_t(before.size() / 2));
            c.edit();
        }
        EXPECT_EQ(probe->notice()->text(), QStringLiteral("Operate failed"));
        EXPECT_EQ(bytesOf(file), before);
        EXPECT_EQ(shown(), shownBefore);
        EXPECT_EQ(setting(editor->colorData()), setting(storedWave(c.zone)));
    }
    EXPECT_EQ(stored(0, LedBreath, "1", kSideModel).ledType, -1);
    EXPECT_EQ(stored(1, SideLedBreath, "1", kSideModel).ledType, -1);
}

// A custom light's check box ticked or cleared on a full disk showed the new
// use while the profile kept the old one.
TEST_F(EffectEditorOnPage, ACustomLightUseTheFileDidNotTakeIsSaidAndShowsTheFile)
{
    openLighting();
    widget<CustomButton>("toolButton_CustomLed")->click();
    // Entries of lists rebuilt before are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto shownUse = [&] {
        QStringList use;
        for (DCustomLightListItem* item : page->findChildren<DCustomLightListItem*>())
            use << (item->findChild<QCheckBox*>()->isChecked() ? QStringLiteral("Using") : QStringLiteral("UnUsing"))
                    + QString::number(item->usingFlagIndex());
        return use;
    };
    const QList<DCustomLightListItem*> items = page->findChildren<DCustomLightListItem*>();
    ASSERT_GE(items.size(), 2);
    const QStringList before = storedCustomLightUse();
    ASSERT_EQ(shownUse(), before);
    for (DCustomLightListItem* item : {items.at(0), items.at(1)}) {
        QCheckBox* box = item->findChild<QCheckBox*>();
        ASSERT_NE(box, nullptr);
        probe->notice()->showNotice(QString());
        xmlSetBeforeReplaceHook([](const QString&) { return false; });
        box->click();
        xmlSetBeforeReplaceHook(nullptr);
        EXPECT_EQ(probe->notice()->text(), QStringLiteral("Operate failed"));
        EXPECT_EQ(storedCustomLightUse(), before);
        EXPECT_EQ(shownUse(), before);
    }
}

// The grid chunk and offset that carry one cell of the 6 x 22 key grid.
std::array<int, 3> cellColour(const std::vector<hidsim::Report>& chunks, int row, int column)
{
    const int offset = (row * 22 + column) * 3;
    const hidsim::Report& chunk = chunks[size_t(offset / 54)];
    const int at = 6 + offset % 54;
    return {chunk[size_t(at)], chunk[size_t(at + 1)], chunk[size_t(at + 2)]};
}

TEST_F(EffectEditorOnPage, CustomLightPaintedKeyByKeySurvivesAProfileSwitch)
{
    const int id = openLighting();
    const QByteArray file = profileFile(kSerialA);
    // The custom light as it went out: after the 0x07 that ends it, its grid
    // chunks carry the two painted keys.
    const auto expectPaintedLightSent = [&] {
        ASSERT_TRUE(waitForCommand(id, 0x07));
        const auto chunks = writtenWith(id, 0x09);
        ASSERT_EQ(chunks.size(), 8u);
        EXPECT_EQ(cellColour(chunks, 2, 1), (std::array<int, 3>{0, 200, 0}));
        EXPECT_EQ(cellColour(chunks, 2, 2), (std::array<int, 3>{0, 100, 0}));
    };
    widget<CustomButton>("toolButton_CustomLed")->click();
    keyboardButCustom* q = probe->keyboardView()->keyButtonGrid[2][1];
    keyboardButCustom* w = probe->keyboardView()->keyButtonGrid[2][2];
    ASSERT_NE(q, nullptr);
    ASSERT_NE(w, nullptr);
    const struct {
        keyboardButCustom* key;
        int green;
    } strokes[] = {{q, 200}, {w, 100}};
    for (const auto& stroke : strokes) {
        probe->keyboardView()->clearSelectedKeys();
        QTest::mouseClick(stroke.key, Qt::LeftButton);
        editor->form()->lineEdit_R->setText(QStringLiteral("0"));
        editor->form()->lineEdit_G->setText(QString::number(stroke.green));
        editor->form()->lineEdit_B->setText(QStringLiteral("0"));
    }
    forgetWritesSoFar(id);
    editor->form()->pushButton_OK->click();
    expectPaintedLightSent();
    if (HasFatalFailure())
        return;

    // Away to another profile and back: the same light goes out again.
    QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
    QTest::mouseClick(widget<QPushButton>("pushButton_Add"), Qt::LeftButton);
    ASSERT_TRUE(xml.SelectNode(file, "2"));
    quorixtest::controllerOf(*page).switchProfile(2);
    forgetWritesSoFar(id);
    quorixtest::controllerOf(*page).switchProfile(1);
    expectPaintedLightSent();
}

// The view shows painted keys darkened to the brightness; what is saved and
// sent is what was painted, and only the effect report's brightness dims it.
TEST_F(EffectEditorOnPage, CustomLightKeepsThePaintedColoursAtEveryOk)
{
    const int id = openLighting();
    page->show();
    const QByteArray file = profileFile(kSerialA);
    widget<CustomButton>("toolButton_CustomLed")->click();
    keyboardButCustom* q = probe->keyboardView()->keyButtonGrid[2][1];
    ASSERT_NE(q, nullptr);
    const std::array<int, 3> painted{40, 200, 255};
    const int brightnessMax = editor->brightnessSlider()->slider()->maximum();
    ASSERT_GT(brightnessMax, 1);
    for (int brightness : {brightnessMax - 1, brightnessMax}) {
        SCOPED_TRACE(brightness);
        editor->brightnessSlider()->setSliderValue(brightness);
        probe->keyboardView()->clearSelectedKeys();
        QTest::mouseClick(q, Qt::LeftButton);
        editor->form()->lineEdit_R->setText(QString::number(painted[0]));
        editor->form()->lineEdit_G->setText(QString::number(painted[1]));
        editor->form()->lineEdit_B->setText(QString::number(painted[2]));
        if (brightness < brightnessMax) {
            ASSERT_TRUE(waitUntil([&] { return q->color().blue() < painted[2]; }));
        }
        for (int ok = 1; ok <= 2; ++ok) {
            SCOPED_TRACE(ok);
            forgetWritesSoFar(id);
            editor->form()->pushButton_OK->click();
            EXPECT_EQ(lastWritten(id, 0x07)[7], brightness);
            const auto chunks = writtenWith(id, 0x09);
            ASSERT_EQ(chunks.size(), 8u);
            EXPECT_EQ(cellColour(chunks, 2, 1), painted);
            QList<customLedItemInfo> items;
            xml.SelectCustomLedItems(file, "1", "0", items);
            const auto stored = std::find_if(items.begin(), items.end(), [](const customLedItemInfo& item) {
                return item.indexX == 2 && item.indexY == 1;
            });
            ASSERT_NE(stored, items.end());
            EXPECT_EQ((std::array<int, 3>{stored->colorR, stored->colorG, stored->colorB}), painted);
        }
    }
}

// What a profile file holds of its custom lights, as its bytes.
QByteArray customLightSection(const QByteArray& file)
{
    const QByteArray text = bytesOf(QFile::decodeName(file));
    const int start = text.indexOf("<customLight>");
    const int end = text.indexOf("</customLight>");
    return start < 0 || end < start ? QByteArray() : text.mid(start, end - start);
}

// Each custom light goes from the file to the keys and back: chosen in the
// list and confirmed with nothing painted, the keyboard gets the keys the
// file holds, and the file keeps every light byte for byte.
TEST_F(EffectEditorOnPage, ACustomLightConfirmedUnchangedIsSentAndStoredAsTheFileHoldsIt)
{
    const int id = openLighting();
    const QByteArray file = profileFile(kSerialA);
    const QByteArray stored = customLightSection(file);
    ASSERT_FALSE(stored.isEmpty());
    widget<CustomButton>("toolButton_CustomLed")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<DCustomLightListItem*> lights = page->findChildren<DCustomLightListItem*>();
    ASSERT_EQ(lights.size(), 5);
    int painted = 0;
    for (DCustomLightListItem* light : lights) {
        const QByteArray index = light->customLightIndex().toLatin1();
        SCOPED_TRACE(index.constData());
        QTest::mouseClick(light, Qt::LeftButton);
        forgetWritesSoFar(id);
        editor->form()->pushButton_OK->click();
        ASSERT_TRUE(waitForCommand(id, 0x07));
        EXPECT_EQ(customLightSection(file), stored);

        QList<customLedItemInfo> items;
        xml.SelectCustomLedItems(file, "1", index, items);
        painted += items.size();
        std::vector<std::array<int, 3>> expected(6 * 22, std::array<int, 3>{0, 0, 0});
        for (const customLedItemInfo& item : items)
            expected[size_t(item.indexX * 22 + item.indexY)] = {item.colorR, item.colorG, item.colorB};
        const auto chunks = writtenWith(id, 0x09);
        ASSERT_EQ(chunks.size(), 8u);
        for (int cell = 0; cell < 6 * 22; ++cell)
            EXPECT_EQ(cellColour(chunks, cell / 22, cell % 22), expected[size_t(cell)]) << cell;
    }
    // The default lights paint keys: the round trip carried colours.
    EXPECT_GT(painted, 0);
}

// OK on a custom light painted on the keyboard view: the lit keys become the
// light's records (Fn among them; the apostrophe key keeps a quote of its own
// in its caption), the profile file keeps them, and the keyboard gets the
// light's eight grid chunks into its slot, then the effect, and nothing
// else. What the keyboard and the files get is pinned here whoever decides it.
TEST_F(EffectEditorOnPage, ACustomLightOkStoresTheLitKeysAndSendsTheirGridThenTheEffect)
{
    const int id = openLighting();
    const QByteArray file = profileFile(kSerialA);
    widget<CustomButton>("toolButton_CustomLed")->click();
    keyboardPage* view = probe->keyboardView();
    const auto keyOf = [&](int code) -> keyboardButCustom* {
        for (auto& row : view->keyButtonGrid)
            for (keyboardButCustom* key : row)
                if (key && key->keyDec() == code)
                    return key;
        return nullptr;
    };
    const struct {
        keyboardButCustom* key;
        QByteArray keyCode;
        QByteArray caption;
        std::array<int, 3> colour;
    } strokes[] = {
        {view->keyButtonGrid[2][1], "20", "Q", {0, 200, 0}},
        {keyOf(-10), "-10", "Fn", {9, 8, 7}},
        {keyOf(52), "52", "' \"", {250, 1, 2}},
    };
    for (const auto& stroke : strokes) {
        ASSERT_NE(stroke.key, nullptr) << stroke.keyCode.constData();
        view->clearSelectedKeys();
        QTest::mouseClick(stroke.key, Qt::LeftButton);
        editor->form()->lineEdit_R->setText(QString::number(stroke.colour[0]));
        editor->form()->lineEdit_G->setText(QString::number(stroke.colour[1]));
        editor->form()->lineEdit_B->setText(QString::number(stroke.colour[2]));
    }
    const int shown = std::max(quorixtest::controllerOf(*page).profileStore().usingCustomLight(), 0);
    const QByteArray index = QByteArray::number(shown);
    int slot = 2;
    for (const ProfileModel::CustomLight& light : quorixtest::controllerOf(*page).profileStore().customLightEntries())
        if (light.number == shown && light.inUse)
            slot = light.slot;
    const QString ini = folderOf(kSerialA) + QStringLiteral("/ProfileConfig.ini");
    forgetWritesSoFar(id);
    editor->form()->pushButton_OK->click();
    ASSERT_TRUE(waitForCommand(id, 0x07));

    QList<customLedItemInfo> items;
    xml.SelectCustomLedItems(file, "1", index, items);
    for (const auto& stroke : strokes) {
        SCOPED_TRACE(stroke.keyCode.constData());
        const auto item = std::find_if(items.begin(), items.end(), [&](const customLedItemInfo& i) {
            return recordText(i.keyCode) == stroke.keyCode;
        });
        ASSERT_NE(item, items.end());
        EXPECT_EQ(recordText(item->codeName), stroke.caption);
        EXPECT_EQ(item->indexX, stroke.key->row());
        EXPECT_EQ(item->indexY, stroke.key->column());
        EXPECT_EQ((std::array<int, 3>{item->colorR, item->colorG, item->colorB}), stroke.colour);
        EXPECT_EQ(item->transparentNum, 128);
    }
    for (const customLedItemInfo& item : items) {
        EXPECT_TRUE(item.colorR > 0 || item.colorG > 0 || item.colorB > 0);
        EXPECT_TRUE(recordText(item.keyCode).toInt() >= 0 || recordText(item.keyCode) == "-10");
    }

    std::vector<hidsim::Report> sent;
    for (const hidsim::Written& w : hidsim::written(id))
        if (!isCommand(w, 0x01))
            sent.push_back(w.data);
    ASSERT_EQ(sent.size(), 9u);
    std::vector<std::array<int, 3>> expected(6 * 22, std::array<int, 3>{0, 0, 0});
    for (const customLedItemInfo& item : items)
        expected[size_t(item.indexX * 22 + item.indexY)] = {item.colorR, item.colorG, item.colorB};
    const std::vector<hidsim::Report> chunks(sent.begin(), sent.begin() + 8);
    for (int chunk = 0; chunk < 8; ++chunk) {
        EXPECT_EQ(chunks[size_t(chunk)][1], 0x09);
        EXPECT_EQ(chunks[size_t(chunk)][2], slot);
        EXPECT_EQ(chunks[size_t(chunk)][4], chunk);
    }
    for (int cell = 0; cell < 6 * 22; ++cell)
        EXPECT_EQ(cellColour(chunks, cell / 22, cell % 22), expected[size_t(cell)]) << cell;
    EXPECT_EQ(sent.back(), expectedEffect(0x07, stored(0, LedCustom)));
    EXPECT_TRUE(bytesOf(ini).contains("lastKeyboardLightType=10")) << bytesOf(ini).constData();
}

// With the lighting page open, the profile made current by a profile key or
// by the profile list is the one the editor edits and sends from then on.
TEST_F(EffectEditorOnPage, EditorFollowsTheProfileMadeCurrent)
{
    struct Case {
        const char* name;
        std::function<void(int)> switchToTwo;
    };
    const Case cases[] = {
        {"profile key",
         [this](int id) {
             hidsim::inject(id, keyReport(0x04));
             ASSERT_TRUE(waitUntil([&] { return page->controller().profileIndex() == 2; }));
             hidsim::inject(id, keyReport(0));
             ASSERT_TRUE(echoed(id, keyReport(0)));
         }},
        {"profile list",
         [this](int) {
             QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
             profileListItem* two = nullptr;
             for (profileListItem* item : probe->profileItems())
                 two = item->profileIndex() == QStringLiteral("2") ? item : two;
             ASSERT_NE(two, nullptr);
             QTest::mousePress(two, Qt::LeftButton);
             ASSERT_EQ(page->controller().profileIndex(), 2);
             QTest::mouseClick(widget<QPushButton>("pushButton_Led"), Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hidsim::reset();
        QDir(configDir()).removeRecursively();
        QDir().mkpath(configDir());
        const int id = openLighting();
        const QByteArray file = profileFile(kSerialA);
        // Key A of profile 1 switches to profile 2, which has a Wave of its own.
        ASSERT_TRUE(xml.InsertKeyItem(file, "1", "4", "A", "7", "1", "1", "2"));
        ASSERT_TRUE(xml.InsertProFileNode(file, "2", "Profile2", "", ""));
        colorInfoData wave = defaultLightRecord(0, 2);
        wave.ledBrightness = 1;
        wave.ledSpeed = 2;
        wave.ledModeType = 0;
        wave.ledModeR = 1;
        wave.ledModeG = 2;
        wave.ledModeB = 3;
        ASSERT_TRUE(xml.InsertLightItem(file, "2", wave));
        quorixtest::controllerOf(*page).switchProfile(1);
        const colorInfoData ownBefore = stored(0, 2, "1");
        ASSERT_EQ(ownBefore.ledType, 2);

        c.switchToTwo(id);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(editor->brightnessSlider()->slider()->value(), 1);
        EXPECT_EQ(editor->form()->lineEdit_B->text(), QStringLiteral("3"));
        forgetWritesSoFar(id);
        editor->speedSlider()->setSliderValue(0);
        editor->form()->pushButton_OK->click();
        const colorInfoData twoAfter = stored(0, 2, "2");
        EXPECT_EQ(twoAfter.ledSpeed, 0);
        EXPECT_EQ(twoAfter.ledBrightness, 1);
        EXPECT_EQ(twoAfter.ledModeB, 3);
        EXPECT_EQ(lastWritten(id, 0x07), expectedEffect(0x07, twoAfter));
        const colorInfoData ownAfter = stored(0, 2, "1");
        EXPECT_EQ(ownAfter.ledSpeed, ownBefore.ledSpeed);
        EXPECT_EQ(ownAfter.ledBrightness, ownBefore.ledBrightness);

        // A swatch goes into the current profile too.
        editor->form()->widget_BasicColor->addButton(0)->click();
        QList<customColorInfo> colours;
        xml.SelectAllCustomColors(file, "2", colours);
        EXPECT_EQ(colours.size(), 1);
        colours.clear();
        xml.SelectAllCustomColors(file, "1", colours);
        EXPECT_TRUE(colours.isEmpty());
        probe.reset();
        closePage();
    }
}

// A use ticked or cleared sends the slot it changed: the light's own keys
// into the slot it took, all dark into the slot it left, each before the
// effect; the profile file keeps the use.
TEST_F(EffectEditorOnPage, ACustomLightUseChangeSendsTheSlotItsLightOrDarkness)
{
    const int id = openLighting();
    const QByteArray file = profileFile(kSerialA);
    ASSERT_TRUE(quorixtest::storeRedQCustomLight(xml, file, "1", "2"));
    widget<CustomButton>("toolButton_CustomLed")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto entry = [&](const QString& index) -> DCustomLightListItem* {
        for (DCustomLightListItem* item : page->findChildren<DCustomLightListItem*>())
            if (item->customLightIndex() == index)
                return item;
        return nullptr;
    };
    const struct {
        const char* what;
        const char* light;
        int slot;
        std::array<int, 3> q; // Q's colour in the grid sent
        QStringList use;
    } steps[] = {
        {"light 2 ticked: slot 1 takes its keys", "2", 1, {255, 0, 0},
         {"Using0", "UnUsing-1", "Using1", "UnUsing-1", "UnUsing-1"}},
        {"light 0 cleared: slot 0 goes dark", "0", 0, {0, 0, 0},
         {"UnUsing-1", "UnUsing-1", "Using1", "UnUsing-1", "UnUsing-1"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        forgetWritesSoFar(id);
        DCustomLightListItem* item = entry(QString::fromLatin1(step.light));
        ASSERT_NE(item, nullptr);
        item->findChild<QCheckBox*>()->click();
        ASSERT_TRUE(waitForCommand(id, 0x07));
        const std::vector<hidsim::Written> writes = hidsim::written(id);
        std::vector<hidsim::Report> chunks;
        size_t lastChunk = 0;
        size_t effect = writes.size();
        for (size_t i = 0; i < writes.size(); ++i) {
            if (isCommand(writes[i], 0x09)) {
                chunks.push_back(writes[i].data);
                lastChunk = i;
            } else if (isCommand(writes[i], 0x07) && effect == writes.size()) {
                effect = i;
            }
        }
        ASSERT_EQ(chunks.size(), 8u);
        EXPECT_LT(lastChunk, effect);
        for (const hidsim::Report& chunk : chunks)
            EXPECT_EQ(chunk[2], step.slot);
        EXPECT_EQ(cellColour(chunks, 2, 1), step.q);
        // W beside Q is in no light of these.
        EXPECT_EQ(cellColour(chunks, 2, 2), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(storedCustomLightUse().mid(0, 5), step.use);
    }
}

// A profile whose lights lack the one the list would show first (none is in
// a slot, and there is no light 0): the list shows its first light, the keys
// show that light, and the profile's custom effect sends that light's keys.
TEST_F(EffectEditorOnPage, AProfileLackingTheFirstCustomLightShowsAndSendsItsFirstLight)
{
    const int id = addKeyboard(kSerialA);
    {
        QDir().mkpath(folderOf(kSerialA));
        const QByteArray file = profileFile(kSerialA);
        ASSERT_TRUE(xml.CreateXmlFile(file));
        ASSERT_TRUE(xml.InsertProFileNode(file, "1", "Lights", "", ""));
        const colorInfoData custom = defaultLightRecord(LightZoneKeyboard, LedCustom);
        ASSERT_TRUE(xml.InsertLightItem(file, "1", custom));
        ASSERT_TRUE(xml.InsertCustomLed(file, "1", "1", "One", "UnUsing", -1));
        ASSERT_TRUE(xml.InsertCustomLed(file, "1", "2", "Two", "UnUsing", -1));
        ASSERT_TRUE(xml.InsertCustomLedItem(file, "1", "1", quorixtest::redQItem()));
        profileConfig(kSerialA)->setValue(QStringLiteral("Profile/lastKeyboardLightType"), int(LedCustom));
    }
    start({id});
    ASSERT_TRUE(waitForCommand(id, 0x07));
    const std::vector<hidsim::Report> chunks = writtenWith(id, 0x09);
    ASSERT_EQ(chunks.size(), 8u);
    EXPECT_EQ(cellColour(chunks, 2, 1), (std::array<int, 3>{255, 0, 0}));

    QTest::mouseClick(widget<QPushButton>("pushButton_Led"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return probe->lightInfoLoaded(); }));
    widget<CustomButton>("toolButton_CustomLed")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList selected;
    for (DCustomLightListItem* item : page->findChildren<DCustomLightListItem*>())
        if (item->isSelected())
            selected << item->customLightIndex();
    EXPECT_EQ(selected, QStringList{QStringLiteral("1")});
    keyboardButCustom* q = probe->keyboardView()->keyButtonGrid[2][1];
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->color().red(), 255);
    EXPECT_EQ(q->color().green(), 0);
}

// Cancel where ProfileConfig.ini names no keyboard effect: the type the
// controller falls back on picks what the next switch sends, the profile's
// Wave.
TEST_F(EffectEditorOnPage, CancelWithoutAStoredTypeLeavesTheNextSwitchSendingWave)
{
    const int id = openLighting();
    widget<CustomButton>("toolButton_Neon")->click();
    editor->form()->pushButton_OK->click();
    ASSERT_TRUE(waitForCommand(id, 0x07));
    profileConfig(kSerialA)->remove(QStringLiteral("Profile/lastKeyboardLightType"));
    editor->form()->pushButton_Cancel->click();
    EXPECT_FALSE(profileConfig(kSerialA)->contains(QStringLiteral("Profile/lastKeyboardLightType")));
    forgetWritesSoFar(id);

    quorixtest::controllerOf(*page).switchProfile(1);
    const hidsim::Report sent = lastWritten(id, 0x07);
    EXPECT_EQ(sent, expectedEffect(0x07, stored(0, LedWave)));
}

} // namespace
} // namespace devicePageTest
