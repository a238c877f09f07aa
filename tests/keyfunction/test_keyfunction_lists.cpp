// The game-mode page and the list of assigned keys against the real store on
// a temporary profile file, and the choice of the desktop's keyboard settings.

#include "keyFunctionFixture.h"

#include "DCustomEventListItem.h"
#include "DCustomEventListPage.h"
#include "DCustomEventWidget.h"
#include "DPerformancePage.h"
#include "handEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace keyfunctiontest;

namespace {

// ---- Game mode ------------------------------------------------------------------

class GameModeTest : public KeyFunctionFixture
{
protected:
    // Joins the page to the fixture's profile store and key edits and picks profile 1 before
    // loading, so every test starts with the boxes showing what profile 1 holds on the temporary
    // file.
    void SetUp() override
    {
        KeyFunctionFixture::SetUp();
        page.setProfileStore(&profiles);
        page.setKeyEdits(&keys);
        page.setProfileIndex(1);
        page.loadGameModeSettings();
    }
    QCheckBox* box(const char* name) { return page.findChild<QCheckBox*>(QLatin1String(name)); }
    // Reads the four boxes in a fixed order (ALT+TAB, ALT+F4, SHIFT+TAB, Windows key) as '1' or
    // '0', so only the Windows key checked reads "0001".
    QString switches()
    {
        QString s;
        for (const char* name : {"checkBox_disableALT_TAB", "checkBox_disableALT_F4", "checkBox_disableSHIFT_TAB",
                                 "checkBox_disableWindowsKey"})
            s += box(name)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Reads profile 1's four stored feature texts back from the file, in the same order as
    // switches(), so the two strings compare directly: "0101" means ALT+F4 and the Windows key are
    // stored on.
    QByteArray stored()
    {
        functionSettingInfo info;
        xml.SelectFunctionSetting(profilePath, "1", &info);
        return recordText(info.feature1) + recordText(info.feature2) + recordText(info.feature3)
               + recordText(info.feature4);
    }
    // Counts the children of profile 1's first function element; a click must rewrite that one
    // element in place, so a second element showing up would mean the switches were appended
    // instead.
    int settingElements()
    {
        std::unique_ptr<TiXmlElement> config = xml.SelectNode(profilePath, "1");
        int n = 0;
        for (TiXmlElement* e = config->FirstChildElement("function")->FirstChildElement(); e;
             e = e->NextSiblingElement())
            ++n;
        return n;
    }
    DPerformancePage page;
};

TEST_F(GameModeTest, NewProfileShowsOnlyTheWindowsKeySwitch)
{
    EXPECT_EQ("0001", switches());
}

// From "0001", checking ALT+F4 stores "0101"; then unchecking the Windows key stores "0100". All
// four switches are written each time, and the element count stays at 1.
TEST_F(GameModeTest, OneClickWritesAllFourSwitches)
{
    box("checkBox_disableALT_F4")->click();
    EXPECT_EQ("0101", stored());
    EXPECT_EQ(1, settingElements());
    box("checkBox_disableWindowsKey")->click();
    EXPECT_EQ("0100", stored());
    EXPECT_EQ(1, settingElements());
}

TEST_F(GameModeTest, SwitchingProfilesShowsTheirSwitchesWithoutSaving)
{
    // Profile 2 is given stored values the page reads as "1100". The file bytes are taken after
    // this write, so the comparison below shows that loading another profile only reads.
    ASSERT_TRUE(xml.UpDateFunctionSetting(profilePath, "2", "1", "2x", "", "0"));
    const QByteArray before = fileBytes();
    page.setProfileIndex(2);
    page.loadGameModeSettings();
    EXPECT_EQ("1100", switches());
    EXPECT_EQ(before, fileBytes());
}

// A hand edit that keeps the size and puts the modification time back was
// not shown, and the next click wrote the old switches over it.
TEST_F(GameModeTest, AHandEditThatPutsTheTimeBackIsShownAndKept)
{
    ASSERT_EQ("0001", switches());
    // The edit swaps text of equal length and puts the file times back, so the load has to see the
    // changed content itself; size and time alone would say nothing changed.
    ASSERT_TRUE(quorixtest::editKeepingTimes(profilePath, "feature2=\"0\"", "feature2=\"1\""));
    page.loadGameModeSettings();
    EXPECT_EQ("0101", switches());
    // The click writes ALT+TAB on top of the edited file, giving "1101", not the "1001" the old
    // on-screen state would have written.
    box("checkBox_disableALT_TAB")->click();
    EXPECT_EQ("1101", stored());
}

TEST_F(GameModeTest, ClickOnAMissingProfileSaysItFailed)
{
    QSignalSpy notices(&page, &DPerformancePage::sigNotice);
    // Profile 99 does not exist: the boxes all show off, and the click reports exactly one notice.
    page.setProfileIndex(99);
    page.loadGameModeSettings();
    EXPECT_EQ("0000", switches());
    box("checkBox_disableALT_TAB")->click();
    EXPECT_EQ(1, notices.count());
}

// A click the file did not take is said, and the boxes show again what the
// file holds (what Win Lock then blocks): a profile that lacks its switches,
// one that is missing.
TEST_F(GameModeTest, ClickThatDidNotReachTheFileShowsWhatIsStored)
{
    struct Case {
        const char* name;
        int profile;
        // Name of the element removed from profile 1 before loading; nullptr leaves the file as it
        // is.
        const char* removed;
    };
    const Case cases[] = {{"profile without its switches", 1, "function"}, {"missing profile", 99, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.removed)
            removeFromProfile(c.removed);
        QSignalSpy notices(&page, &DPerformancePage::sigNotice);
        page.setProfileIndex(c.profile);
        page.loadGameModeSettings();
        ASSERT_EQ("0000", switches());
        // stored() always reads profile 1, so for both cases this shows the failed click left that
        // profile's text unchanged.
        const QByteArray before = stored();
        box("checkBox_disableALT_F4")->click();
        ASSERT_EQ(1, notices.count());
        EXPECT_EQ(QStringLiteral("Operate failed"), notices.first().first().toString());
        // After the failure the boxes fall back to what the file holds, all off, instead of
        // keeping the click's ALT+F4.
        EXPECT_EQ("0000", switches());
        EXPECT_EQ(before, stored());
    }
}

TEST_F(GameModeTest, KeyboardSettingsButtonStartsTheProgramOrIsHidden)
{
    QString started;
    QStringList arguments;
    // The launcher records the program and its arguments instead of starting anything, and returns
    // true as a successful start.
    page.setKeyboardSettings({QStringLiteral("/usr/bin/settings"), {QStringLiteral("keyboard")}},
                             [&](const QString& program, const QStringList& args) {
                                 started = program;
                                 arguments = args;
                                 return true;
                             });
    auto* button = page.findChild<QPushButton*>(QStringLiteral("pushButton_keyboardProperties"));
    EXPECT_FALSE(button->isHidden());
    button->click();
    EXPECT_EQ("/usr/bin/settings", started);
    EXPECT_EQ(QStringList{QStringLiteral("keyboard")}, arguments);

    // An empty command hides the button, whatever the launcher would do.
    page.setKeyboardSettings({}, [](const QString&, const QStringList&) { return true; });
    EXPECT_TRUE(button->isHidden());
}

TEST_F(GameModeTest, RestoreAsksTheDevicePage)
{
    // Restore only asks: the page emits one signal for the device page and changes nothing itself.
    QSignalSpy asked(&page, &DPerformancePage::sigResetoreCurrentProfile);
    page.findChild<QPushButton*>(QStringLiteral("pushButton_Restore"))->click();
    EXPECT_EQ(1, asked.count());
}

TEST(KeyboardSettingsCommand, DesktopAndInstalledProgramChooseTheCommand)
{
    // Desktops are a colon-separated list and the known desktop among them chooses the command
    // ("ubuntu:GNOME" and "Unknown:MATE" both match). A known desktop without its program
    // installed, or no desktop at all, gives an empty command.
    const struct {
        const char* desktops;
        QStringList installed;
        QString program;
        QStringList arguments;
    } cases[] = {
        {"GNOME", {"gnome-control-center"}, "/bin/gnome-control-center", {"keyboard"}},
        {"ubuntu:GNOME", {"gnome-control-center"}, "/bin/gnome-control-center", {"keyboard"}},
        {"KDE", {"systemsettings5"}, "/bin/systemsettings5", {"kcm_keyboard"}},
        {"xfce", {"xfce4-keyboard-settings"}, "/bin/xfce4-keyboard-settings", {}},
        {"GNOME", {}, "", {}},
        {"", {"gnome-control-center"}, "", {}},
        {"Unknown:MATE", {"mate-keyboard-properties"}, "/bin/mate-keyboard-properties", {}},
    };
    for (const auto& c : cases) {
        const keyboardSettingsCommand command =
            findKeyboardSettingsCommand(QLatin1String(c.desktops), [&](const QString& name) {
                return c.installed.contains(name) ? QStringLiteral("/bin/") + name : QString();
            });
        EXPECT_EQ(c.program, command.program) << c.desktops;
        EXPECT_EQ(c.arguments, command.arguments) << c.desktops;
    }
}

// ---- List of assigned keys -----------------------------------------------------

customKeyInfo record(const char* operateType, const QByteArray& value, const char* mode = "1")
{
    // A record for key 4 with caption "A" and repeat count 3; only the kind, the mode and the
    // value vary between cases.
    customKeyInfo info;
    copyRecordText(info.keyCode, "4");
    copyRecordText(info.keyChar, "A");
    copyRecordText(info.operateType, operateType);
    copyRecordText(info.repeatNum, "3");
    copyRecordText(info.mode, mode);
    copyRecordText(info.Value, value);
    return info;
}

TEST(AssignedKeyDescription, EveryKindReadsAsTheUserSeesIt)
{
    // Per the expected strings, the first number of a combination is a modifier mask and the
    // second a key: 5 = 1|4 reads L_CTRL+L_ALT, 129 = 1|128 reads L_CTRL+R_WIN, and a key without
    // a caption (200) is left off. An out-of-range value or an unknown kind describes as empty.
    const struct {
        const char* name;
        customKeyInfo info;
        QString expected;
    } cases[] = {
        {"remap", record("0", "41"), "Esc"},
        {"remapWithoutCaption", record("0", "200"), ""},
        {"macroMode2", record("1", "7", "2"), "Macro:Play multiple times"},
        {"macroOddMode", record("1", "7", "9"), "Macro:"},
        {"combination", record("2", "5,4"), "L_CTRL+L_ALT+A"},
        {"combinationRightWin", record("2", "129,4"), "L_CTRL+R_WIN+A"},
        {"combinationNoCaption", record("2", "3,200"), "L_CTRL+L_SHIFT"},
        {"multimedia", record("3", "0"), "Volume Up"},
        {"multimediaOutOfRange", record("3", "7"), ""},
        {"mouse", record("4", "6"), "Mouse left side key-Back"},
        {"disable", record("5", "-1"), "Disable"},
        {"text", record("6", QStringLiteral("<b>世界</b>").toUtf8()), "<b>世界</b>"},
        {"profile", record("7", "2"), "Profile:Gaming"},
        {"application", record("8", "/usr/bin/app"), "/usr/bin/app"},
        {"shortcutStick", record("9", "7"), "Stick"},
        {"shortcutOne", record("9", "1"), ""},
        {"unknownKind", record("12", "1"), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, DCustomEventListItem::describe(keyFunctionItem::of(c.info), kKeyNames, QStringLiteral("Gaming"))) << c.name;
}

// Every kind in the table has its words on a tile: a key given a kind the
// list cannot describe would show a blank tile.
TEST(AssignedKeyDescription, EveryKindInTheTableHasADescription)
{
    // Each value field is filled so every kind has something to describe; the kind for no function
    // is skipped because it has no description.
    for (const keyFunctionKind& kind : kKeyFunctionKinds) {
        if (kind.operateType == OperateNone)
            continue;
        keyFunctionItem item = keyFunctionItem::unassigned(4);
        item.operateType = kind.operateType;
        item.mode = 1;
        item.value = 4;
        item.valueText = "/usr/bin/app";
        item.comboMask = 1;
        item.comboUsage = 4;
        EXPECT_FALSE(DCustomEventListItem::describe(item, kKeyNames, QStringLiteral("Gaming")).isEmpty())
            << kind.buttonName;
    }
}

TEST(AssignedKeyTile, LongCaptionIsElidedWithItsToolTipAndMarkupIsPlain)
{
    DCustomEventListItem tile;
    customKeyInfo info = record("6", "<i>x</i>");
    copyRecordText(info.keyChar, "<b>A very long caption</b>");
    QSignalSpy clicked(&tile, &DCustomEventListItem::sigCustomEventItemMouseClicked);
    tile.setCustomKeyInfo(keyFunctionItem::of(info), kKeyNames);
    auto* key = tile.findChild<QLabel*>(QStringLiteral("label_Key"));
    auto* event = tile.findChild<QLabel*>(QStringLiteral("label_CustomEvent"));
    // Plain text format makes markup in a caption or value show as characters instead of being
    // rendered.
    EXPECT_EQ(Qt::PlainText, key->textFormat());
    EXPECT_EQ(Qt::PlainText, event->textFormat());
    // The long caption is elided on the label, and its full text goes to the tooltip with the
    // markup escaped.
    EXPECT_NE(QStringLiteral("<b>A very long caption</b>"), key->text());
    EXPECT_TRUE(key->toolTip().contains(QStringLiteral("&lt;b&gt;A very long caption")));

    copyRecordText(info.keyChar, "A");
    DCustomEventListItem shortTile;
    shortTile.setCustomKeyInfo(keyFunctionItem::of(info), kKeyNames);
    EXPECT_TRUE(shortTile.findChild<QLabel*>(QStringLiteral("label_Key"))->toolTip().isEmpty());

    // A right click also emits the tile's click signal, carrying the key code 4.
    QTest::mouseClick(&tile, Qt::RightButton);
    ASSERT_EQ(1, clicked.count());
    EXPECT_EQ(4, clicked.at(0).at(0).toInt());
}

class AssignedKeyListTest : public KeyFunctionFixture
{
protected:
    // Without a key set, every listed key gets a tile; with one, only the keys in the set do.
    void show(const std::optional<QSet<int>>& keyboardKeys = std::nullopt)
    {
        list.showCustomEvents(&profiles, "1", kKeyNames, keyboardKeys);
    }
    // Profile 1 with these key items, in this order, as a damaged or
    // hand-edited file may hold them.
    void writeKeyItems(const QList<QByteArray>& items)
    {
        // Rewrites the whole file: profile 1's macro element holds the given items in order, and
        // profile 2 exists with the name "Profile 2" so profile switches can be described.
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n"
                          "<config index=\"1\" name=\"Profile 1\"><light0 /><light1 /><light2 /><customColor />"
                          "<customLight /><ribbon /><macro>\n";
        for (const QByteArray& item : items)
            text += item + "\n";
        text += "</macro><dpi /><function /><bindMacro /></config>\n"
                "<config index=\"2\" name=\"Profile 2\" />\n</Parameters>\n";
        QFile f(QFile::decodeName(profilePath));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(text.size(), f.write(text));
    }
    // Every item has the caption "K", so each entry of descriptions() starts with "K=".
    static QByteArray item(const char* code, const char* operateType, const char* value)
    {
        return QByteArray("<item keyCode=\"") + code + "\" keyChar=\"K\" operateType=\"" + operateType
               + "\" repeatNum=\"1\" mode=\"1\" Value=\"" + value + "\" />";
    }
    QStringList descriptions()
    {
        QStringList out;
        for (DCustomEventListItem* tile : list.eventWidget()->tiles())
            out << tile->keyCharacter() + QLatin1Char('=') + tile->description();
        return out;
    }
    DCustomEventListPage list;
};

TEST_F(AssignedKeyListTest, EmptyProfileShowsTheTipAndTilesComeBack)
{
    show();
    EXPECT_TRUE(list.showsEmptyTip());
    // Kind 5 with -1 reads as Disable, and kind 7 with value 2 reads as a switch to Profile 2; the
    // second show picks both up and drops the tip.
    store(kKey, "5", "-1");
    store(5, "7", "2");
    show();
    EXPECT_FALSE(list.showsEmptyTip());
    EXPECT_EQ((QStringList{"K=Disable", "K=Profile:Profile 2"}), descriptions());
}

TEST_F(AssignedKeyListTest, MissingProfileFileShowsNoTipAndNoStoreChangesNothing)
{
    // With no file there are no tiles and no empty tip; a call without a store keeps the same
    // widget.
    QFile::remove(QFile::decodeName(profilePath));
    show();
    EXPECT_FALSE(list.showsEmptyTip());
    EXPECT_TRUE(list.eventWidget()->tiles().isEmpty());
    DCustomEventWidget* before = list.eventWidget();
    list.showCustomEvents(nullptr, "1", kKeyNames);
    EXPECT_EQ(before, list.eventWidget());
}

TEST_F(AssignedKeyListTest, RebuildDuringATileClickDoesNotCrash)
{
    store(kKey, "5", "-1");
    store(5, "5", "-1");
    show();
    list.show();
    int rebuilds = 0;
    // As the device page does: the click opens the key, which rebuilds the list.
    QObject::connect(&list, &DCustomEventListPage::sigCustomEventItemMouseClicked, &list, [&] {
        ++rebuilds;
        show();
    });
    // QPointer clears when the old tile is destroyed, which the wait below shows happens later
    // from the event loop and not during the click.
    QPointer<DCustomEventListItem> tile = list.eventWidget()->tiles().value(0);
    ASSERT_TRUE(tile);
    QTest::mouseClick(tile.data(), Qt::LeftButton);
    EXPECT_EQ(1, rebuilds);
    ASSERT_TRUE(quorixtest::waitUntil([&] { return tile.isNull(); }));
    ASSERT_EQ(2, list.eventWidget()->tiles().size());
    QTest::mouseClick(list.eventWidget()->tiles().value(1), Qt::LeftButton);
    EXPECT_EQ(2, rebuilds);
}

// A key listed many times shows once, with the item the key table takes for
// it: the first whose keyCode is the key's number in plain decimal. A key
// the keyboard does not have shows no tile.
TEST_F(AssignedKeyListTest, EachKeyShowsOnceWithTheItemTheKeyTableTakes)
{
    // Key 4 is listed as "004", "4", "4" and "+4"; only "4" is plain decimal and its first item is
    // a switch to Profile 2. Key 5's first item is Disable. Key 999 shows until a key set leaves
    // it out.
    writeKeyItems({item("004", "5", "-1"), item("4", "7", "2"), item("5", "5", "-1"), item("4", "5", "-1"),
                   item("+4", "5", "-1"), item("999", "5", "-1"), item("5", "7", "2")});
    show();
    EXPECT_EQ((QStringList{"K=Profile:Profile 2", "K=Disable", "K=Disable"}), descriptions());
    QList<int> keys;
    for (DCustomEventListItem* tile : list.eventWidget()->tiles())
        keys << tile->keyDec();
    EXPECT_EQ((QList<int>{4, 5, 999}), keys);

    show(QSet<int>{4, 5});
    EXPECT_EQ((QStringList{"K=Profile:Profile 2", "K=Disable"}), descriptions());
}

// A damaged file with thousands of items for the same keys: a tile per key of
// the keyboard, built a few at a time from the event loop, so the caller is
// never held while all of them are made.
TEST_F(AssignedKeyListTest, ThousandsOfItemsGiveATilePerKeyBuiltInTurns)
{
    // 10000 items over codes 0 to 199, fifty times each; the keyboard has codes 0 to 119, so 120
    // tiles are expected.
    QList<QByteArray> items;
    for (int i = 0; i < 10000; ++i)
        items << item(QByteArray::number(i % 200).constData(), "5", "-1");
    writeKeyItems(items);
    QSet<int> keyboard;
    for (int code = 0; code < 120; ++code)
        keyboard.insert(code);
    show(keyboard);
    EXPECT_FALSE(list.showsEmptyTip());
    // Only the first turn of tiles is built before show() returns; the rest come from the event
    // loop.
    EXPECT_EQ(DCustomEventWidget::kTilesPerTurn, list.eventWidget()->tiles().size());
    EXPECT_FALSE(list.eventWidget()->isComplete());
    ASSERT_TRUE(quorixtest::waitUntil([&] { return list.eventWidget()->isComplete(); }));
    EXPECT_EQ(120, list.eventWidget()->tiles().size());

    // A rebuild while the turns of the last one are still to come starts over.
    show(keyboard);
    DCustomEventWidget* first = list.eventWidget();
    show(QSet<int>{7});
    ASSERT_TRUE(quorixtest::waitUntil([&] { return list.eventWidget()->isComplete(); }));
    EXPECT_NE(first, list.eventWidget());
    EXPECT_EQ(1, list.eventWidget()->tiles().size());
}

// A description of several lines, or one too long for a line, shows whole
// inside its tile; a short one keeps the tile's usual height.
TEST_F(AssignedKeyListTest, DescriptionStaysInsideItsTile)
{
    store(kKey, "6", "first line\nsecond line\nthird line");
    // The extra arguments make the macro's description the long one noted here, which has to wrap
    // inside its tile.
    store(5, "1", "7", "1", "4");   // "Macro:Play while assigned key is pressed"
    store(41, "5", "-1");
    show();
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QCoreApplication::processEvents();
    const QList<DCustomEventListItem*> tiles = list.eventWidget()->tiles();
    ASSERT_EQ(3, tiles.size());
    for (DCustomEventListItem* tile : tiles) {
        SCOPED_TRACE(tile->description().toStdString());
        auto* label = tile->findChild<QLabel*>(QStringLiteral("label_CustomEvent"));
        const QRect labelInTile(label->mapTo(tile, QPoint(0, 0)), label->size());
        EXPECT_TRUE(tile->rect().contains(labelInTile));
        // The text is laid out with word wrap inside the label's contents width, so a wrapped
        // description must fit that width and height to be shown whole.
        const QRect text = label->fontMetrics().boundingRect(QRect(QPoint(0, 0), label->contentsRect().size()),
                                                             int(label->alignment()) | Qt::TextWordWrap,
                                                             tile->description());
        EXPECT_LE(text.width(), label->contentsRect().width());
        EXPECT_LE(text.height(), label->contentsRect().height());
        // Every tile keeps the same width; only the height grows with its description.
        EXPECT_EQ(206, tile->width());
    }
    EXPECT_EQ(32, tiles.at(2)->height());
    // The taller tiles push the rows apart, and the list scrolls to all of them.
    for (int i = 0; i < tiles.size(); ++i) {
        EXPECT_TRUE(list.eventWidget()->rect().contains(tiles.at(i)->geometry())) << i;
        for (int j = i + 1; j < tiles.size(); ++j)
            EXPECT_FALSE(tiles.at(i)->geometry().intersects(tiles.at(j)->geometry())) << i << " " << j;
    }
}

} // namespace
