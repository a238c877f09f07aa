// The key button and side LED, painted offscreen and read back pixel by pixel.

#include "keyLightLayer.h"
#include "keyboardButCustom.h"
#include "sideLightButtonCustom.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

// Pixels come back premultiplied; a few units of rounding are expected in
// the colour of a translucent pixel.
bool near(const QColor& got, const QColor& want, int tolerance)
{
    const auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (want.alpha() == 0)
        return got.alpha() <= tolerance;
    return close(got.red(), want.red()) && close(got.green(), want.green()) && close(got.blue(), want.blue())
        && close(got.alpha(), want.alpha());
}

QString describe(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// What the widget paints itself, over nothing: in the view, whatever it leaves
// transparent shows the keyboard picture behind it.
QImage painted(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor pixel(QWidget& w, int x, int y)
{
    return painted(w).pixelColor(x, y);
}

// Counts the paints a widget really gets.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Delivers what is queued, and what that queues in turn, until passes of the
// event loop bring none of the counted paints. These widgets repaint only
// through update(), whose paint is a queued event and no timer's; an event a
// pass delivers may queue another for the next pass, so a few quiet passes in
// a row say that no paint is left to come from what was done before.
bool paintsSettled(std::initializer_list<const PaintCounter*> counters)
{
    const auto total = [&] {
        int paints = 0;
        for (const PaintCounter* counter : counters)
            paints += counter->paints;
        return paints;
    };
    constexpr int kQuietPasses = 3;
    int quiet = 0;
    for (int pass = 0; pass < 100 && quiet < kQuietPasses; ++pass) {
        const int before = total();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        quiet = total() == before ? quiet + 1 : 0;
    }
    return quiet == kQuietPasses;
}

// Shows the widget, waits for its first paint and for the paints of its show
// to end, and starts counting from zero.
void showAndSettle(QWidget& w, PaintCounter& counter)
{
    w.installEventFilter(&counter);
    w.show();
    QTRY_VERIFY(counter.paints > 0);
    QVERIFY2(paintsSettled({&counter}), "the widget's show kept painting");
    counter.paints = 0;
}

void hover(QWidget& w, bool on)
{
    QEvent e(on ? QEvent::Enter : QEvent::Leave);
    QApplication::sendEvent(&w, &e);
}

} // namespace

class TestKeyViews : public QObject
{
    Q_OBJECT
private slots:
    void keyButtonPaint_data();
    void keyButtonPaint();
    void keyButtonRepaintsOnlyWhenAsked_data();
    void keyButtonRepaintsOnlyWhenAsked();
    void keyButtonHoverSignals();
    void keyButtonKeepsItsKeyInfo();
    void layerPaintsTheLightViewAsTheKeyWould_data();
    void layerPaintsTheLightViewAsTheKeyWould();
    void layerRepaintsInsteadOfTheKey();
    void sideLed_data();
    void sideLed();
    void sideLedRepaintsOnlyOnAChange();
};

// Centre pixel: the inner fill; left edge: the outline.
void TestKeyViews::keyButtonPaint_data()
{
    QTest::addColumn<bool>("editView");
    QTest::addColumn<bool>("functionView");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("assigned");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("centre");
    QTest::addColumn<QColor>("edge");

    const QColor none(0, 0, 0, 0);
    const QColor green(0, 200, 0, 255);
    const QColor blue(10, 20, 200, 255);
    const QColor red(255, 49, 53, 255);
    const QColor redFill(255, 49, 53, 50);
    const QColor orange(255, 128, 0, 255);
    const QColor orangeFill(255, 128, 0, 50);
    const QColor dim(0, 0, 0, 128);
    const QColor defaultLight(0, 0, 0, 180);

    QTest::newRow("light view") << false << false << false << false << false << false << green << green << green;
    QTest::newRow("light view, default colour") << false << false << false << false << false << false
                                                 << defaultLight << defaultLight << defaultLight;
    QTest::newRow("light view ignores the key state") << false << false << true << true << true << true
                                                       << green << green << green;
    QTest::newRow("function view, idle: invisible") << false << true << false << false << false << false
                                                     << green << none << none;
    QTest::newRow("function view, hovered") << false << true << true << false << false << false << green << redFill << red;
    QTest::newRow("function view, selected") << false << true << false << true << false << false << green << orangeFill << orange;
    QTest::newRow("function view, selected and hovered") << false << true << true << true << false << false
                                                          << green << redFill << red;
    QTest::newRow("function view, assigned") << false << true << false << false << true << false << green << redFill << red;
    // Selection paints over the assigned look: two translucent fills, orange outline.
    QTest::newRow("function view, assigned and selected") << false << true << false << true << true << false
                                                           << green << QColor(255, 93, 24, 90) << orange;
    QTest::newRow("edit view, black key") << true << true << false << false << false << false << defaultLight << dim << dim;
    QTest::newRow("edit view, black key hovered") << true << false << true << false << false << false
                                                  << defaultLight << dim << red;
    QTest::newRow("edit view, coloured key") << true << false << false << false << false << false << blue << blue << blue;
    QTest::newRow("edit view, coloured key marked") << true << false << false << false << false << true << blue << blue << red;
    QTest::newRow("edit view, coloured key selected") << true << false << false << true << false << false << blue << blue << red;
    QTest::newRow("edit view wins over the function view") << true << true << false << false << true << false
                                                           << blue << blue << blue;
}

void TestKeyViews::keyButtonPaint()
{
    QFETCH(bool, editView);
    QFETCH(bool, functionView);
    QFETCH(bool, hovered);
    QFETCH(bool, selected);
    QFETCH(bool, assigned);
    QFETCH(bool, marked);
    QFETCH(QColor, light);
    QFETCH(QColor, centre);
    QFETCH(QColor, edge);

    keyboardButCustom key;
    key.setKeySize(34, 38);
    key.setCustomLightEditMode(editView);
    key.setKeyFunctionView(functionView);
    key.setSelected(selected, true);
    key.setAssigned(assigned);
    key.setMarked(marked);
    key.setColor(light);
    if (hovered)
        hover(key, true);

    const QColor gotCentre = pixel(key, 17, 19);
    const QColor gotEdge = pixel(key, 0, 19);
    QVERIFY2(near(gotCentre, centre, 4), qPrintable("centre " + describe(gotCentre)));
    QVERIFY2(near(gotEdge, edge, 4), qPrintable("edge " + describe(gotEdge)));
    // Outside the rounded corner nothing is drawn.
    QVERIFY(pixel(key, 0, 0).alpha() < 128);
}

void TestKeyViews::keyButtonRepaintsOnlyWhenAsked_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("repaints");
    QTest::newRow("setSelected with repaint") << 0 << true;
    QTest::newRow("setSelected without repaint") << 1 << false;
    QTest::newRow("setColor") << 2 << true;
    QTest::newRow("setAssigned") << 3 << true;
    QTest::newRow("setMarked") << 4 << false;
    QTest::newRow("setKeyFunctionView") << 5 << false;
    QTest::newRow("setCustomLightEditMode") << 6 << false;
    QTest::newRow("setColor with the colour it has") << 7 << false;
    QTest::newRow("setColor with another alpha") << 8 << true;
}

