// The device page's list entries: the open keyboards' strip, the profile list
// and the custom-light list.

#include "ArrowWidget.h"
#include "DCustomLightListItem.h"
#include "DDeviceListItem.h"
#include "keyboardIdentity.h"
#include "profileListItem.h"
#include "profileSession.h"
#include "profileStore.h"
#include "xmlInterface.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The rename the custom-light list hands its entries, over the profile store
// the device view writes through.
DCustomLightListItem::Rename renameThrough(ProfileStore& profiles)
{
    // The lambda captures the store by reference, so the store must outlive every item given this
    // rename; each test keeps the store on its own stack beside the item. It forwards the three
    // byte arrays unchanged and returns the store's result, which the item reads as success or
    // failure.
    return [&profiles](const QByteArray& profileKey, const QByteArray& index, const QByteArray& name) {
        return profiles.renameCustomLight(profileKey, index, name);
    };
}

} // namespace

// Qt Test runs each private slot as one test; a slot ending in _data supplies rows to the slot of
// the same name without the suffix, which then runs once per row.
class TestDevicePageItems : public QObject
{
    Q_OBJECT

private slots:
    void deviceItemShowsTheNameItIsHanded();
    void deviceItemElidesLongNames();
    void deviceItemPressesEmitOnce();
    void deviceItemIndicator();

    void profileItemPressHandsBackNumberAndName();
    void profileItemMenuExportAndDelete_data();
    void profileItemMenuExportAndDelete();
    void profileItemHeightIsFixed();

    void customLightItemUsingBox_data();
    void customLightItemUsingBox();
    void customLightItemRenameEmptyName();
    void customLightItemRenameStoresUtf8();
    void customLightItemRenameFailureIsNotSuccess();

private:
    // The returned path is only usable while the given QTemporaryDir lives, so callers keep the
    // directory alive for the whole test.
    QByteArray makeProfileFile(QTemporaryDir& dir);
    // One xmlInterface serves the fixture writer, the ProfileStore of each rename test and the
    // direct reads that check what was stored.
    xmlInterface m_xml;
};

// Which name a model is shown by is the device view's (modelDisplayName).
void TestDevicePageItems::deviceItemShowsTheNameItIsHanded()
{
    const QString model = QStringLiteral("Board26");
    const QString shown = QStringLiteral("ZQ108");
    // The item keeps the model and the shown name apart: displayName and the label give the shown
    // name, and hidName gives the model. A short name fits, so no tooltip is set.
    DDeviceListItem item;
    item.setDeviceInfo(keyboardIdentity::vendorId, keyboardIdentity::productId, QStringLiteral("/dev/x"),
                       QStringLiteral("m"), QStringLiteral("p"), model, shown);
    QCOMPARE(item.displayName(), shown);
    QCOMPARE(item.hidName(), model);
    QCOMPARE(item.hidPath(), QStringLiteral("/dev/x"));
    auto* label = item.findChild<QLabel*>(QStringLiteral("label_DeviceName"));
    QCOMPARE(label->text(), shown);
    QVERIFY(label->toolTip().isEmpty());
    QCOMPARE(label->font().pointSize(), 12);
}

void TestDevicePageItems::deviceItemElidesLongNames()
{
    DDeviceListItem item;
    item.setDeviceInfo(1, 2, QStringLiteral("p"), QString(), QString(), QStringLiteral("Long"),
                       QStringLiteral("A keyboard name that is much wider than the entry"));
    auto* label = item.findChild<QLabel*>(QStringLiteral("label_DeviceName"));
    // A name wider than the label is elided: the label text differs from the full name, ends with
    // an ellipsis character and fits in 130 pixels at the label's font, while the full name moves
    // into the tooltip.
    QVERIFY(label->text() != item.displayName());
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= 130);
    QCOMPARE(label->toolTip(), item.displayName());
}

