// Shared widgets: toast notice, arrow pop-up, profile menu, custom button and
// flow layout, offscreen.

#include "ArrowWidget.h"
#include "CbNotice.h"
#include "CustomButton.h"
#include "FlowLayout.h"
#include "proFileOperateMenuToolWidget.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A page that counts the presses that reach it.
class PressCountingPage : public QWidget
{
public:
    // Incremented by each mouse press delivered to the page; the notice tests read it to tell
    // whether a press on the notice was passed on to the widget beneath.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Renders the widget and its children into a transparent image of the widget's size, so pixels can
// be checked without showing the widget. Pixels the widget does not paint stay fully transparent,
// and near() then rejects them through its alpha test.
QImage renderOf(QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// True only for a nearly opaque pixel (alpha above 200) whose red, green and blue each lie within
// tolerance of the colour. With the default 4, (22, 18, 19) is near kPanel and (25, 20, 20) is
// not.
bool near(QRgb px, const QColor& c, int tolerance = 4)
{
    return qAlpha(px) > 200 && qAbs(qRed(px) - c.red()) <= tolerance
           && qAbs(qGreen(px) - c.green()) <= tolerance && qAbs(qBlue(px) - c.blue()) <= tolerance;
}

// The colour the arrow tests expect for the pop-up's painted panel and arrow.
const QColor kPanel(20, 20, 20);

// A child of fixed size, so the flow layout sees a fixed size hint and every position can be
// predicted exactly; the parent owns it.
QWidget* fixedWidget(QWidget* parent, int w, int h)
{
    auto* widget = new QWidget(parent);
    widget->setFixedSize(w, h);
    return widget;
}

} // namespace

class TestCommonWidgets : public QObject
{
    Q_OBJECT

private slots:
    // ---- CbNotice ----

    void notice_sizedToTextAndCentredOnPoint()
    {
        PressCountingPage page;
        page.resize(800, 600);
        page.show();
        CbNotice notice(&page);
        notice.setFontPixelSize(14);
        const QString text = QStringLiteral("Operate successful");
        notice.showNotice(text, QPoint(400, 125));

        // The expected width is the text's advance plus 36 and the height is 40. The top-left is
        // the point minus half of each, so a 130 px advance would give 166 x 40 at (317, 105).
        const int w = QFontMetrics(notice.font()).horizontalAdvance(text) + 36;
        QVERIFY(notice.isVisible());
        QCOMPARE(notice.size(), QSize(w, 40));
        QCOMPARE(notice.pos(), QPoint(400 - w / 2, 125 - 20));
    }

    void notice_widerThanPageGrowsPastBothEdges()
    {
        PressCountingPage page;
        page.resize(200, 300);
        CbNotice notice(&page);
        // 120 'W's are far wider than the 200 px page; the notice is not clamped to the page, so
        // it overhangs both sides of the point at x 100.
        const QString text(120, QLatin1Char('W'));
        notice.showNotice(text, QPoint(100, 50));
        QVERIFY(notice.width() > page.width());
        QVERIFY(notice.x() < 0);
        QVERIFY(notice.x() + notice.width() > page.width());
    }

    void notice_nullPointUsesCentreInParentCoordinates()
    {
        QWidget outer;
        outer.resize(1000, 800);
        PressCountingPage page;
        page.setParent(&outer);
        page.setGeometry(300, 40, 600, 450);
        CbNotice notice(&page);
        // The centre is half the page's width and two thirds of its height, 600 / 2 = 300 and 450
        // * 2 / 3 = 300, in the page's own coordinates; the page's offset of (300, 40) inside
        // outer is not added.
        QCOMPARE(notice.centrePoint(), QPoint(300, 300));

        // A null point means the centre point, so the notice is centred on (300, 300) and its top
        // sits half of its 40 px height higher.
        notice.showNotice(QStringLiteral("Set config success"), QPoint());
        QCOMPARE(notice.pos(), QPoint(300 - notice.width() / 2, 300 - 20));

        // With no point given at all, the notice lands in the same place, at y 300 - 20 = 280, so
        // the default argument acts like a null point.
        notice.showNotice(QStringLiteral("Please open hid first!"));
        QCOMPARE(notice.pos(), QPoint(300 - notice.width() / 2, 280));
        QCOMPARE(notice.text(), QStringLiteral("Please open hid first!"));
    }

