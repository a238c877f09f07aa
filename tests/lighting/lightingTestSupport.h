#pragma once
// A stand-in for the keyboard view: 132 key buttons in the engine's grid and a
// side strip laid out like the side-light models'. The lighting benchmarks use
// it too.

#include "lightingEngineSupport.h"

#include "keyboardButCustom.h"
#include "sideLightButtonCustom.h"

#include <QWidget>

#include <memory>

namespace lightingtest {

// 132 buttons laid out on one parent widget in the light colour view of the
// lighting page, handed to the engine slot by slot as the device page does.
class KeyGrid
{
public:
    KeyGrid()
        : view(std::make_unique<QWidget>())
    {
        view->resize(10 + 36 * lightDealMain::kColumns, 10 + 40 * lightDealMain::kRows);
        for (int r = 0; r < lightDealMain::kRows; ++r) {
            for (int c = 0; c < lightDealMain::kColumns; ++c) {
                auto* b = new keyboardButCustom(view.get());
                b->setKeySize(34, 38);
                b->move(10 + 36 * c, 10 + 40 * r);
                b->setRowAndColumn(r, c);
                b->setKeyFunctionView(false);
                buttons[r][c] = b;
            }
        }
    }
    void attach(lightDealMain& engine) const
    {
        for (int r = 0; r < lightDealMain::kRows; ++r)
            for (int c = 0; c < lightDealMain::kColumns; ++c)
                engine.keyButtonGrid[r][c] = buttons[r][c];
    }
    void paintPattern() const
    {
        for (int r = 0; r < lightDealMain::kRows; ++r)
            for (int c = 0; c < lightDealMain::kColumns; ++c)
                buttons[r][c]->setColor(slotPattern(r * lightDealMain::kColumns + c));
    }

    std::unique_ptr<QWidget> view;
    lightDealMain::grid<keyboardButCustom*> buttons{};
};

// The side strip of the two built-in side-light models as their layouts lay it
// out: 33 positions of which LEDs 8 to 21 (list positions 7 to 20) are shown;
// "Board16" runs up the left edge and down the right one, "Board15" along the
// bottom. `squareAt` makes that shown LED as wide as high.
class SideStrip
{
public:
    static constexpr int kPositions = 33;
    static constexpr int kFirstShown = 7;
    static constexpr int kShown = 14;

    explicit SideStrip(const QString& model, int squareAt = -1)
        : view(std::make_unique<QWidget>())
    {
        view->resize(720, 230);
        for (int n = 0; n < kPositions; ++n) {
            auto* led = new sideLightButtonCustom(view.get());
            const int shownIndex = n - kFirstShown;
            const bool shown = shownIndex >= 0 && shownIndex < kShown;
            int x = -1, y = 60, w = 10, h = 10;
            if (shown && model == QLatin1String("Board15")) {
                x = 40 + 46 * shownIndex, y = 215, w = 40, h = 4;
            } else if (shown) {
                const bool left = shownIndex < kShown / 2;
                const int step = left ? shownIndex : shownIndex - kShown / 2;
                x = left ? 2 : 712;
                y = left ? 190 - 28 * step : 22 + 28 * step;
                w = 4, h = 24;
            }
            if (n == squareAt)
                w = h = 10;
            led->setLedSize(w, h);
            led->move(x + 10, y + 10);
            led->setLedPosition(x + 10, y + 10);
            led->setIndexAndValidStatus(n + 1, shown ? 1 : 0);
            led->setVisible(shown);
            leds.append(led);
        }
    }
    void attach(lightDealMain& engine, const QString& model) const
    {
        engine.setKeyboardModelName(model);
        engine.setSideLightPresent(true);
        engine.setSideLightButtons(leds);
    }

    std::unique_ptr<QWidget> view;
    QList<sideLightButtonCustom*> leds;
};

} // namespace lightingtest