void TestDevicePageItems::deviceItemPressesEmitOnce()
{
    DDeviceListItem item;
    item.show();
    // Both the logo button's click and a right press on the item itself count as a press; each
    // adds exactly one emission, so the count goes from 1 to 2.
    QSignalSpy pressed(&item, &DDeviceListItem::sigDeviceItemPressed);
    QTest::mouseClick(item.findChild<QPushButton*>(QStringLiteral("pushButton_DeviceLogo")), Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    QTest::mousePress(&item, Qt::RightButton, {}, QPoint(2, 2));
    QCOMPARE(pressed.count(), 2);
}

void TestDevicePageItems::deviceItemIndicator()
{
    DDeviceListItem first;
    DDeviceListItem second;
    QCOMPARE(first.size(), QSize(160, 30));
    // The indicator state belongs to each item: setting it on the second item leaves the first one
    // hidden.
    QVERIFY(!first.isIndicatorVisible());
    second.setIndicatorVisible(true);
    QVERIFY(second.isIndicatorVisible());
    QVERIFY(!first.isIndicatorVisible());
    second.setIndicatorVisible(false);
    QVERIFY(!second.isIndicatorVisible());
}

void TestDevicePageItems::profileItemPressHandsBackNumberAndName()
{
    profileListItem item;
    item.setProfileInfo(QStringLiteral("10"), QStringLiteral("Game"), 10);
    item.show();
    QSignalSpy clicked(&item, &profileListItem::sigProfileItemMouseClicked);
    // A left press anywhere on the entry emits the number first and the name second, as the
    // strings given to setProfileInfo.
    QTest::mousePress(&item, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("10"));
    QCOMPARE(clicked.at(0).at(1).toString(), QStringLiteral("Game"));
    QCOMPARE(item.findChild<QLabel*>(QStringLiteral("label_ProfileName"))->text(), QStringLiteral("Game"));
}

void TestDevicePageItems::profileItemMenuExportAndDelete_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("exported");
    // Each row gives the menu entry's label text and whether the export signal (true) or the
    // delete signal (false) is expected.
    QTest::newRow("Export") << "Export" << true;
    QTest::newRow("Delete") << "Delete" << false;
}

void TestDevicePageItems::profileItemMenuExportAndDelete()
{
    QFETCH(QString, label);
    QFETCH(bool, exported);
    profileListItem item;
    item.setProfileInfo(QStringLiteral("3"), QStringLiteral("Work"), 3);
    item.show();
    QSignalSpy exportSpy(&item, &profileListItem::sigExportProfileChildList);
    QSignalSpy deleteSpy(&item, &profileListItem::sigDeleteProfile);

    // Clicking the operate button opens the pop-up, which the test reaches through menuPopup; its
    // size and arrow position are checked as fixed values.
    QTest::mouseClick(item.findChild<QPushButton*>(QStringLiteral("pushButton_ProfileOperate")), Qt::LeftButton);
    ArrowWidget* popup = item.menuPopup();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->size(), QSize(200, 120));
    QCOMPARE(popup->arrowX(), 93);

    QLabel* entry = nullptr;
    // The entry is found by its visible text; if several labels match, the last one wins, and if
    // none matches the QVERIFY below stops the test.
    for (QLabel* candidate : popup->findChildren<QLabel*>()) {
        if (candidate->text() == label)
            entry = candidate;
    }
    QVERIFY(entry);
    // The pop-up is gone by the time the entry's own signal arrives.
    bool hiddenFirst = false;
    // The lambda is connected after the spies and records the pop-up's visibility at the moment a
    // signal is emitted. It is connected to both signals, so whichever fires sets hiddenFirst.
    auto check = [&] { hiddenFirst = !popup->isVisible(); };
    connect(&item, &profileListItem::sigExportProfileChildList, this, check);
    connect(&item, &profileListItem::sigDeleteProfile, this, check);
    // A release on the entry's label, not a full click, is what triggers the entry.
    QTest::mouseRelease(entry, Qt::LeftButton);

    // Picks the spy of the expected signal by reference; the other spy must stay at zero, so an
    // entry that fires both signals fails the test.
    QSignalSpy& fired = exported ? exportSpy : deleteSpy;
    QCOMPARE(fired.count(), 1);
    QCOMPARE(fired.at(0).at(0).toString(), QStringLiteral("3"));
    QCOMPARE(fired.at(0).at(1).toString(), QStringLiteral("Work"));
    QCOMPARE((exported ? deleteSpy : exportSpy).count(), 0);
    QVERIFY(hiddenFirst);
}

