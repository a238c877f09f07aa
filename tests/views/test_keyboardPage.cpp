// The keyboard view against the shipped layouts and small fixtures: the slot
// map, choosing a key, colouring by click and drag, side LEDs and tool tips.
#include "keyboardPage.h"

#include "ArrowWidget.h"
#include "dragShowArea.h"
#include "keyboardButCustom.h"
#include "keyboardKeyTool.h"
#include "modelManifest.h"
#include "sideLightButtonCustom.h"
#include "testSupport.h"
#include "viewsTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>

namespace {

// Lines collected while a DebugCapture is alive; each new capture empties the list, so a test sees
// only the messages logged after it started.
QStringList g_debugLines;

// Ignores the message type and context and keeps only the text, so a test can look for one exact
// log line.
void collectDebug(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_debugLines.append(text);
}

// Scoped guard: the constructor empties the collected lines and installs collectDebug while
// keeping the handler it replaces, and the destructor puts that handler back, so messages go to
// their usual place once the capture's scope ends.
struct DebugCapture {
    DebugCapture() { g_debugLines.clear(); previous = qInstallMessageHandler(collectDebug); }
    ~DebugCapture() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};

// Each call to load builds a new keyboardPage and three new spies, so calling load twice in a test
// restarts every signal count from zero for the second model.
class KeyboardView : public ::testing::Test {
protected:
    void load(const QString& model)
    {
        view = std::make_unique<keyboardPage>(104);
        // The spies are attached before setKeyboardModel, so the load signal is already counted by
        // the time load returns, as the tests assert right after it.
        loaded = std::make_unique<QSignalSpy>(view.get(), &keyboardPage::sigKeyboardAlreadyLoad);
        clicked = std::make_unique<QSignalSpy>(view.get(), &keyboardPage::sigKeyboardClicked);
        colourChanged = std::make_unique<QSignalSpy>(view.get(), &keyboardPage::sigUpdateCustomLight);
        view->setKeyboardModel(model, 108);
        view->show();
    }
    // Looks a key up by its usage number in the view's map; the result is null when the loaded
    // model has no key with that usage.
    keyboardButCustom* key(int usage) const { return view->keyButtonMap().value(usage); }
    void click(int usage) const { key(usage)->click(); }
    // The drag area is found as a dragShowArea child of the view, not through a member of the
    // view.
    dragShowArea* dragArea() const { return view->findChild<dragShowArea*>(); }
    // the drag area's coordinates of a key's drag test point
    static QPoint testPoint(const keyboardButCustom* k) { return QPoint(k->posX() + 10, k->posY() + 10); }

    // Both flags are set because lighting mode alone does not make clicks select keys, as
    // LightingClicksSelectOnlyWhileEditingCustomLight shows.
    void enterCustomLightEditing()
    {
        view->setLightingMode(true);
        view->setCustomLightEditMode(true);
    }
    // Sorting the usages ascending lets tests compare against a fixed list whatever order
    // selectedKeys returns.
    QList<int> selectedUsages() const
    {
        QList<int> usages;
        for (const keyboardButCustom* k : view->selectedKeys())
            usages.append(k->keyDec());
        std::sort(usages.begin(), usages.end());
        return usages;
    }