void TestKeyViews::keyButtonRepaintsOnlyWhenAsked()
{
    QFETCH(int, operation);
    QFETCH(bool, repaints);

    keyboardButCustom key;
    key.setKeySize(34, 38);
    PaintCounter counter;
    showAndSettle(key, counter);
    QVERIFY(!QTest::currentTestFailed());

    switch (operation) {
    case 0: key.setSelected(true, true); break;
    case 1: key.setSelected(true, false); break;
    case 2: key.setColor(Qt::red); break;
    case 3: key.setAssigned(true); break;
    case 4: key.setMarked(true); break;
    case 5: key.setKeyFunctionView(false); break;
    case 6: key.setCustomLightEditMode(true); break;
    case 7: key.setColor(QColor(0, 0, 0, 180)); break;
    case 8: key.setColor(QColor(0, 0, 0, 181)); break;
    }
    if (repaints) {
        QTRY_VERIFY(counter.paints > 0);
    } else {
        // Room for a paint that must not come: update() queues it at once, so
        // the wait's first pass already delivers it, and a slow machine can
        // only hide a fault here, never fail the test.
        QTest::qWait(50);
        QCOMPARE(counter.paints, 0);
    }
}

void TestKeyViews::keyButtonHoverSignals()
{
    keyboardButCustom key;
    key.setKeySize(34, 38);
    QSignalSpy entered(&key, &keyboardButCustom::sigCustomButMouseEnter);
    QSignalSpy left(&key, &keyboardButCustom::sigCustomButMouseLeave);
    hover(key, true);
    QCOMPARE(entered.count(), 1);
    QVERIFY(near(pixel(key, 0, 19), QColor(255, 49, 53, 255), 4));
    hover(key, false);
    QCOMPARE(left.count(), 1);
    QVERIFY(near(pixel(key, 0, 19), QColor(0, 0, 0, 0), 4));
}

