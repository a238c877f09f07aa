// How the pacing threads' ticks reach the engine: counted, run in one call
// per moment in the order key, side, view, frame; effect ticks waiting for the
// refresh, frame or press that reads them (the frame's own order is tested
// with the stream); view refreshes only while a view
// can be seen. The ticks are counted here as a pacing thread counts them, with
// the threads themselves retired, so nothing depends on the clock.

#include "lightingTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using lightingtest::KeyGrid;
using lightingtest::Light;
using lightingtest::record;

constexpr int kRows = viewedLightEngine::kRows;
constexpr int kColumns = viewedLightEngine::kColumns;

class TickMailbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        keys.attach(engine);
        keys.view->show();
        // Retired as at the quit, the pacing threads never start: a set-up
        // still lets the effects tick, and the test counts every tick.
        for (viewedLightEngine* e : {&engine, &reference}) {
            e->retire();
            e->setSpeedAndBrightnessMax(4, 4, 4, 4);
        }
    }
    // Both engines set up alike.
    void configure(const Light& l)
    {
        for (viewedLightEngine* e : {&engine, &reference})
            e->setKeyboardLightConfig(record(l));
        ASSERT_TRUE(cellsMatchReference());
    }
    void countKeyTicks(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.countTick(viewedLightEngine::KeyTick);
    }
    static void runQueuedCalls() { QCoreApplication::processEvents(); }
    // The reference engine after n more ticks, run one by one.
    void tickReference(int n)
    {
        for (int i = 0; i < n; ++i)
            reference.onDviceUpdateAllKeyColor();
    }
    bool cellsMatchReference() const
    {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (engine.keyCellGrid()[r][c].color() != reference.keyCellGrid()[r][c].color()
                    || engine.keyCellGrid()[r][c].level != reference.keyCellGrid()[r][c].level)
                    return false;
        return true;
    }

    KeyGrid keys;
    viewedLightEngine engine;
    viewedLightEngine reference;
};

Light wave()
{
    Light l;
    l.type = 2;
    l.fullColor = true;
    return l;
}

// Effect ticks below the limit wait; the view refresh that comes runs them
// first, every one of them, and shows their result.
TEST_F(TickMailbox, EffectTicksRunBeforeTheRefreshThatShowsThem)
{
    configure(wave());
    countKeyTicks(viewedLightEngine::kDeferredTicks - 1);
    runQueuedCalls();
    EXPECT_TRUE(cellsMatchReference()) << "effect ticks ran without a reader";

    engine.countTick(viewedLightEngine::ViewTick);
    runQueuedCalls();
    tickReference(viewedLightEngine::kDeferredTicks - 1);
    EXPECT_TRUE(cellsMatchReference());
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            ASSERT_EQ(keys.buttons[r][c]->color(), engine.keyDisplayGrid()[r][c]) << r << ", " << c;
}

// With nothing reading them (no view, no stream), effect ticks still run, a
// few at a time, so the effect keeps its pace.
TEST_F(TickMailbox, WaitingEffectTicksRunOnceTheLimitIsReached)
{
    configure(wave());
    countKeyTicks(2 * viewedLightEngine::kDeferredTicks);
    runQueuedCalls();
    tickReference(2 * viewedLightEngine::kDeferredTicks);
    EXPECT_TRUE(cellsMatchReference());
}

// A press lands after the ticks that fell due before it: Reactive lights the
// pressed key at full level, and an earlier tick must not dim it.
TEST_F(TickMailbox, APressRunsTheWaitingTicksFirst)
{
    Light l;
    l.type = 6;
    configure(l);
    countKeyTicks(2);
    engine.onDeviceKeyPressed(2, 3);
    EXPECT_EQ(engine.keyCellGrid()[2][3].level, 255);
    EXPECT_EQ(engine.keyCellGrid()[2][3].color(), l.color1);
    tickReference(2);
    reference.onDeviceKeyPressed(2, 3);
    EXPECT_TRUE(cellsMatchReference());
}

// While the view is hidden its refresh ticks wake nothing; shown again, the
// next refresh brings the buttons up to date.
TEST_F(TickMailbox, RefreshesPauseWhileTheViewIsHidden)
{
    configure(wave());
    engine.countTick(viewedLightEngine::ViewTick);
    runQueuedCalls();
    EXPECT_TRUE(engine.viewShown());

    // An effect tick gives the key a colour its button has not shown.
    keys.view->hide();
    EXPECT_FALSE(engine.viewShown());
    engine.onDviceUpdateAllKeyColor();
    const QColor ticked = engine.keyDisplayGrid()[1][1];
    ASSERT_NE(keys.buttons[1][1]->color(), ticked);
    engine.countTick(viewedLightEngine::ViewTick);
    runQueuedCalls();
    EXPECT_NE(keys.buttons[1][1]->color(), ticked);

    keys.view->show();
    EXPECT_TRUE(engine.viewShown());
    engine.onDviceUpdateAllKeyColor();
    const QColor next = engine.keyDisplayGrid()[1][1];
    engine.countTick(viewedLightEngine::ViewTick);
    runQueuedCalls();
    EXPECT_EQ(keys.buttons[1][1]->color(), next);
}

// A new effect refreshes until it has found the view again, so a view that
// replaced the watched one while hidden is not left unrefreshed.
TEST_F(TickMailbox, ANewEffectWatchesTheViewItIsGiven)
{
    configure(wave());
    engine.countTick(viewedLightEngine::ViewTick);
    runQueuedCalls();
    keys.view->hide();
    ASSERT_FALSE(engine.viewShown());

    KeyGrid other;
    other.view->show();
    other.attach(engine);
    engine.setKeyboardLightConfig(record(wave()));
    EXPECT_TRUE(engine.viewShown());
    engine.stopLightThreads();
    engine.setKeyboardLightConfig(record(wave()));
    engine.countTick(viewedLightEngine::ViewTick);
    runQueuedCalls();
    EXPECT_TRUE(engine.viewShown());
    EXPECT_EQ(other.buttons[4][4]->color(), engine.keyDisplayGrid()[4][4]);
}

} // namespace