void TestDevicePageItems::profileItemHeightIsFixed()
{
    profileListItem item;
    // A 200-character name and a 600x300 resize both push the entry to grow; the height must still
    // be 45 and the name label's width at most 140.
    item.setProfileInfo(QStringLiteral("1"), QString(200, QLatin1Char('W')), 1);
    item.resize(600, 300);
    QCOMPARE(item.height(), 45);
    QVERIFY(item.findChild<QLabel*>(QStringLiteral("label_ProfileName"))->maximumWidth() <= 140);
}

QByteArray TestDevicePageItems::makeProfileFile(QTemporaryDir& dir)
{
    // encodeName gives the local 8-bit file-name encoding, since the xmlInterface calls take
    // QByteArray paths.
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("quorixProFile.xml")));
    // Empty when the file could not be written.
    const bool written = m_xml.CreateXmlFile(path) && m_xml.InsertProFileNode(path, "1", "Profile1", "", "")
                         && m_xml.InsertCustomLed(path, "1", "0", "Alphabets", "Using", 0)
                         && m_xml.InsertCustomLed(path, "1", "2", "Custom 3", "UnUsing", -1);
    // The && chain stops at the first failed step, so a partly written file still yields an empty
    // path. A full file holds profile "1" with light "0" "Alphabets" in use and light "2" "Custom
    // 3" not in use; the tests read them back as list entries 0 and 1.
    return written ? path : QByteArray();
}

void TestDevicePageItems::customLightItemUsingBox_data()
{
    QTest::addColumn<bool>("checked");
    QTest::newRow("in use") << true;
    QTest::newRow("not in use") << false;
}

void TestDevicePageItems::customLightItemUsingBox()
{
    QFETCH(bool, checked);
    DCustomLightListItem item;
    // Runs once per data row. Clicking the box emits the flipped state once, while setUsing puts
    // the box back without a second emission, so the count stays at 1.
    item.setItemInfo(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Alphabets"), checked, 0);
    item.show();
    auto* box = item.findChild<QCheckBox*>(QStringLiteral("checkBox"));
    QCOMPARE(box->isChecked(), checked);

    QSignalSpy usingSpy(&item, &DCustomLightListItem::sigCustomLightUsingStatus);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(usingSpy.count(), 1);
    QCOMPARE(usingSpy.at(0).at(0).toBool(), !checked);
    item.setUsing(checked);
    QCOMPARE(box->isChecked(), checked);
    QCOMPARE(usingSpy.count(), 1);
}

void TestDevicePageItems::customLightItemRenameEmptyName()
{
    QTemporaryDir dir;
    const QByteArray path = makeProfileFile(dir);
    QVERIFY(!path.isEmpty());
    DCustomLightListItem item;
    ProfileSession session;
    // The session holds the path the store writes to, and the store is given the same m_xml that
    // the test reads back with.
    session.setProfileXmlPath(path);
    ProfileStore profiles(session);
    profiles.setXml(&m_xml);
    item.setRename(renameThrough(profiles));
    item.setItemInfo(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Alphabets"), true, 0);
    item.show();
    auto* pages = item.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    auto* field = item.findChild<QLineEdit*>(QStringLiteral("lineEdit_CustomItemName"));
    QSignalSpy empty(&item, &DCustomLightListItem::sigModifyCustomLightItemNameIsEmpty);
    QSignalSpy success(&item, &DCustomLightListItem::sigModifyCustomLightItemNameSuccess);

    // A double-click at (150, 10) switches the stacked widget to the rename page, with the field
    // prefilled with the current name.
    QTest::mouseDClick(&item, Qt::LeftButton, {}, QPoint(150, 10));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("page_ModifyName"));
    QCOMPARE(field->text(), QStringLiteral("Alphabets"));
    field->clear();
    // Saving an empty name emits only the empty-name signal and leaves the rename page open.
    QTest::mouseClick(item.findChild<QPushButton*>(QStringLiteral("pushButton_Save")), Qt::LeftButton);
    QCOMPARE(empty.count(), 1);
    QCOMPARE(success.count(), 0);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("page_ModifyName"));

    // Cancel returns to page_Default; the name is still the original both in the item and in the
    // file.
    QTest::mouseClick(item.findChild<QPushButton*>(QStringLiteral("pushButton_Cancel")), Qt::LeftButton);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("page_Default"));
    QCOMPARE(item.customLightName(), QStringLiteral("Alphabets"));
    QList<customLedInfo> leds;
    // SelectAllCustomLeds fills the list for profile "1"; entry 0 is the light written with index
    // "0".
    m_xml.SelectAllCustomLeds(path, "1", leds);
    QCOMPARE(QByteArray(leds.at(0).name), QByteArray("Alphabets"));
}