void TestKeyViews::keyButtonKeepsItsKeyInfo()
{
    keyboardButCustom key;
    QCOMPARE(key.color(), QColor(0, 0, 0, 180));
    QVERIFY(!key.isSelected());
    key.setKeySize(40, 30);
    QCOMPARE(key.size(), QSize(40, 30));
    key.setKeyPosition(12, 34);
    key.setKeyInfo(41, QStringLiteral("\"Esc\""));
    key.setRowAndColumn(5, 21);
    key.setSelected(true, false);
    QCOMPARE(key.posX(), 12);
    QCOMPARE(key.posY(), 34);
    QCOMPARE(key.keyDec(), 41);
    QCOMPARE(key.keyCharacter(), QStringLiteral("\"Esc\""));
    QCOMPARE(key.row(), 5);
    QCOMPARE(key.column(), 21);
    QVERIFY(key.isSelected());
    // The next paint shows a selection made without a repaint.
    QVERIFY(near(pixel(key, 0, 15), QColor(255, 128, 0, 255), 4));
}

// Two views side by side: keys that paint themselves, and the same keys at
// other places in a view whose layer paints their light view. Every pixel of
// each key must come out the same, whatever view the key is in.
void TestKeyViews::layerPaintsTheLightViewAsTheKeyWould_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<int>("view");   // 0 light, 1 key function (selected), 2 custom-light edit
    QTest::newRow("light view") << QColor(0, 200, 0, 180) << QColor(10, 20, 200, 180) << 0;
    QTest::newRow("light view, two alphas") << QColor(255, 128, 0, 255) << QColor(90, 0, 40, 120) << 0;
    QTest::newRow("light view, black and white") << QColor(0, 0, 0, 180) << QColor(255, 255, 255, 180) << 0;
    QTest::newRow("key-function view paints itself") << QColor(0, 200, 0, 180) << QColor(10, 20, 200, 180) << 1;
    QTest::newRow("edit view paints itself") << QColor(0, 200, 0, 180) << QColor(10, 20, 200, 255) << 2;
}

void TestKeyViews::layerPaintsTheLightViewAsTheKeyWould()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(int, view);

    const QSize sizes[2] = {QSize(34, 38), QSize(60, 38)};
    const QColor colours[2] = {first, second};
    QWidget alone;
    QWidget layered;
    alone.resize(200, 60);
    layered.resize(200, 60);
    keyboardButCustom* keys[2][2] = {};
    for (int i = 0; i < 2; ++i) {
        for (int v = 0; v < 2; ++v) {
            auto* key = new keyboardButCustom(v == 0 ? &alone : &layered);
            key->setKeySize(sizes[i].width(), sizes[i].height());
            key->move(v == 0 ? 5 + 70 * i : 7 + 75 * i, v == 0 ? 5 : 11);
            key->setKeyFunctionView(view == 1);
            key->setCustomLightEditMode(view == 2);
            key->setSelected(view == 1, true);
            if (v == 1)
                keyLightLayer::adopt(key);
            // The second colour is set after adoption, as the engine does.
            key->setColor(first);
            key->setColor(colours[i]);
            keys[i][v] = key;
        }
    }
    QCOMPARE(keys[0][1]->paintedByLayer(), view == 0);
    const QImage a = painted(alone);
    const QImage b = painted(layered);
    for (int i = 0; i < 2; ++i) {
        for (int y = 0; y < sizes[i].height(); ++y) {
            for (int x = 0; x < sizes[i].width(); ++x) {
                const QColor want = a.pixelColor(keys[i][0]->pos() + QPoint(x, y));
                const QColor got = b.pixelColor(keys[i][1]->pos() + QPoint(x, y));
                QVERIFY2(near(got, want, 2), qPrintable(QStringLiteral("key %1 at (%2, %3): %4, alone %5")
                                                            .arg(i).arg(x).arg(y).arg(describe(got), describe(want))));
            }
        }
    }
}

