#pragma once
// A stand-in keyboard view for the benchmarks: 132 key buttons laid out like
// a full-size keyboard, and a light record from a few fields.

#include "colorInfoData.h"
#include "keyboardButCustom.h"
#include "lightDealMain.h"

#include <QWidget>

#include <memory>

namespace lightingbench {

inline colorInfoData light(int type, bool fullColor, int direction = 0, int brightness = 2, int speed = 3)
{
    colorInfoData d;
    d.ledType = type;
    d.ledBrightness = brightness;
    d.ledSpeed = speed;
    d.ledModeR = 255;
    d.ledModeG = 40;
    d.ledModeB = 10;
    d.ledBgR = 0;
    d.ledBgG = 30;
    d.ledBgB = 200;
    d.ledDirection = direction;
    d.ledModeType = fullColor ? 1 : 0;
    return d;
}

class KeyView
{
public:
    KeyView()
        : view(std::make_unique<QWidget>())
    {
        view->resize(720, 230);
        for (int r = 0; r < lightDealMain::kRows; ++r) {
            for (int c = 0; c < lightDealMain::kColumns; ++c) {
                auto* b = new keyboardButCustom(view.get());
                b->setKeySize(30, 34);
                b->move(10 + 32 * c, 10 + 36 * r);
                b->setRowAndColumn(r, c);
                b->setKeyFunctionView(false);
                b->setColor(QColor(r * 40, c * 11, 128, 180));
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

    std::unique_ptr<QWidget> view;
    lightDealMain::grid<keyboardButCustom*> buttons{};
};

} // namespace lightingbench