    void notice_opaqueThenFadesLinearly_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<double>("opacity");
        // The rows trace a 2300 ms animation that stays fully opaque up to 1300 ms and then fades
        // linearly over the last 1000 ms. At 1800 ms it is (1800 - 1300) / 1000 = 0.5 faded,
        // giving 0.5; at 2200 ms it is 0.9 faded, giving 0.1.
        QTest::newRow("start") << 0 << 1.0;
        QTest::newRow("still opaque") << 1000 << 1.0;
        QTest::newRow("end of opaque part") << 1300 << 1.0;
        QTest::newRow("half faded") << 1800 << 0.5;
        QTest::newRow("almost gone") << 2200 << 0.1;
    }

    void notice_opaqueThenFadesLinearly()
    {
        QFETCH(int, ms);
        QFETCH(double, opacity);
        PressCountingPage page;
        page.resize(400, 300);
        page.show();
        CbNotice notice(&page);
        notice.showNotice(QStringLiteral("Operate successful"), QPoint(200, 125));
        QCOMPARE(notice.animation()->duration(), 2300);
        // Setting the current time jumps the animation without waiting on the clock, so each row
        // checks the opacity at an exact moment.
        notice.animation()->setCurrentTime(ms);
        QVERIFY2(qAbs(notice.opacityEffect()->opacity() - opacity) < 0.01,
                 qPrintable(QString::number(notice.opacityEffect()->opacity())));
        // Jumping to a time before the end does not hide the notice.
        QVERIFY(notice.isVisible());
    }

    void notice_finishEmitsThenHides()
    {
        PressCountingPage page;
        page.resize(400, 300);
        page.show();
        CbNotice notice(&page);
        QList<bool> visibleAtSignal;
        // Records the notice's visibility at the moment sigFinished is emitted; the single true
        // entry shows the signal fires once and before the notice hides.
        connect(&notice, &CbNotice::sigFinished, [&] { visibleAtSignal << notice.isVisible(); });
        notice.showNotice(QStringLiteral("Operate successful"), QPoint(200, 125));
        // The real clock, once: the notice goes away by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!notice.isVisible(), 20000);
        QCOMPARE(visibleAtSignal, QList<bool>{true});
    }

    void notice_newMessageRestartsFromFullOpacity()
    {
        PressCountingPage page;
        page.resize(600, 300);
        CbNotice notice(&page);
        notice.showNotice(QStringLiteral("A"), QPoint(300, 125));
        // At 2000 ms the fade traced above gives 0.3, below the 0.5 checked.
        notice.animation()->setCurrentTime(2000);
        QVERIFY(notice.opacityEffect()->opacity() < 0.5);
        const int firstWidth = notice.width();

        // A second message during the fade must reset the opacity to 1, restart the running
        // animation near time zero, resize the notice to the longer text and replace the text.
        notice.showNotice(QStringLiteral("A much longer second message"), QPoint(300, 125));
        QCOMPARE(notice.opacityEffect()->opacity(), 1.0);
        // The bound is 500 rather than 0 because the restarted animation runs on the real clock.
        QVERIFY(notice.animation()->currentTime() < 500);
        QCOMPARE(notice.animation()->state(), QAbstractAnimation::Running);
        QVERIFY(notice.width() > firstWidth);
        QCOMPARE(notice.text(), QStringLiteral("A much longer second message"));
    }