// In the shown view a colour change is one paint of the layer; the key gets
// none. Leaving the light view gives the key its own paints back.
void TestKeyViews::layerRepaintsInsteadOfTheKey()
{
    QWidget view;
    view.resize(100, 60);
    auto* key = new keyboardButCustom(&view);
    key->setKeySize(34, 38);
    key->move(10, 10);
    key->setKeyFunctionView(false);
    keyLightLayer::adopt(key);
    auto* layer = view.findChild<keyLightLayer*>();
    QVERIFY(layer);
    PaintCounter keyPaints;
    PaintCounter layerPaints;
    key->installEventFilter(&keyPaints);
    layer->installEventFilter(&layerPaints);
    view.show();
    QTRY_VERIFY(layerPaints.paints > 0);
    QVERIFY2(paintsSettled({&keyPaints, &layerPaints}), "the view's show kept painting");
    keyPaints.paints = 0;
    layerPaints.paints = 0;

    key->setColor(QColor(1, 2, 3, 180));
    QTRY_VERIFY(layerPaints.paints > 0);
    QCOMPARE(keyPaints.paints, 0);

    key->setKeyFunctionView(true);
    key->setSelected(true, true);
    QTRY_VERIFY(keyPaints.paints > 0);
}

void TestKeyViews::sideLed_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QPoint>("middle");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QColor>("atMiddle");

    QTest::newRow("horizontal") << QSize(30, 6) << QColor(255, 0, 0) << QPoint(15, 3) << QPoint(0, 3) << QColor(255, 0, 0, 255);
    QTest::newRow("vertical") << QSize(6, 30) << QColor(0, 0, 255) << QPoint(3, 15) << QPoint(3, 0) << QColor(0, 0, 255, 255);
    QTest::newRow("default colour") << QSize(30, 6) << QColor() << QPoint(15, 3) << QPoint(29, 3) << QColor(0, 0, 0, 128);
    QTest::newRow("square shows nothing") << QSize(10, 10) << QColor(255, 0, 0) << QPoint(5, 5) << QPoint(0, 0) << QColor(0, 0, 0, 0);
}

void TestKeyViews::sideLed()
{
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    QFETCH(QPoint, middle);
    QFETCH(QPoint, end);
    QFETCH(QColor, atMiddle);

    sideLightButtonCustom led;
    led.setLedSize(size.width(), size.height());
    QCOMPARE(led.size(), size);
    if (colour.isValid())
        led.setColor(colour);
    led.setIndexAndValidStatus(3, 1);
    QCOMPARE(led.validStatus(), 1);

    const QImage image = painted(led);
    const QColor gotMiddle = image.pixelColor(middle);
    // The bar glows in its colour at the middle and fades out to both ends.
    QVERIFY2(near(gotMiddle, atMiddle, 20), qPrintable("middle " + describe(gotMiddle)));
    QVERIFY2(image.pixelColor(end).alpha() <= 20, qPrintable("end " + describe(image.pixelColor(end))));
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            brightest = std::max(brightest, image.pixelColor(x, y).alpha());
    QVERIFY(brightest <= std::max(atMiddle.alpha(), 0) + 4);
}

void TestKeyViews::sideLedRepaintsOnlyOnAChange()
{
    sideLightButtonCustom led;
    led.setLedSize(40, 4);
    PaintCounter counter;
    showAndSettle(led, counter);
    QVERIFY(!QTest::currentTestFailed());
    led.setColor(QColor(0, 0, 0, 128));   // its first colour
    // Room for a paint that must not come (see keyButtonRepaintsOnlyWhenAsked).
    QTest::qWait(50);
    QCOMPARE(counter.paints, 0);
    led.setColor(QColor(0, 0, 1, 128));
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(led.color(), QColor(0, 0, 1, 128));
}

QTEST_MAIN(TestKeyViews)
#include "test_keyviews.moc"
