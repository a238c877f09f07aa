#pragma once
// A stand-in for the keyboard view: 132 key buttons in the engine's grid and a
// side strip laid out like the side-light models', and the engine bound as the
// program binds it. The lighting benchmarks use it too.

#include "lightingEngineSupport.h"

#include "DSoundCardAudioCapture.h"
#include "MainHidInterFace.h"
#include "keyLightViewAdapter.h"
#include "keyboardButCustom.h"
#include "sideLightButtonCustom.h"

#include <QWidget>

#include <memory>

// The engine with what the program gives it: the keyboard view's adapter over
// the buttons in keyButtonGrid and sideLightButtons (the device page's view),
// a transport as its frame sink and the sound-card capture (the lighting
// controller's).
class viewedLightEngine : public lightDealEngine
{
public:
    viewedLightEngine()
        : audioCapture(std::make_unique<DSoundCardAudioCapture>())
        , viewAdapter(std::make_unique<keyLightViewAdapter>(keyButtonGrid, sideLightButtons))
    {
        setView(viewAdapter.get());
        setAudioCapture(audioCapture.get());
        connect(audioCapture.get(), &DSoundCardAudioCapture::sigSendCaptureAudioData, this,
                &lightDealEngine::onSendCaptureAudioData);
    }
    ~viewedLightEngine() override
    {
        stopLightThreads();
        setView(nullptr);
        setAudioCapture(nullptr);
        setFrameSink(nullptr);
    }

    void setHidInterface(MainHidInterFace* hid) { setFrameSink(hid); }
    void setSideLightButtons(const QList<sideLightButtonCustom*>& buttons) { sideLightButtons = buttons; }
    // Each listed button's colour goes into the cell at its row and column.
    void applyCustomLightColors(const QList<keyboardButCustom*>& buttons)
    {
        QVector<customCellColor> cells;
        for (const keyboardButCustom* button : buttons)
            if (button)
                cells.append({button->row(), button->column(), button->color()});
        applyCustomCellColors(cells);
    }

    grid<keyboardButCustom*> keyButtonGrid{};
    QList<sideLightButtonCustom*> sideLightButtons;
    std::unique_ptr<DSoundCardAudioCapture> audioCapture;

private:
    std::unique_ptr<keyLightViewAdapter> viewAdapter;
};

namespace lightingtest {

// 132 buttons laid out on one parent widget in the light colour view of the
// lighting page, handed to the engine slot by slot as the device page does.
class KeyGrid
{
public:
    KeyGrid()
        : view(std::make_unique<QWidget>())
    {
        view->resize(10 + 36 * viewedLightEngine::kColumns, 10 + 40 * viewedLightEngine::kRows);
        for (int r = 0; r < viewedLightEngine::kRows; ++r) {
            for (int c = 0; c < viewedLightEngine::kColumns; ++c) {
                auto* b = new keyboardButCustom(view.get());
                b->setKeySize(34, 38);
                b->move(10 + 36 * c, 10 + 40 * r);
                b->setRowAndColumn(r, c);
                b->setKeyFunctionView(false);
                buttons[r][c] = b;
            }
        }
    }
    void attach(viewedLightEngine& engine) const
    {
        for (int r = 0; r < viewedLightEngine::kRows; ++r)
            for (int c = 0; c < viewedLightEngine::kColumns; ++c)
                engine.keyButtonGrid[r][c] = buttons[r][c];
    }
    void paintPattern() const
    {
        for (int r = 0; r < viewedLightEngine::kRows; ++r)
            for (int c = 0; c < viewedLightEngine::kColumns; ++c)
                buttons[r][c]->setColor(slotPattern(r * viewedLightEngine::kColumns + c));
    }

    std::unique_ptr<QWidget> view;
    viewedLightEngine::grid<keyboardButCustom*> buttons{};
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
    void attach(viewedLightEngine& engine, const QString& model) const
    {
        engine.setKeyboardModelName(model);
        engine.setSideLightPresent(true);
        engine.setSideLightButtons(leds);
    }

    std::unique_ptr<QWidget> view;
    QList<sideLightButtonCustom*> leds;
};

} // namespace lightingtest