    void notice_pressHidesAndPassesOnOnlyPastFivePixels_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("pagePresses");
        // A press at x 5 or less only hides the notice; from x 6 on it also reaches the page
        // beneath. Only x varies; y stays at 20, half of the notice's 40 px height.
        QTest::newRow("at 3 px") << 3 << 0;
        QTest::newRow("at 5 px") << 5 << 0;
        QTest::newRow("at 6 px") << 6 << 1;
        QTest::newRow("in the middle") << 40 << 1;
    }

    void notice_pressHidesAndPassesOnOnlyPastFivePixels()
    {
        QFETCH(int, x);
        QFETCH(int, pagePresses);
        PressCountingPage page;
        page.resize(600, 300);
        page.show();
        CbNotice notice(&page);
        notice.showNotice(QStringLiteral("Operate successful"), QPoint(300, 125));
        // The press is sent to the notice in its own coordinates, and every row expects the notice
        // to be hidden afterwards.
        QTest::mousePress(&notice, Qt::LeftButton, Qt::NoModifier, QPoint(x, 20));
        QVERIFY(!notice.isVisible());
        QCOMPARE(page.presses, pagePresses);
    }

    void notice_withoutParentIsAFramelessToolWindow()
    {
        // With no parent the notice is a top-level window: frameless, of Tool type, with a
        // translucent background.
        CbNotice notice(nullptr);
        QVERIFY(notice.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(notice.windowType(), Qt::Tool);
        QVERIFY(notice.testAttribute(Qt::WA_TranslucentBackground));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Without a parent the centre comes from the primary screen: half its width and two thirds
        // of its height, shifted by the virtual desktop's top-left. A 1920 x 1080 screen at the
        // origin gives (960, 720).
        QCOMPARE(notice.centrePoint(), QPoint(screen.width() / 2, screen.height() * 2 / 3)
                                           + QGuiApplication::primaryScreen()->virtualGeometry().topLeft());
    }

    // ---- ArrowWidget ----

    void arrow_contentMarginsFollowDirection_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("top");
        // Direction 0 puts the arrow on top and adds 10 px to the top margin (25 instead of 15);
        // directions 1 and 2 leave all four margins at 15.
        QTest::newRow("arrow on top") << 0 << 25;
        QTest::newRow("arrow at the bottom") << 1 << 15;
        QTest::newRow("no arrow") << 2 << 15;
    }

    void arrow_contentMarginsFollowDirection()
    {
        QFETCH(int, direction);
        QFETCH(int, top);
        ArrowWidget popup(direction, nullptr);
        popup.setSize(240, 220);
        auto* content = new QLabel(QStringLiteral("content"));
        // The content is reparented to the pop-up and placed in its layout, which has zero
        // spacing.
        popup.setContentWidget(content);
        QCOMPARE(popup.layout()->contentsMargins(), QMargins(15, top, 15, 15));
        QCOMPARE(popup.layout()->spacing(), 0);
        QCOMPARE(content->parentWidget(), &popup);
        QCOMPARE(popup.size(), QSize(240, 220));
        // setSize fixes the size, so the minimum and maximum both equal the 240 x 220 given.
        QCOMPARE(popup.minimumSize(), popup.maximumSize());
    }

    void arrow_paintsTriangleWhereDirectionSays_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("arrowOnTop");     // a narrow tip over the panel's top edge
        QTest::addColumn<int>("panelTop");        // first painted row away from the arrow
        QTest::addColumn<bool>("arrowAtBottom");  // a narrow tip under the panel's bottom edge
        QTest::newRow("0") << 0 << true << 25 << false;
        QTest::newRow("1") << 1 << false << 15 << true;
        QTest::newRow("2") << 2 << false << 15 << false;
        // A direction outside 0 to 2 paints like 2: no arrow, with the panel starting at 15.
        QTest::newRow("-1") << -1 << false << 15 << false;
    }

    void arrow_paintsTriangleWhereDirectionSays()
    {
        QFETCH(int, direction);
        QFETCH(bool, arrowOnTop);
        QFETCH(int, panelTop);
        QFETCH(bool, arrowAtBottom);
        ArrowWidget popup(direction, nullptr);
        popup.setSize(240, 220);
        popup.setArrowX(113);
        // The pop-up installs its own drop shadow, with a blur of 15 and no offset.
        auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(popup.graphicsEffect());
        QVERIFY(shadow);
        QCOMPARE(shadow->blurRadius(), 15.0);
        QCOMPARE(shadow->offset(), QPointF(0, 0));
        // The shape alone: a window's shadow is drawn by the window system.
        popup.setGraphicsEffect(nullptr);
        const QImage image = renderOf(&popup);

        // The tip is checked at the setArrowX value plus 7, that is 120. A tip is narrow, so the
        // pixel 5 px to its left (x 115) must not have the panel colour while the tip pixel does.
        const int tipX = 113 + 7;
        auto narrowTipAt = [&](int y) {
            return near(image.pixel(tipX, y), kPanel) && !near(image.pixel(tipX - 5, y), kPanel);
        };
        // Row 17 lies inside the 25 px top margin above the panel, and row 220 - 3 = 217 lies
        // inside the 15 px bottom margin.
        QCOMPARE(narrowTipAt(17), arrowOnTop);
        QCOMPARE(narrowTipAt(220 - 3), arrowAtBottom);
        // At x 60 the pixel 2 px above panelTop is outside the panel and the pixel 2 px below is
        // inside, which fixes the panel's top edge for each direction.
        QVERIFY(!near(image.pixel(60, panelTop - 2), kPanel));
        QVERIFY(near(image.pixel(60, panelTop + 2), kPanel));
        QVERIFY(!near(image.pixel(5, 110), kPanel));   // 15 px inset on the sides
        QVERIFY(near(image.pixel(20, 110), kPanel));
    }

    void arrow_losingActivationHides()
    {
        ArrowWidget popup(0, nullptr);
        popup.setSize(200, 120);
        popup.setContentWidget(new QLabel(QStringLiteral("x")));
        popup.show();
        popup.activateWindow();
        // The pop-up must be the active window first, because the test depends on it losing that
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&popup));

        // A click inside keeps it open.
        QTest::mouseClick(&popup, Qt::LeftButton, Qt::NoModifier, QPoint(100, 60));
        QVERIFY(popup.isVisible());

        // Another window taking the activation hides it, without deleting it.
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        // The pop-up hides only after the activation has moved, so the test polls with a timeout.
        QTRY_VERIFY_WITH_TIMEOUT(!popup.isVisible(), 10000);
    }

    // ---- proFileOperateMenuToolWidget ----

    void menu_releaseReportsCloseThenEntry_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("signals_");
        // Each row names a child label and the signals its release must emit, in order: the close
        // request always comes first, then the entry's own signal.
        QTest::newRow("export") << "label_Export" << QStringList{"close", "export"};
        QTest::newRow("delete") << "label_Delete" << QStringList{"close", "delete"};
        QTest::newRow("modify name") << "label_ModifyNanme" << QStringList{"close", "modify"};
    }

    void menu_releaseReportsCloseThenEntry()
    {
        QFETCH(QString, label);
        QFETCH(QStringList, signals_);
        proFileOperateMenuToolWidget menu(nullptr);
        QStringList seen;
        connect(&menu, &proFileOperateMenuToolWidget::sigCloseMenuWidow, [&] { seen << "close"; });
        connect(&menu, &proFileOperateMenuToolWidget::sigProfileExport, [&] { seen << "export"; });
        connect(&menu, &proFileOperateMenuToolWidget::sigProfileDelete, [&] { seen << "delete"; });
        connect(&menu, &proFileOperateMenuToolWidget::sigProfileModifyNanme, [&] { seen << "modify"; });
        // Labels are found by object name, so renaming them in the form breaks these rows.
        auto* target = menu.findChild<QLabel*>(label);
        QVERIFY(target);

        // The press, move and double click run other mouse paths first; a double click ends with a
        // release, which can emit signals, so they are cleared next.
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseMove(target, QPoint(6, 6));
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        seen.clear();  // a double click ends with a release; only releases count
        // A press on its own must emit nothing; only the release that follows does.
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(seen.isEmpty());
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(seen, signals_);
    }

    void menu_formHidesModifyName()
    {
        proFileOperateMenuToolWidget menu(nullptr);
        menu.show();
        // Visibility only means something after show(); the modify-name entry is hidden by the
        // menu's form.
        QVERIFY(menu.findChild<QLabel*>("label_Export")->isVisible());
        QVERIFY(menu.findChild<QLabel*>("label_Delete")->isVisible());
        QVERIFY(!menu.findChild<QLabel*>("label_ModifyNanme")->isVisible());
        QCOMPARE(menu.findChild<QLabel*>("label_Export")->text(), QStringLiteral("Export"));
    }

    // ---- CustomButton ----

    void button_selectedIconName_data()
    {
        QTest::addColumn<QString>("def");
        QTest::addColumn<QString>("sel");
        // selectedIconPath replaces the "Def" before the extension with "Sel"; a path with no dot
        // comes back unchanged, even when it ends in Def.
        QTest::newRow("default") << ":/images/device/defaultDef.png" << ":/images/device/defaultSel.png";
        QTest::newRow("light mode") << ":/images/deviceLed/CollisionDef.png" << ":/images/deviceLed/CollisionSel.png";
        QTest::newRow("no extension") << ":/images/device/macroDef" << ":/images/device/macroDef";
    }

    void button_selectedIconName()
    {
        QFETCH(QString, def);
        QFETCH(QString, sel);
        QCOMPARE(CustomButton::selectedIconPath(def), sel);
    }

    void button_paintsDefOrSelIconBySelection()
    {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/custombuttonXXXXXX"));
        QVERIFY(dir.isValid());
        QVERIFY2(!dir.path().contains(QLatin1Char('.')), "the icon rule needs a path without dots");
        // Solid blue Def and green Sel icons let a single pixel show which icon was painted.
        QImage def(16, 16, QImage::Format_ARGB32);
        def.fill(QColor(0, 0, 255));
        QImage sel(16, 16, QImage::Format_ARGB32);
        sel.fill(QColor(0, 255, 0));
        QVERIFY(def.save(dir.path() + "/iconDef.png"));
        QVERIFY(sel.save(dir.path() + "/iconSel.png"));

        CustomButton button;
        button.resize(200, 40);
        // Only the Def path is given; the button works out the Sel path itself.
        button.setIconAndText(dir.path() + "/iconDef.png", QStringLiteral("Macro"));
        QCOMPARE(button.focusPolicy(), Qt::NoFocus);

        const QColor blue(0, 0, 255), green(0, 255, 0), normalBg(35, 35, 35), selectedBg(25, 25, 25);
        // Two rounds show that switching selection on and off repaints each state the same way
        // every time.
        for (int round = 0; round < 2; ++round) {
            button.setSelected(true);
            QImage image = renderOf(&button);
            // When selected, the green Sel icon is drawn 16 x 16 at (15, 11), so (30, 26) is its
            // last pixel, and the background is (25, 25, 25).
            QVERIFY(near(image.pixel(22, 18), green));
            QVERIFY(near(image.pixel(30, 26), green));   // 16 x 16 at (15, 11)
            QVERIFY(near(image.pixel(5, 5), selectedBg));
            // iconPath keeps reporting the Def path even while the button is selected.
            QCOMPARE(button.iconPath(), dir.path() + "/iconDef.png");

            button.setSelected(false);
            image = renderOf(&button);
            // When not selected, the blue Def icon is drawn 15 x 15 from the same corner, so (30,
            // 26) already shows the (35, 35, 35) background.
            QVERIFY(near(image.pixel(22, 18), blue));
            QVERIFY(near(image.pixel(30, 26), normalBg));  // 15 x 15 ends one pixel sooner
            QVERIFY(near(image.pixel(5, 5), normalBg));
        }
    }

    void button_hoverFollowsMouseOnlyWhenNotSelected()
    {
        CustomButton button;
        button.resize(200, 40);
        QEvent enter(QEvent::Enter);
        QEvent leave(QEvent::Leave);

        // Enter and Leave are sent directly, so hover is tested without a real pointer; while
        // hovered, the background is (40, 40, 40).
        QApplication::sendEvent(&button, &enter);
        QVERIFY(button.isHovered());
        QVERIFY(near(renderOf(&button).pixel(5, 5), QColor(40, 40, 40)));
        QApplication::sendEvent(&button, &leave);
        QVERIFY(!button.isHovered());

        button.setSelected(true);
        // While the button is selected, Enter does not set hover, and deselecting does not bring
        // it back; only a later Enter does.
        QApplication::sendEvent(&button, &enter);
        QVERIFY(!button.isHovered());
        button.setSelected(false);
        QVERIFY(!button.isHovered());
        QVERIFY(near(renderOf(&button).pixel(5, 5), QColor(35, 35, 35)));
        QApplication::sendEvent(&button, &enter);
        QVERIFY(button.isHovered());
    }

    // ---- FlowLayout ----

    void flow_wrapsWhenNextItemPassesRightEdge_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QPoint>>("positions");
        // Items 100 x 30, spacing 10 across and 5 down, margins 0.
        QTest::newRow("three in a row") << 400 << QList<QPoint>{{0, 0}, {110, 0}, {220, 0}};
        // Two items cover 0 to 209, so at width 300 a third item at x 220 would end at 320, past
        // the right edge, and it wraps down to y 30 + 5 = 35.
        QTest::newRow("two per row") << 300 << QList<QPoint>{{0, 0}, {110, 0}, {0, 35}};
        // Wrapping compares an item's x plus its width with the rectangle's right(), which is
        // width - 1. At 210 the second item gives 110 + 100 = 210 > 209 and wraps; at 211 it gives
        // 210 > 210, which is false, so it stays on the row.
        QTest::newRow("second ends one past the edge") << 210 << QList<QPoint>{{0, 0}, {0, 35}, {0, 70}};
        QTest::newRow("second just fits") << 211 << QList<QPoint>{{0, 0}, {110, 0}, {0, 35}};
        // An item wider than the layout is never shrunk; it still starts a row, so each item gets
        // a row of its own.
        QTest::newRow("narrower than one item") << 50 << QList<QPoint>{{0, 0}, {0, 35}, {0, 70}};
    }

    void flow_wrapsWhenNextItemPassesRightEdge()
    {
        QFETCH(int, width);
        QFETCH(QList<QPoint>, positions);
        QWidget host;
        auto* flow = new FlowLayout(&host, 0, 10, 5);
        QList<QWidget*> items;
        for (int i = 0; i < 3; ++i) {
            items << fixedWidget(&host, 100, 30);
            flow->addWidget(items.last());
        }
        // setGeometry places the children directly, so the layout runs without showing the host or
        // running an event loop.
        flow->setGeometry(QRect(0, 0, width, 500));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(items[i]->pos(), positions[i]);
            QCOMPARE(items[i]->size(), QSize(100, 30));
        }
        // heightForWidth matches the rows that were laid out: the last row's top plus its 30 px
        // height.
        QCOMPARE(flow->heightForWidth(width), positions.last().y() + 30);
    }

    void flow_marginsShiftRowsAndHeight()
    {
        QWidget host;
        // setContentsMargins on the next line sets the real margins; the spacing is 4 across and 6
        // down.
        auto* flow = new FlowLayout(&host, -1, 4, 6);
        flow->setContentsMargins(30, 2, 0, 0);
        QList<QWidget*> items;
        for (int i = 0; i < 3; ++i) {
            items << fixedWidget(&host, 50, 20);
            flow->addWidget(items.last());
        }
        flow->setGeometry(QRect(0, 0, 140, 300));  // effective 30..139: two per row
        QCOMPARE(items[0]->pos(), QPoint(30, 2));
        // The second item sits at 30 + 50 + 4 = 84. A third at 84 + 54 = 138 would end at 188,
        // past 139, so it wraps to y 2 + 20 + 6 = 28.
        QCOMPARE(items[1]->pos(), QPoint(84, 2));
        QCOMPARE(items[2]->pos(), QPoint(30, 28));
        QCOMPARE(flow->heightForWidth(140), 2 + 20 + 6 + 20);
    }

    void flow_emptyLayoutAndOutOfRangeIndexes()
    {
        QWidget host;
        auto* flow = new FlowLayout(&host, -1, -1, -1);
        flow->setContentsMargins(5, 7, 0, 11);
        // An empty layout's height is just its top and bottom margins, 7 + 11 = 18; the left
        // margin plays no part.
        QCOMPARE(flow->heightForWidth(300), 7 + 11);
        QCOMPARE(flow->itemAt(0), nullptr);
        // Out-of-range indexes, whether negative or equal to count(), return null instead of
        // failing.
        QCOMPARE(flow->takeAt(-1), nullptr);
        flow->addWidget(fixedWidget(&host, 10, 10));
        QCOMPARE(flow->count(), 1);
        QCOMPARE(flow->itemAt(flow->count()), nullptr);
        QCOMPARE(flow->takeAt(1), nullptr);
        QVERIFY(flow->hasHeightForWidth());
        // The layout claims no expanding direction, and its size hint equals its minimum size.
        QCOMPARE(flow->expandingDirections(), Qt::Orientations());
        QCOMPARE(flow->sizeHint(), flow->minimumSize());
    }
};

// QTEST_MAIN creates the QApplication that these widget tests need and runs every private slot as
// a test.
QTEST_MAIN(TestCommonWidgets)
#include "test_common_widgets.moc"