    std::unique_ptr<keyboardPage> view;
    std::unique_ptr<QSignalSpy> loaded, clicked, colourChanged;
};

// ---- loading ----------------------------------------------------------------

TEST_F(KeyboardView, EveryModelFillsTheWholeGridInSlotOrder)
{
    // Every layout model named by the project manifest is loaded in turn; the empty-list assert
    // keeps the loop from passing without checking anything.
    const QStringList models = modelManifest::layoutModels(modelManifest::readProjectManifest());
    ASSERT_FALSE(models.isEmpty());
    for (const QString& name : models) {
        const std::string model = name.toStdString();
        load(name);
        ASSERT_EQ(loaded->count(), 1) << model;
        EXPECT_EQ(view->size(), QSize(720, 230));
        // The two grid names share the address of their first cell, so they are one storage, and a
        // check on one holds for the other.
        EXPECT_EQ(&view->keyButtonGrid[0][0], &view->keyGrid[0][0]);
        // The grid is 6 rows by 22 columns, and every cell must hold a button even where the
        // layout has no key there.
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 22; ++c) {
                keyboardButCustom* k = view->keyGrid[r][c];
                ASSERT_NE(k, nullptr) << model << " " << r << "," << c;
                EXPECT_EQ(k->row(), r);
                EXPECT_EQ(k->column(), c);
                // A usage of 0 marks a filler cell that has zero size; every other cell must be
                // the very button the usage map returns for its usage.
                if (k->keyDec() == 0) {
                    EXPECT_EQ(k->size(), QSize(0, 0));
                } else {
                    EXPECT_EQ(view->keyButtonMap().value(k->keyDec()), k);
                }
            }
        }
        // None of the manifest's models has side LEDs, so the side LED list stays empty for all of
        // them.
        EXPECT_FALSE(view->hasSideLight());
        EXPECT_TRUE(view->sideLightButtons().isEmpty());
    }
}

TEST_F(KeyboardView, SlotMapOfTheFullSizeModel)
{
    load(QStringLiteral("Board26"));
    // Usages with their expected slots, including the negative usage -10 in row 5; comparing with
    // keyGrid shows the map and the grid hold the same button.
    struct Slot { int usage, row, column; };
    for (const Slot& s : {Slot{41, 0, 0}, Slot{127, 0, 21}, Slot{53, 1, 0}, Slot{42, 1, 14}, Slot{49, 2, 14},
                          Slot{40, 3, 14}, Slot{229, 4, 14}, Slot{88, 4, 21}, Slot{-10, 5, 11}, Slot{99, 5, 20}}) {
        ASSERT_NE(key(s.usage), nullptr) << s.usage;
        EXPECT_EQ(key(s.usage)->row(), s.row) << s.usage;
        EXPECT_EQ(key(s.usage)->column(), s.column) << s.usage;
        EXPECT_EQ(view->keyGrid[s.row][s.column], key(s.usage));
    }
    // buttons sit 10 pixels in from the picture coordinates (the frame margin)
    EXPECT_EQ(key(41)->geometry().topLeft(), QPoint(key(41)->posX(), key(41)->posY()));
}

TEST_F(KeyboardView, ModelsWithoutKeypadLackItsKeys)
{
    // Board25 lacks all six of these usages, while Board22 has 83 but not 215, so a model can have
    // only some of them.
    load(QStringLiteral("Board25"));
    for (int usage : {83, 84, 88, 98, 215, 127})
        EXPECT_FALSE(view->keyButtonMap().contains(usage)) << usage;
    load(QStringLiteral("Board22"));
    EXPECT_TRUE(view->keyButtonMap().contains(83));
    EXPECT_FALSE(view->keyButtonMap().contains(215));
}

TEST_F(KeyboardView, PictureStyleSheetNamesThePictureBesideTheProgram)
{
    load(QStringLiteral("Board26"));
    // The expected picture path is the program's directory plus images/hidImages and the file
    // Keyboard_ followed by the model name.
    const QString picture = QCoreApplication::applicationDirPath() + QStringLiteral("/images/hidImages/Keyboard_Board26.png");
    EXPECT_EQ(view->findChild<QFrame*>(QStringLiteral("frame"))->styleSheet(),
              QStringLiteral("QFrame#frame{border-image: url(\"%1\");}").arg(picture));
}

TEST(KeyboardPictureStyle, AFolderWithParenthesesStillShowsThePicture)
{
    // The folder name holds parentheses, an extra closing parenthesis and double quotes,
    // characters that must survive inside the style sheet's url(); QTemporaryDir replaces the
    // XXXXXX part to make the name unique.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quorix (x)) \"q\" XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Keyboard_Test.png"));
    // A solid red picture lets any pixel of the frame show whether the border image was drawn at
    // all.
    QImage red(20, 20, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(path));

    QFrame frame;
    frame.setObjectName(QStringLiteral("frame"));
    frame.resize(40, 40);
    frame.setStyleSheet(keyboardPage::frameStyleSheet(path));
    // The centre pixel is red only if the style sheet from frameStyleSheet was accepted and its
    // path led to the picture.
    const QImage shot = frame.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(20, 20)), QColor(255, 0, 0));
}

