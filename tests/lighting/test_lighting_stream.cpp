// The light-synchronous colour stream, through a real transport on the
// simulated keyboard: what reaches the keyboard, byte for byte and in order.

#include "lightingTestSupport.h"

#include "MainHidInterFace.h"
#include "lightColorTables.h"
#include "hidReport.h"
#include "hidsim.h"
#include "keyboardIdentity.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using lightingtest::KeyGrid;
using lightingtest::kFrame;
using lightingtest::Light;
using lightingtest::Packet;
using lightingtest::record;

constexpr int kColourCommand = 0x0F;

class Stream : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hidsim::reset();
        keyboard = hidsim::addKeyboard();
        hid = std::make_unique<MainHidInterFace>(1, QStringLiteral("Board26"));
        ASSERT_EQ(0, hid->hidOpenPath(keyboardIdentity::vendorId, keyboardIdentity::productId,
                                      QString::fromStdString(hidsim::path(keyboard))));
        hid->setLightDataEnabled(true);
        hid->start();
        keys.attach(engine);
        engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
        engine.setHidInterface(hid.get());
    }
    void TearDown() override
    {
        engine.stopLightThreads();
        engine.setHidInterface(nullptr);
        hid.reset();
        hidsim::reset();
    }

    std::vector<hidsim::Report> colourReports() const
    {
        std::vector<hidsim::Report> out;
        for (const hidsim::Written& w : hidsim::written(keyboard))
            if (w.data[1] == kColourCommand)
                out.push_back(w.data);
        return out;
    }
    bool waitColourReports(std::size_t count, bool runEvents = false) const
    {
        QElapsedTimer timer;
        timer.start();
        while (colourReports().size() < count && timer.elapsed() < 20000) {
            if (runEvents)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            else
                QThread::msleep(5);
        }
        return colourReports().size() >= count;
    }

    // Every frame is the ten packets in order, each with its length and the
    // colours of its LEDs, padded with zeros.
    static void expectFrame(const std::vector<hidsim::Report>& reports, std::size_t first,
                            const std::function<QColor(int)>& keyColour,
                            const std::function<QColor(int)>& sideColour)
    {
        for (int k = 0; k < 10; ++k) {
            const hidsim::Report& r = reports[first + k];
            const Packet& p = kFrame[k];
            EXPECT_EQ(r[0], 0x01) << "report " << k;
            EXPECT_EQ(r[1], kColourCommand) << "report " << k;
            EXPECT_EQ(r[2], p.zone) << "report " << k;
            EXPECT_EQ(r[3], 0) << "report " << k;
            EXPECT_EQ(r[4], p.index) << "report " << k;
            EXPECT_EQ(r[5], 3 * p.leds) << "report " << k;
            for (int i = 0; i < p.leds; ++i) {
                const QColor c = p.zone == 0 ? keyColour(p.firstLed + i) : sideColour(p.firstLed + i);
                EXPECT_EQ(r[6 + 3 * i], c.red()) << "report " << k << " LED " << i;
                EXPECT_EQ(r[7 + 3 * i], c.green()) << "report " << k << " LED " << i;
                EXPECT_EQ(r[8 + 3 * i], c.blue()) << "report " << k << " LED " << i;
            }
            for (int b = 6 + 3 * p.leds; b < 64; ++b)
                EXPECT_EQ(r[b], 0) << "report " << k << " byte " << b;
        }
    }

    KeyGrid keys;
    viewedLightEngine engine;
    int keyboard = -1;
    std::unique_ptr<MainHidInterFace> hid;
};

