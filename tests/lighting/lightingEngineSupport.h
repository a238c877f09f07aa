#pragma once
// The lighting engine without widgets or transport: light records built from
// the few fields a test cares about, a frame sink that records what the
// engine streams, and a view that records what it shows.

#include "colorInfoData.h"
#include "colourFrameSink.h"
#include "lightColorTables.h"
#include "lightDealEngine.h"
#include "lightView.h"

#include <QColor>

#include <ostream>
#include <vector>

// Test failures print colours as (r, g, b).
inline std::ostream& operator<<(std::ostream& os, const lightRgb& c)
{
    return os << '(' << c.red << ", " << c.green << ", " << c.blue << ')';
}

namespace lightingtest {

struct Light {
    int type = 0;
    int brightness = 4;
    int speed = 2;
    lightRgb color1{255, 0, 0};
    lightRgb color2{0, 0, 255};
    int direction = 0;
    bool fullColor = false;
};

inline colorInfoData record(const Light& l, int zone = 0)
{
    colorInfoData d;
    d.ledKeyboardOrSide = zone;
    d.ledType = l.type;
    d.ledBrightness = l.brightness;
    d.ledSpeed = l.speed;
    d.ledModeR = l.color1.red;
    d.ledModeG = l.color1.green;
    d.ledModeB = l.color1.blue;
    d.ledBgR = l.color2.red;
    d.ledBgG = l.color2.green;
    d.ledBgB = l.color2.blue;
    d.ledDirection = l.direction;
    d.ledModeType = l.fullColor ? 1 : 0;
    return d;
}

// A colour per slot that differs in every channel from its neighbours'.
inline QColor slotPattern(int slot, int alpha = 180)
{
    return QColor(slot, 255 - slot, (slot * 7) & 0xFF, alpha);
}

// Stops the engine's pacing threads with its effect still ticking, so a test
// counts the ticks itself (lightDealEngine::countTick) and nothing depends on
// the clock.
inline void stopPacingKeepTicking(lightDealEngine& engine)
{
    for (lightPacingThread* t : {static_cast<lightPacingThread*>(engine.keyPacing()),
                                 static_cast<lightPacingThread*>(engine.sidePacing()),
                                 static_cast<lightPacingThread*>(engine.viewPacing()),
                                 static_cast<lightPacingThread*>(engine.streamPacing())}) {
        t->stopPacing();
        t->wait();
    }
}

// What the side Wave of "Board16" in full colour shows after one side tick:
// the colour of its table walked one step for each shown LED (8 to 21 of
// 33), black elsewhere.
inline QColor sideWaveAfterOneTick(int n)
{
    const int v = n - 7;
    if (v < 0 || v >= 14)
        return QColor(0, 0, 0);
    const lightRgb c = hueWalkStep(lightTables::sideWaveColorsA[size_t(v)], 0, 9);
    return QColor(c.red, c.green, c.blue);
}

inline lightRgb rgbOf(const QColor& c)
{
    return {c.red(), c.green(), c.blue()};
}

// Keeps every frame the engine queues, as the keyboard would receive it.
struct RecordingFrameSink : colourFrameSink {
    int queueColourFrame(const hidReport::ColourFrame& frame) override
    {
        frames.push_back(frame);
        return 0;
    }
    std::vector<hidReport::ColourFrame> frames;
};

// A view of 132 keys and `sideLeds` side LEDs, of which positions
// firstShown .. firstShown + shown - 1 are shown, keeping the colours given.
struct RecordingView : lightView {
    explicit RecordingView(int sideLeds = 0, int firstShown = 0, int shown = 0)
        : side(size_t(sideLeds)), first(firstShown), count(shown) {}
    void setKeyColor(int row, int column, const QColor& color) override { keys[size_t(row)][size_t(column)] = color; }
    bool keyColor(int row, int column, QColor* color) const override
    {
        *color = keys[size_t(row)][size_t(column)];
        return true;
    }
    void showKeyColors(const lightGrid<QColor>& colors) override { keys = colors; }
    int sideLedCount() const override { return int(side.size()); }
    void setSideColor(int n, const QColor& color) override { side[size_t(n)] = color; }
    bool sideLedShown(int n) const override { return n >= first && n < first + count; }
    void setVisibilityListener(std::function<void(bool)>) override {}

    lightGrid<QColor> keys{};
    std::vector<QColor> side;
    int first;
    int count;
};

// A colour frame's packets: zone, packet index, first LED and LED count.
struct Packet {
    int zone;
    int index;
    int firstLed;
    int leds;
};

// The frame layout: eight key packets over the 132 grid slots, then two side packets.
inline constexpr Packet kFrame[10] = {
    {0, 0, 0, 18}, {0, 1, 18, 18}, {0, 2, 36, 18}, {0, 3, 54, 18}, {0, 4, 72, 18},
    {0, 5, 90, 18}, {0, 6, 108, 18}, {0, 7, 126, 6}, {1, 0, 0, 18}, {1, 1, 18, 15},
};

} // namespace lightingtest