TEST_F(KeyboardView, MissingLayoutLeavesThePictureOnly)
{
    // The capture is set up before loading, so the log line written by the failed load is
    // collected.
    DebugCapture capture;
    load(QStringLiteral("NoSuchModel"));
    // A missing layout gives no load signal, an empty usage map and an unfilled grid.
    EXPECT_EQ(loaded->count(), 0);
    EXPECT_TRUE(view->keyButtonMap().isEmpty());
    EXPECT_EQ(view->keyGrid[0][0], nullptr);
    EXPECT_TRUE(g_debugLines.contains(
        QStringLiteral("------------------------ loadKeyboardInfo => fp == NULL -------------------------")));
}

TEST_F(KeyboardView, UnparsableLayoutGivesNoKeysAndNoSignal)
{
    // A layout that cannot be parsed gives the same result as a missing one: no signal and no
    // keys.
    load(QStringLiteral("TestBroken"));
    EXPECT_EQ(loaded->count(), 0);
    EXPECT_TRUE(view->keyButtonMap().isEmpty());
}

TEST_F(KeyboardView, DamagedLayoutStillFillsEveryCell)
{
    load(QStringLiteral("TestDamaged"));
    // A damaged layout still loads and emits the load signal once.
    ASSERT_EQ(loaded->count(), 1);
    EXPECT_FALSE(view->hasSideLight());
    EXPECT_EQ(view->keyGrid[0][0]->keyDec(), 41);
    EXPECT_EQ(view->keyGrid[0][1]->keyDec(), 0);   // the entry without "Width"
    EXPECT_EQ(view->keyGrid[0][2]->keyDec(), 59);
    EXPECT_EQ(view->keyGrid[1][21]->keyDec(), 25); // entries beyond column 21 ignored
    // Usage 26 lies beyond column 21, so it never enters the usage map.
    EXPECT_FALSE(view->keyButtonMap().contains(26));
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 22; ++c)
            ASSERT_NE(view->keyGrid[r][c], nullptr) << r << "," << c;
}

// ---- choosing a key -----------------------------------------------------------

TEST_F(KeyboardView, ClickEmitsUsageAndTheQuotedCaption)
{
    load(QStringLiteral("Board26"));
    // The click signal carries the usage and the caption wrapped in double quotes; a size of 5
    // means three characters plus the two quotes.
    click(41);
    ASSERT_EQ(clicked->count(), 1);
    EXPECT_EQ(clicked->at(0).at(0).toInt(), 41);
    const QString caption = clicked->at(0).at(1).toString();
    EXPECT_EQ(caption, QStringLiteral("\"Esc\""));
    EXPECT_EQ(caption.size(), 5);
    EXPECT_TRUE(key(41)->isSelected());

    click(49);
    ASSERT_EQ(clicked->count(), 2);
    // The outer quotes are added even when the caption itself holds a quote character.
    EXPECT_EQ(clicked->at(1).at(1).toString(), QStringLiteral("\"\\\"|\""));
    // Choosing another key moves the selection, so outside lighting mode only one key is selected
    // at a time.
    EXPECT_FALSE(key(41)->isSelected());
    EXPECT_TRUE(key(49)->isSelected());
}

TEST_F(KeyboardView, FnAndTheCurrentKeyAgainChangeNothing)
{
    load(QStringLiteral("Board26"));
    click(4);
    // Clicking key 4 again and clicking -10 emit nothing: the count stays at the first click's
    // single emission, and -10 never becomes selected.
    click(4);
    click(-10);
    EXPECT_EQ(clicked->count(), 1);
    EXPECT_TRUE(key(4)->isSelected());
    EXPECT_FALSE(key(-10)->isSelected());
}