TEST_F(Stream, FrameCarriesTheDisplayColoursInTenReports)
{
    // The keys in Custom show the buttons' colours, the side LEDs of
    // "Board16" its side Wave.
    const lightingtest::SideStrip strip(QStringLiteral("Board16"));
    strip.attach(engine, QStringLiteral("Board16"));
    Light side;
    side.type = 2;
    side.fullColor = true;
    engine.setSideLightConfig(record(side, 1));
    keys.paintPattern();
    Light l;
    l.type = 10;
    engine.setKeyboardLightConfig(record(l));
    engine.onDviceUpdateAllKeyColor();
    engine.onDviceUpdateAllSideLightColor();

    engine.sendColorFrame();
    ASSERT_TRUE(waitColourReports(10));
    const std::vector<hidsim::Report> reports = colourReports();
    ASSERT_EQ(reports.size(), 10u);
    expectFrame(reports, 0, [](int slot) { return lightingtest::slotPattern(slot); },
                lightingtest::sideWaveAfterOneTick);

    // The last key packet, whole: grid slots 126-131 (row 5, columns 16-21).
    hidsim::Report golden{};
    const unsigned char head[] = {0x01, 0x0F, 0x00, 0x00, 0x07, 0x12,
                                  0x7E, 0x81, 0x72, 0x7F, 0x80, 0x79, 0x80, 0x7F, 0x80,
                                  0x81, 0x7E, 0x87, 0x82, 0x7D, 0x8E, 0x83, 0x7C, 0x95};
    std::copy(std::begin(head), std::end(head), golden.begin());
    EXPECT_EQ(reports[7], golden);
}

// A keyboard without side LEDs still gets both side packets, black.
TEST_F(Stream, SidePacketsAreSentWithoutSideLeds)
{
    Light l;
    l.color1 = {9, 8, 7};
    engine.setKeyboardLightConfig(record(l));
    engine.onDviceUpdateAllKeyColor();
    engine.sendColorFrame();
    ASSERT_TRUE(waitColourReports(10));
    expectFrame(colourReports(), 0, [](int) { return QColor(9, 8, 7); }, [](int) { return QColor(0, 0, 0); });
}

TEST_F(Stream, NothingLeavesWithoutATransport)
{
    Light l;
    engine.setKeyboardLightConfig(record(l));
    engine.onDviceUpdateAllKeyColor();
    engine.setHidInterface(nullptr);
    engine.sendColorFrame();   // red, and nowhere to go
    engine.setHidInterface(hid.get());
    engine.clearLed_WaveFullColor_TabSaveUpdateAll();
    engine.sendColorFrame();
    ASSERT_TRUE(waitColourReports(10));
    // Had the red frame been queued, it would have filled the batch and the
    // black one would have been dropped. The time is room for more reports
    // that must not come; a slow machine can only hide them, never fail.
    QThread::msleep(50);
    const std::vector<hidsim::Report> reports = colourReports();
    ASSERT_EQ(reports.size(), 10u);
    expectFrame(reports, 0, [](int) { return QColor(0, 0, 0); }, [](int) { return QColor(0, 0, 0); });
}

// The stream thread drives frames through the GUI thread's event loop.
TEST_F(Stream, StreamingSendsFramesUntilStopped)
{
    Light l;
    l.color1 = {1, 2, 3};
    engine.setKeyboardLightConfig(record(l));
    engine.onDviceUpdateAllKeyColor();
    engine.setLightSyncStreaming(true);
    ASSERT_TRUE(waitColourReports(10, true));
    engine.setLightSyncStreaming(false);
    EXPECT_TRUE(engine.streamPacing()->wait(10000));
    const std::vector<hidsim::Report> reports = colourReports();
    expectFrame(reports, 0, [](int) { return QColor(1, 2, 3); }, [](int) { return QColor(0, 0, 0); });
}

// Ticks counted together with a frame run before it, so the frame carries
// what they computed, not the colours of the moment before.
TEST_F(Stream, FrameCarriesWhatTheTicksOfItsMomentComputed)
{
    Light l;
    l.type = 2;
    l.fullColor = true;
    engine.setKeyboardLightConfig(record(l));
    lightingtest::stopPacingKeepTicking(engine);
    // A call the threads queued runs first; ticks they left waiting after it.
    QCoreApplication::processEvents();
    engine.runCountedTicks();
    const auto before = engine.keyDisplayGrid();

    engine.countTick(viewedLightEngine::KeyTick);
    engine.countTick(viewedLightEngine::KeyTick);
    engine.countTick(viewedLightEngine::FrameTick);
    QCoreApplication::processEvents();
    ASSERT_NE(engine.keyDisplayGrid(), before);
    ASSERT_TRUE(waitColourReports(10));
    const auto shown = engine.keyDisplayGrid();
    const auto side = engine.sideDisplayStrip();
    expectFrame(
        colourReports(), 0, [&](int slot) { return shown[slot / viewedLightEngine::kColumns][slot % viewedLightEngine::kColumns]; },
        [&](int n) { return side[n]; });
}

} // namespace
