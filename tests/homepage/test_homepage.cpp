// The home page and its keyboard cards, offscreen: what shows for 0 to 5
// keyboards, card order and names (alias, else the model), presses, the
// link buttons (captured through the desktop services) and the QR pop-up.
#include "ArrowWidget.h"
#include "DDataManager.h"
#include "DHomeDeviceListWidget.h"
#include "DHomePage.h"
#include "FlowLayout.h"
#include "testSupport.h"
#include "urlCatcher.h"

#include <algorithm>

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>

namespace {

// Builds a device record that holds only a model name and a path.
hidStructInfo keyboard(const char* model, const char* path)
{
    hidStructInfo info;
    copyHidField(info.hidName, model);
    copyHidField(info.path, path);
    return info;
}

// Gives n identical models on distinct paths /dev/hidraw0, /dev/hidraw1 and so on.
QList<hidStructInfo> keyboards(int n)
{
    QList<hidStructInfo> list;
    for (int i = 0; i < n; ++i)
        list << keyboard("Board25", QByteArray("/dev/hidraw").append(QByteArray::number(i)).constData());
    return list;
}


// Reads the cards in flow-layout order; qobject_cast yields null for any item that is not a card.
QList<DHomeDeviceListItem*> cards(DHomePage& page)
{
    QList<DHomeDeviceListItem*> list;
    FlowLayout* layout = page.deviceListWidget()->flowLayout();
    for (int i = 0; i < layout->count(); ++i)
        list << qobject_cast<DHomeDeviceListItem*>(layout->itemAt(i)->widget());
    return list;
}

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Registers the list type with Qt's meta-type system, which Qt needs before the list can
        // travel through queued signals or be recorded by a signal spy.
        qRegisterMetaType<QList<hidStructInfo>>();
    }

    void whatShowsForEachNumberOfKeyboards_data()
    {
        // No keyboards shows the tip page. One keyboard keeps all four frames visible, two keep
        // only top and bottom, and three or more hide them all.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("topAndBottom");
        QTest::addColumn<bool>("leftAndRight");
        QTest::newRow("0") << 0 << "page_TipShow" << true << true;
        QTest::newRow("1") << 1 << "page_DeviceListShow" << true << true;
        QTest::newRow("2") << 2 << "page_DeviceListShow" << true << false;
        QTest::newRow("3") << 3 << "page_DeviceListShow" << false << false;
        QTest::newRow("5") << 5 << "page_DeviceListShow" << false << false;
    }
    void whatShowsForEachNumberOfKeyboards()
    {
        QFETCH(int, n);
        QFETCH(QString, page);
        QFETCH(bool, topAndBottom);
        QFETCH(bool, leftAndRight);
        DHomePage home;
        home.resize(1400, 700);
        // isVisible is false for every child of an unshown window, so the page must be shown
        // before the frame checks.
        home.show();
        // The list arrives through the signal, the same route the main window uses.
        emit home.sigHidDeviceListUpdateHome(keyboards(n));
        QCOMPARE(quorixtest::child<QStackedWidget>(&home, "stackedWidget")->currentWidget()->objectName(), page);
        if (n == 0) {
            QCOMPARE(quorixtest::child<QLabel>(&home, "label_Tip")->text(), QStringLiteral("Device not connected"));
            return;
        }
        QCOMPARE(quorixtest::child<QFrame>(&home, "frame_Top")->isVisible(), topAndBottom);
        QCOMPARE(quorixtest::child<QFrame>(&home, "frame_Bottom")->isVisible(), topAndBottom);
        QCOMPARE(quorixtest::child<QFrame>(&home, "frame_Left")->isVisible(), leftAndRight);
        QCOMPARE(quorixtest::child<QFrame>(&home, "frame_Right")->isVisible(), leftAndRight);
        QCOMPARE(cards(home).size(), n);
        for (DHomeDeviceListItem* card : cards(home))
            QCOMPARE(card->size(), QSize(460, 210));
    }

    // In a right-to-left language the first card stands at the right and
    // the row runs to the left; left to right it is the other way round.
    void cardsFollowTheLayoutDirection_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void cardsFollowTheLayoutDirection()
    {
        QFETCH(Qt::LayoutDirection, direction);
        DHomeDeviceListWidget list;
        list.setLayoutDirection(direction);
        // At 1200 px two 460-px cards fit side by side but three (1380 px) do not, so the third
        // card wraps.
        list.resize(1200, 500);
        list.setHidDeviceList(keyboards(3)); // two cards in the first row, one in the second
        list.show();
        // Card geometry only settles once the window is exposed and the layout has run; QTRY
        // retries until it has.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QList<QWidget*> c{list.flowLayout()->itemAt(0)->widget(), list.flowLayout()->itemAt(1)->widget(),
                                list.flowLayout()->itemAt(2)->widget()};
        QTRY_COMPARE(c[0]->y(), c[1]->y());
        QVERIFY(c[2]->y() > c[0]->y());
        if (direction == Qt::LeftToRight) {
            QVERIFY(c[0]->x() < c[1]->x());
            QVERIFY(c[0]->x() < 50);
            QCOMPARE(c[2]->x(), c[0]->x());
        } else {
            QVERIFY(c[0]->x() > c[1]->x());
            // In right to left the first card's right edge sits within 50 px of the list's right
            // side.
            QVERIFY(c[0]->geometry().right() > list.width() - 50);
            QCOMPARE(c[2]->x(), c[0]->x());
        }
        for (int i = 0; i < 3; ++i)
            QVERIFY(list.rect().contains(c[i]->geometry()));

        // A switch while shown lays the cards out again.
        list.setLayoutDirection(direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
        // After the flip the first card stands right of the second exactly when the row ran left
        // to right before.
        QTRY_COMPARE(c[0]->x() > c[1]->x(), direction == Qt::LeftToRight);
    }

    void emptyListKeepsTheLastCardsUntilTheNextList()
    {
        DHomePage home;
        home.updateDeviceList(keyboards(2));
        // An empty list leaves the two old cards in place.
        home.updateDeviceList({});
        QCOMPARE(cards(home).size(), 2);
        home.updateDeviceList(keyboards(1));
        QCOMPARE(cards(home).size(), 1);
        // isVisibleTo is used because the page is never shown; one card brings the left frame
        // back, as in the one-keyboard row above.
        QVERIFY(quorixtest::child<QFrame>(&home, "frame_Left")->isVisibleTo(&home));
    }

    // The names as the main window hands them from the device view; without
    // them a card shows the model's own name.
    void cardsFollowListOrderWithTheNamesHandedIn()
    {
        DHomePage home;
        const QList<hidStructInfo> list{keyboard("Board26", "p1"), keyboard("gameMouse", "p2"),
                                        keyboard("Unlisted", "p3"), keyboard("Board25", "p4")};
        home.updateDeviceList(list);
        // Before any name function is set, the card shows the raw model.
        QCOMPARE(quorixtest::child<QLabel>(cards(home).first(), "label_DeviceName")->text(), QStringLiteral("Board26"));
        const QMap<QString, QString> shown{{"Board25", "ZQ87"}, {"Board26", "ZQ108"}};
        // Models the map lacks, here gameMouse and Unlisted, fall back to their own name through
        // value's default.
        home.setModelNames([shown](const QString& model) { return shown.value(model, model); });
        home.updateDeviceList(list);
        // QPointer turns null once its card is deleted, which is how the later check sees the old
        // cards go.
        QList<QPointer<DHomeDeviceListItem>> first;
        for (DHomeDeviceListItem* card : cards(home))
            first << card;
        // Each update builds fresh cards even for an identical list, so none of the new ones can
        // be among the first set.
        home.updateDeviceList(list);
        QStringList names, paths;
        for (DHomeDeviceListItem* card : cards(home)) {
            names << quorixtest::child<QLabel>(card, "label_DeviceName")->text();
            paths << card->hidPath();
            QVERIFY(!first.contains(card));
        }
        QCOMPARE(names, (QStringList{"ZQ108", "gameMouse", "Unlisted", "ZQ87"}));
        QCOMPARE(paths, (QStringList{"p1", "p2", "p3", "p4"}));
        // The first set is gone once the event loop has run.
        QTRY_VERIFY(std::all_of(first.begin(), first.end(), [](const auto& p) { return p.isNull(); }));
    }

    void cardShowsNameAsTextAndPictureByQuotedPath_data()
    {
        QTest::addColumn<bool>("localFont");
        QTest::newRow("embedded font") << true;
        QTest::newRow("system font") << false;
    }
    void cardShowsNameAsTextAndPictureByQuotedPath()
    {
        QFETCH(bool, localFont);
        // The font choice lives in a shared singleton, so the old value is put back afterwards for
        // the other tests.
        const bool was = DDataManager::instance()->useLocalFont();
        DDataManager::instance()->setUseLocalFont(localFont);
        DHomePage home;
        home.updateDeviceList({keyboard("<b>Bold</b>", "p")});
        DHomeDeviceListItem* card = cards(home).first();
        auto* name = quorixtest::child<QLabel>(card, "label_DeviceName");
        // Plain text keeps markup in a model name from being rendered, so "<b>Bold</b>" shows
        // literally.
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QCOMPARE(name->text(), QStringLiteral("<b>Bold</b>"));
        QCOMPARE(name->font().pointSize(), localFont ? 16 : 14);
        DDataManager::instance()->setUseLocalFont(was);
        // The picture path is the application directory plus images/hidImages/Keyboard_ and the
        // model, inside double quotes, with the name left unescaped.
        QCOMPARE(quorixtest::child<QFrame>(card, "frame_DeviceLogo")->styleSheet(),
                 QStringLiteral("QFrame#frame_DeviceLogo{border-image: url(\"%1/images/hidImages/Keyboard_<b>Bold</b>.png\");}")
                     .arg(QCoreApplication::applicationDirPath()));
    }

    void anyButtonOnACardReportsItsPath_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
    }
    void anyButtonOnACardReportsItsPath()
    {
        QFETCH(int, button);
        DHomePage home;
        // sigHomePage carries the pressed card's path as its first argument.
        QSignalSpy pressed(&home, &DHomePage::sigHomePage);
        home.updateDeviceList({keyboard("Board25", "first"), keyboard("Board26", "second")});
        // Pressing the second card with either button must report "second", not the first card's
        // path.
        QTest::mousePress(cards(home).at(1), Qt::MouseButton(button));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.first().first().toString(), QStringLiteral("second"));
    }

    void linkButtonsOpenTheBuiltInAddresses()
    {
        DHomePage home;
        // The link frame starts hidden, yet its buttons still respond to click().
        QVERIFY(quorixtest::child<QFrame>(&home, "frame_Link")->isHidden());
        UrlCatcher catcher;
        // Routing https to the catcher's open slot means QDesktopServices hands it the URLs
        // instead of a browser; the handler is removed again before comparing.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        quorixtest::child<QPushButton>(&home, "pushButton_Quorix")->click();
        quorixtest::child<QPushButton>(&home, "pushButton_JD")->click();
        quorixtest::child<QPushButton>(&home, "pushButton_TaoBao")->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        // The three buttons open their addresses in the order they were clicked.
        QCOMPARE(catcher.urls, (QList<QUrl>{QUrl("https://quorix.example.org"), QUrl("https://quorix.example.org/shop"),
                                            QUrl("https://quorix.example.org/store")}));
    }

    void qrButtonKeepsOnePopupAboveItself()
    {
        DHomePage home;
        // The link frame is shown and the page exposed so the button has a real on-screen position
        // to place the popup against.
        quorixtest::child<QFrame>(&home, "frame_Link")->show();
        home.resize(1400, 900);
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));
        auto* weChat = quorixtest::child<QPushButton>(&home, "pushButton_WeChatPublic");
        weChat->click();
        QPointer<ArrowWidget> first = home.qrCodePopup();
        QVERIFY(first);
        // A second click deletes the first popup and makes a new one, so exactly one ArrowWidget
        // remains.
        weChat->click();
        QVERIFY(first.isNull());
        QCOMPARE(home.findChildren<ArrowWidget*>().size(), 1);
        ArrowWidget* popup = home.qrCodePopup();
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->size(), QSize(200, 200));
        QCOMPARE(popup->arrowX(), 93);
        QCOMPARE(popup->direction(), 1);
        const QPoint tip = weChat->mapToGlobal(QPoint(weChat->width() / 2, weChat->height() - 5));
        // The tip is the button's horizontal centre, 5 px above its bottom. Subtracting (100,
        // height+195) centres the 200-px popup on that x, and since tip.y is top+height-5, the
        // popup's top lands at the button's top minus 200, so it fills the 200 px directly above
        // the button.
        QCOMPARE(popup->pos(), tip - QPoint(100, weChat->height() + 195));
    }
};

QTEST_MAIN(TestHomePage)
#include "test_homepage.moc"