TEST_F(KeyboardView, KeyFunctionViewShowsOrHidesTheChosenKey)
{
    load(QStringLiteral("Board26"));
    click(4);
    // With both flags false the chosen key loses its selected look, and with both true it gets it
    // back, so the view remembers the chosen key across the change.
    view->setKeyFunctionView(false, false);
    EXPECT_FALSE(key(4)->isSelected());
    view->setKeyFunctionView(true, true);
    EXPECT_TRUE(key(4)->isSelected());
}

// The keys repaint only on a colour change, so a change of view must ask for
// the repaint itself, or the old look would stay on screen.
TEST_F(KeyboardView, ChangingTheViewRepaintsTheKeys)
{
    // Counts paint events on the key it watches; returning false lets the key still handle each
    // event.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    };
    load(QStringLiteral("Board26"));
    PaintCounter counter;
    key(4)->installEventFilter(&counter);
    // Runs the event loop for about 60 ms so pending paints are done before the counter is reset.
    const auto settle = [] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    settle();
    // Each change of view must lead to at least one paint of the key.
    const std::function<void()> changes[] = {
        [&] { view->setKeyFunctionView(false, false); },
        [&] { view->setCustomLightEditMode(true); },
        [&] { view->setCustomLightEditMode(false); },
        [&] { view->setKeyFunctionView(true, true); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        counter.paints = 0;
        changes[i]();
        // Polls until the key has painted at least once; a change that brings no paint fails here
        // with its index.
        EXPECT_TRUE(quorixtest::waitUntil([&] { return counter.paints > 0; })) << "change " << i;
        settle();
    }
    counter.paints = 0;
    // Setting the key's current colour again must not paint, so a colour that does not change
    // leaves the key alone.
    key(4)->setColor(key(4)->color());
    settle();
    EXPECT_EQ(counter.paints, 0);
}

// ---- colouring ---------------------------------------------------------------------

TEST_F(KeyboardView, LightingClicksSelectOnlyWhileEditingCustomLight)
{
    load(QStringLiteral("Board26"));
    view->setLightingMode(true);
    // In lighting mode without custom-light editing a click neither selects the key nor emits the
    // click signal.
    click(4);
    EXPECT_TRUE(view->selectedKeys().isEmpty());
    EXPECT_EQ(clicked->count(), 0);

    view->setCustomLightEditMode(true);
    EXPECT_TRUE(dragArea()->isVisible());
    click(4);
    click(5);
    EXPECT_EQ(selectedUsages(), (QList<int>{4, 5}));
    click(4);  // a second click unselects
    EXPECT_EQ(selectedUsages(), (QList<int>{5}));
    EXPECT_FALSE(key(4)->isSelected());
    // Selection clicks in editing mode never emit the click signal, which is kept for choosing a
    // key.
    EXPECT_EQ(clicked->count(), 0);
}

// The largest difference of one pixel between two images of the same size,
// as the sum of the red, green and blue differences.
int largestDifference(const QImage& a, const QImage& b)
{
    // Only the overlapping area is compared when the sizes differ; the sum ranges from 0 to 765
    // and alpha is ignored.
    int largest = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            largest = std::max(largest, std::abs(p.red() - q.red()) + std::abs(p.green() - q.green())
                                            + std::abs(p.blue() - q.blue()));
        }
    return largest;
}

