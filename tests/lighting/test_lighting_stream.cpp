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
using lightingtest::Light;
using lightingtest::record;

constexpr int kColourCommand = 0x0F;

struct Packet {
    int zone;
    int index;
    int firstLed;
    int leds;
};

// The frame layout: eight key packets over the 132 grid slots, then two side packets.
const Packet kFrame[10] = {
    {0, 0, 0, 18}, {0, 1, 18, 18}, {0, 2, 36, 18}, {0, 3, 54, 18}, {0, 4, 72, 18},
    {0, 5, 90, 18}, {0, 6, 108, 18}, {0, 7, 126, 6}, {1, 0, 0, 18}, {1, 1, 18, 15},
};

QColor sidePattern(int n)
{
    return QColor(n * 7, 255 - n, 100 + n, 250);
}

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
    lightDealMain engine;
    int keyboard = -1;
    std::unique_ptr<MainHidInterFace> hid;
};

TEST_F(Stream, FrameCarriesTheDisplayColoursInTenReports)
{
    keys.paintPattern();
    Light l;
    l.type = 10;
    engine.setKeyboardLightConfig(record(l));
    engine.onDviceUpdateAllKeyColor();
    for (int n = 0; n < lightDealMain::kSideCells; ++n)
        engine.sideDisplayColors[n] = sidePattern(n);

    engine.sendColorFrame();
    ASSERT_TRUE(waitColourReports(10));
    const std::vector<hidsim::Report> reports = colourReports();
    ASSERT_EQ(reports.size(), 10u);
    expectFrame(reports, 0, [](int slot) { return lightingtest::slotPattern(slot); }, sidePattern);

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
    // black one would have been dropped.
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
    EXPECT_TRUE(engine.streamTimer->wait(10000));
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
    const auto before = engine.keyDisplayColors;

    engine.countTick(lightDealMain::KeyTick);
    engine.countTick(lightDealMain::KeyTick);
    engine.countTick(lightDealMain::FrameTick);
    QCoreApplication::processEvents();
    ASSERT_NE(engine.keyDisplayColors, before);
    ASSERT_TRUE(waitColourReports(10));
    const auto shown = engine.keyDisplayColors;
    const auto side = engine.sideDisplayColors;
    expectFrame(
        colourReports(), 0, [&](int slot) { return shown[slot / lightDealMain::kColumns][slot % lightDealMain::kColumns]; },
        [&](int n) { return side[n]; });
}

// One frame of each effect after a few ticks, worked out from the effects'
// arithmetic at full brightness: the listed key slots and every other slot,
// and the side LEDs of the side-light strip.
TEST_F(Stream, GoldenFramesOfTheKeyAndSideEffects)
{
    const lightRgb white{255, 255, 255};
    const lightRgb black{};
    const lightRgb blue{0, 0, 255};
    const lightRgb orange = lightTables::keyPressPalette[9];
    struct Case {
        const char* name;
        int type;
        bool fullColor;
        lightRgb color1;
        lightRgb color2;
        std::function<void()> prepare;   // after the set-up: presses, counters
        int ticks;
        std::map<int, lightRgb> listed;  // grid slot -> colour
        std::function<lightRgb(int)> other;
    };
    const auto press = [this](int r, int c) { return [this, r, c] { engine.onDeviceKeyPressed(r, c); }; };
    const auto same = [](lightRgb c) { return [c](int) { return c; }; };
    std::map<int, lightRgb> cross;
    for (int c = 0; c < 22; ++c)
        cross[2 * 22 + c] = {252, 252, 252};
    for (int r = 0; r < 6; ++r)
        cross[r * 22 + 3] = {252, 252, 252};
    std::map<int, lightRgb> ripple;
    for (int r = 0; r < 6; ++r)
        ripple[r * 22 + 5] = {242, 242, 242};
    std::map<int, lightRgb> respond;
    for (int c = 0; c < 22; ++c)
        respond[5 * 22 + c] = {229, 229, 0};

    const Case cases[] = {
        {"Twinkle: row 1, column 18 at level 5", 9, false, white, black, [] {}, 3, {{40, {4, 4, 4}}}, same(black)},
        {"Snack: the head has moved once", 5, true, white, black, [] {}, 5, {{0, orange}, {1, orange}}, same(black)},
        {"Reactive: orange over yellow", 6, true, white, blue, press(2, 3), 1, {{47, {254, 126, 0}}},
         same({0, 0, 254})},
        {"Cross: row and column at 253", 11, false, white, black, press(2, 3), 1, cross, same(black)},
        {"Aurora: origin lit and risen by 40", 7, true, white, blue,
         [&] { engine.onDeviceKeyPressed(2, 0); lightDealMain::auroraStepCount = 248; }, 1,
         {{44, {39, 19, 214}}}, same({0, 0, 254})},
        {"Ripple: column 5 fallen by 12", 8, false, white, black,
         [&] { engine.onDeviceKeyPressed(2, 5); lightDealMain::rippleStepCount = 37; }, 2, ripple, same(black)},
        {"Speed Respond: bottom row at 230", 12, true, white, black, press(0, 0), 1, respond, same(black)},
    };

    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Light l;
        l.type = c.type;
        l.fullColor = c.fullColor;
        l.color1 = c.color1;
        l.color2 = c.color2;
        engine.setKeyboardLightConfig(record(l));
        c.prepare();
        for (int i = 0; i < c.ticks; ++i)
            engine.onDviceUpdateAllKeyColor();
        engine.sendColorFrame();
        sent += 10;
        ASSERT_TRUE(waitColourReports(sent));
        const auto key = [&c](int slot) {
            const auto it = c.listed.find(slot);
            const lightRgb rgb = it != c.listed.end() ? it->second : c.other(slot);
            return QColor(rgb.red, rgb.green, rgb.blue);
        };
        expectFrame(colourReports(), sent - 10, key, [](int) { return QColor(0, 0, 0); });
    }

    // The side Wave of "Board16" after one side tick, beside a red Static.
    SCOPED_TRACE("side Wave");
    lightingtest::SideStrip strip(QStringLiteral("Board16"));
    strip.attach(engine, QStringLiteral("Board16"));
    Light side;
    side.type = 2;
    side.fullColor = true;
    engine.setSideLightConfig(record(side, 1));
    engine.setKeyboardLightConfig(record(Light{}));
    engine.onDviceUpdateAllKeyColor();
    engine.onDviceUpdateAllSideLightColor();
    engine.sendColorFrame();
    sent += 10;
    ASSERT_TRUE(waitColourReports(sent));
    const auto sideColour = [](int n) {
        const int v = n - lightingtest::SideStrip::kFirstShown;
        if (v < 0 || v >= lightingtest::SideStrip::kShown)
            return QColor(0, 0, 0);
        const lightRgb c = hueWalkStep(lightTables::sideWaveColorsA[v], 0, 9);
        return QColor(c.red, c.green, c.blue);
    };
    expectFrame(colourReports(), sent - 10, [](int) { return QColor(255, 0, 0); }, sideColour);
}

} // namespace