void TestDevicePageItems::customLightItemRenameStoresUtf8()
{
    QTemporaryDir dir;
    const QByteArray path = makeProfileFile(dir);
    QVERIFY(!path.isEmpty());
    DCustomLightListItem item;
    ProfileSession session;
    session.setProfileXmlPath(path);
    ProfileStore profiles(session);
    profiles.setXml(&m_xml);
    item.setRename(renameThrough(profiles));
    // Uses the second stored light, index "2", so a rename must change only that record; entry 0
    // is checked unchanged below.
    item.setItemInfo(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("Custom 3"), false, -1);
    item.show();
    QSignalSpy success(&item, &DCustomLightListItem::sigModifyCustomLightItemNameSuccess);
    QSignalSpy clicked(&item, &DCustomLightListItem::sigCustomLightItemMouseClicked);

    QTest::mouseDClick(&item, Qt::LeftButton, {}, QPoint(150, 10));
    // The name has non-ASCII characters, and the stored bytes are decoded with fromUtf8, so the
    // comparison passes only if the store wrote UTF-8.
    const QString name = QStringLiteral("Grün 光");
    item.findChild<QLineEdit*>(QStringLiteral("lineEdit_CustomItemName"))->setText(name);
    QTest::mouseClick(item.findChild<QPushButton*>(QStringLiteral("pushButton_Save")), Qt::LeftButton);

    QCOMPARE(success.count(), 1);
    QCOMPARE(item.customLightName(), name);
    QCOMPARE(item.findChild<QLabel*>(QStringLiteral("label_CustomItemName"))->text(), name);
    QList<customLedInfo> leds;
    m_xml.SelectAllCustomLeds(path, "1", leds);
    QCOMPARE(QString::fromUtf8(leds.at(1).name), name);
    QCOMPARE(QByteArray(leds.at(0).name), QByteArray("Alphabets"));
    // The press that starts a double-click chooses the light as well.
    QVERIFY(clicked.count() >= 1);
    // The first click signal carries the light's index "2" as its first argument.
    QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("2"));
}

void TestDevicePageItems::customLightItemRenameFailureIsNotSuccess()
{
    QTemporaryDir dir;
    // The path names a file that is never created, so the store's rename works on a profile file
    // that does not exist.
    const QByteArray missing = QFile::encodeName(dir.filePath(QStringLiteral("missing.xml")));
    DCustomLightListItem item;
    ProfileSession session;
    session.setProfileXmlPath(missing);
    ProfileStore profiles(session);
    profiles.setXml(&m_xml);
    item.setRename(renameThrough(profiles));
    item.setItemInfo(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Alphabets"), true, 0);
    item.show();
    QSignalSpy success(&item, &DCustomLightListItem::sigModifyCustomLightItemNameSuccess);
    QTest::mouseDClick(&item, Qt::LeftButton, {}, QPoint(150, 10));
    item.findChild<QLineEdit*>(QStringLiteral("lineEdit_CustomItemName"))->setText(QStringLiteral("New"));
    QTest::mouseClick(item.findChild<QPushButton*>(QStringLiteral("pushButton_Save")), Qt::LeftButton);
    // With the rename returning false, no success signal is sent, the name stays and the rename
    // page stays open.
    QCOMPARE(success.count(), 0);
    QCOMPARE(item.customLightName(), QStringLiteral("Alphabets"));
    QCOMPARE(item.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentWidget()->objectName(),
             QStringLiteral("page_ModifyName"));
}

// QTEST_MAIN builds a main that creates the application and runs this class. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDevicePageItems)
#include "test_devicepage_items.moc"