// A selected key stays selected until it is clicked again, so the next colour
// paints it too: the selection shows on every key colour, the view says how to
// clear it, and Escape clears it.
TEST_F(KeyboardView, CustomLightSelectionIsVisibleAndClearable)
{
    load(QStringLiteral("Board26"));
    // The view is made the active window so the Escape key press below reaches it.
    QApplication::setActiveWindow(view.get());
    EXPECT_TRUE(view->toolTip().isEmpty());
    enterCustomLightEditing();
    EXPECT_FALSE(view->toolTip().isEmpty()) << "a hint how to select and clear";
    // Keys lit in the colours the highlights use, and in white.
    for (const QColor& colour : {QColor(255, 49, 53, 180), QColor(255, 255, 255, 180), QColor(0, 0, 0, 128)}) {
        SCOPED_TRACE(colour.name().toStdString());
        key(4)->setColor(colour);
        key(5)->setColor(colour);
        click(4);
        ASSERT_TRUE(key(4)->isSelected());
        // Some pixel of the selected key must differ from its unselected twin by at least 200, for
        // each of the three colours, including white and half-transparent black.
        EXPECT_GE(largestDifference(key(4)->grab().toImage(), key(5)->grab().toImage()), 200)
            << "the selected key looks selected";
        // A second click unselects, so each colour starts with no key selected.
        click(4);
    }
    click(4);
    click(5);
    // Escape clears the whole selection, so the colour set afterwards does not reach key 4.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_TRUE(view->selectedKeys().isEmpty());
    EXPECT_FALSE(key(4)->isSelected());
    EXPECT_FALSE(key(5)->isSelected());
    view->setSelectedKeysColor(10, 20, 30);
    EXPECT_NE(key(4)->color(), QColor(10, 20, 30, 180));

    view->setCustomLightEditMode(false);
    EXPECT_TRUE(view->toolTip().isEmpty());
}

TEST_F(KeyboardView, SelectedKeysTakeTheColourWithAlpha180)
{
    load(QStringLiteral("Board26"));
    enterCustomLightEditing();
    view->setSelectedKeysColor(10, 20, 30);
    // With nothing selected, setting a colour emits no signal.
    EXPECT_EQ(colourChanged->count(), 0);  // nothing selected

    click(4);
    const QColor before = key(5)->color();
    view->setSelectedKeysColor(10, 20, 30);
    EXPECT_EQ(colourChanged->count(), 1);
    // The colour is stored with alpha 180, and unselected key 5 keeps its earlier colour.
    EXPECT_EQ(key(4)->color(), QColor(10, 20, 30, 180));
    EXPECT_EQ(key(5)->color(), before);
}

TEST_F(KeyboardView, DragSelectsTheSameKeysInEitherDirection)
{
    load(QStringLiteral("Board26"));
    enterCustomLightEditing();
    // from just before Q's test point to just after W's: Q and W of the top letter row
    const QPoint a = testPoint(key(20)) - QPoint(1, 1);
    const QPoint b = testPoint(key(26)) + QPoint(1, 1);
    view->onDragArea(a.x(), a.y(), b.x(), b.y());
    const QList<int> forward = selectedUsages();
    EXPECT_EQ(forward, (QList<int>{20, 26}));
    // Swapped and mixed corners give the same set, so the rectangle is normalised before keys are
    // tested.
    view->onDragArea(b.x(), b.y(), a.x(), a.y());
    EXPECT_EQ(selectedUsages(), forward);
    view->onDragArea(b.x(), a.y(), a.x(), b.y());
    EXPECT_EQ(selectedUsages(), forward);
}

TEST_F(KeyboardView, DragBoundsAreIncluded)
{
    load(QStringLiteral("Board26"));
    enterCustomLightEditing();
    const QPoint p = testPoint(key(41));
    // A zero-size rectangle lying exactly on a test point selects that key, so the bounds count as
    // inside.
    view->onDragArea(p.x(), p.y(), p.x(), p.y());
    EXPECT_EQ(selectedUsages(), (QList<int>{41}));
}

TEST_F(KeyboardView, SecondDragClearsEveryEarlierMark)
{
    load(QStringLiteral("Board26"));
    enterCustomLightEditing();
    click(44);  // a click-selected key is cleared by the next drag as well
    const QPoint q = testPoint(key(20));
    view->onDragArea(q.x(), q.y(), q.x(), q.y());
    const QPoint a = testPoint(key(4));
    // Each drag replaces all earlier marks, including the click-selected key 44 and the key 20
    // from the first drag.
    view->onDragArea(a.x(), a.y(), a.x(), a.y());
    EXPECT_EQ(selectedUsages(), (QList<int>{4}));
    EXPECT_FALSE(key(20)->isSelected());
    EXPECT_FALSE(key(44)->isSelected());
    EXPECT_TRUE(key(4)->isSelected());

    // Leaving editing mode hides the drag area and clears the selection.
    view->setCustomLightEditMode(false);
    EXPECT_FALSE(dragArea()->isVisible());
    EXPECT_TRUE(view->selectedKeys().isEmpty());
    EXPECT_FALSE(key(4)->isSelected());
}

TEST_F(KeyboardView, MouseDragOnTheDragAreaSelectsKeys)
{
    load(QStringLiteral("Board26"));
    enterCustomLightEditing();
    QSignalSpy dragged(dragArea(), &dragShowArea::sigDragArea);
    // from beyond Z's lower right to above-left of A (test points of A, S, Z, X inside)
    const QPoint start = testPoint(key(27)) + QPoint(2, 2);
    const QPoint end = testPoint(key(4)) - QPoint(2, 2);
    viewsTest::press(dragArea(), start);
    viewsTest::move(dragArea(), (start + end) / 2);
    viewsTest::release(dragArea(), end);
    ASSERT_EQ(dragged.count(), 1);
    // The signal keeps the start x first and the end y fourth, as dragged, without normalising the
    // corners.
    EXPECT_EQ(dragged.at(0).at(0).toInt(), start.x());
    EXPECT_EQ(dragged.at(0).at(3).toInt(), end.y());
    // The box holds the test points of usages 4, 22, 27 and 29, so exactly those four are
    // selected.
    EXPECT_EQ(selectedUsages(), (QList<int>{4, 22, 27, 29}));
}

// ---- drag area -----------------------------------------------------------------

TEST(DragArea, RectangleIsDrawnOnlyWhileDraggingAndClamped)
{
    dragShowArea area;
    area.resize(100, 60);
    QSignalSpy dragged(&area, &dragShowArea::sigDragArea);
    // True where red exceeds green by more than 40, which the translucent red rectangle gives over
    // the window colour.
    auto redAt = [&area](QPoint p) {
        const QColor c(area.grab().toImage().pixel(p));
        return c.red() - c.green() > 40;  // the translucent red over the window colour
    };

    viewsTest::press(&area, QPoint(10, 10));
    // A press alone draws nothing; the rectangle appears only after a move.
    EXPECT_FALSE(redAt(QPoint(30, 30)));
    viewsTest::move(&area, QPoint(500, 500));  // clamped to the area
    // The drawn rectangle is clamped to the 100 by 60 area, so a point near the far corner is red.
    EXPECT_TRUE(redAt(QPoint(30, 30)));
    EXPECT_TRUE(redAt(QPoint(95, 55)));
    viewsTest::release(&area, QPoint(500, 500));
    // Releasing removes the rectangle.
    EXPECT_FALSE(redAt(QPoint(30, 30)));
    ASSERT_EQ(dragged.count(), 1);
    // The signal carries the raw end 500,500, not the clamped one.
    EXPECT_EQ(dragged.at(0), (QList<QVariant>{10, 10, 500, 500}));  // the end is not clamped

    // a move with another button held draws from the last start point
    viewsTest::press(&area, QPoint(50, 50), Qt::RightButton);
    viewsTest::move(&area, QPoint(30, 30), Qt::RightButton);
    // The point 20,20 lies between 10,10 and 30,30 but not between 50,50 and 30,30, so the
    // rectangle starts from the last left-button press.
    EXPECT_TRUE(redAt(QPoint(20, 20)));
    viewsTest::release(&area, QPoint(30, 30), Qt::RightButton);
    // A release with the right button emits nothing.
    EXPECT_EQ(dragged.count(), 1);
}

// ---- side LEDs -----------------------------------------------------------------------

TEST_F(KeyboardView, SideLedsAppearOnlyWhenValidAndAsked)
{
    load(QStringLiteral("TestSide"));
    ASSERT_TRUE(view->hasSideLight());
    const QList<sideLightButtonCustom*> leds = view->sideLightButtons();
    // The TestSide fixture has 33 LEDs, all hidden right after loading.
    ASSERT_EQ(leds.size(), 33);
    for (const sideLightButtonCustom* led : leds)
        EXPECT_FALSE(led->isVisible());
    // LED 8, the lowest of the left edge, at its picture place plus the offset
    EXPECT_EQ(leds[7]->geometry(), QRect(2 + 10, 190 + 10, 4, 12));

    // Only indices 7 to 20 show, 14 LEDs in all; the rest stay hidden even when LEDs are asked
    // for.
    view->setSideLightsVisible(true);
    int shown = 0;
    for (int i = 0; i < leds.size(); ++i) {
        EXPECT_EQ(leds[i]->isVisible(), i >= 7 && i <= 20) << i;
        shown += leds[i]->isVisible();
    }
    EXPECT_EQ(shown, 14);
    view->setSideLightsVisible(false);
    for (const sideLightButtonCustom* led : leds)
        EXPECT_FALSE(led->isVisible());
}

// ---- tool tips ---------------------------------------------------------------------

QList<ArrowWidget*> visibleToolTips(const keyboardPage* view)
{
    QList<ArrowWidget*> shown;
    // Tool tips are found as ArrowWidget children of the view, so hidden ones stay in the list
    // until they are removed.
    for (ArrowWidget* tip : view->findChildren<ArrowWidget*>()) {
        if (tip->isVisible())
            shown.append(tip);
    }
    return shown;
}

TEST_F(KeyboardView, HoverShowsTheCaptionAboveTheKey)
{
    load(QStringLiteral("Board26"));
    viewsTest::enter(key(52));
    QList<ArrowWidget*> tips = visibleToolTips(view.get());
    ASSERT_EQ(tips.size(), 1);
    keyboardKeyTool* tool = tips[0]->findChild<keyboardKeyTool*>();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->text(), QStringLiteral("' \""));
    // The tip is 200 by 90 pixels.
    EXPECT_EQ(tips[0]->size(), QSize(200, 90));
    const QPoint bottomCentre = key(52)->mapToGlobal(QPoint(key(52)->width() / 2, key(52)->height()));
    // Top-left is 97 left of the key's bottom centre and key height plus 90 above it, so for a key
    // 40 high at bottom centre (x, y) the tip's top-left is (x-97, y-130) and its bottom sits on
    // the key's top edge.
    EXPECT_EQ(tips[0]->pos(), bottomCentre - QPoint(97, key(52)->height() + 90));

    viewsTest::leave(key(52));
    // Leaving removes the tip entirely, not just hides it, since no ArrowWidget child is left.
    EXPECT_TRUE(view->findChildren<ArrowWidget*>().isEmpty());

    viewsTest::enter(key(49));
    EXPECT_EQ(visibleToolTips(view.get())[0]->findChild<keyboardKeyTool*>()->text(), QStringLiteral("\\|"));
    // hideKeyToolTips hides the visible tip without a leave; the following leave finds no visible
    // tip.
    view->hideKeyToolTips();
    EXPECT_TRUE(visibleToolTips(view.get()).isEmpty());
    viewsTest::leave(key(49));
}

TEST_F(KeyboardView, NoToolTipsOnTheLightingPage)
{
    load(QStringLiteral("Board26"));
    // In lighting mode hovering creates no tip, and a leave without a tip does nothing.
    view->setLightingMode(true);
    viewsTest::enter(key(4));
    EXPECT_TRUE(view->findChildren<ArrowWidget*>().isEmpty());
    viewsTest::leave(key(4));  // a leave without a tool tip does nothing

    // a mode change while the mouse is over a key
    view->setLightingMode(false);
    // A tip is created in key mode, and switching to lighting mode while the pointer is over the
    // key and then leaving must leave no tip behind.
    viewsTest::enter(key(4));
    view->setLightingMode(true);
    viewsTest::leave(key(4));
    view->setLightingMode(false);
    viewsTest::leave(key(4));
    EXPECT_TRUE(view->findChildren<ArrowWidget*>().isEmpty());
}

}  // namespace
