#pragma once
// What the lighting engine shows on: the key buttons of a 6 x 22 grid and a
// list of side LEDs, addressed by grid slot and list position. The engine
// computes colours only; the keyboard view's adapter (keyLightViewAdapter)
// puts them on the widgets and says whether any of them can be seen. Slots
// without a button and positions past the list are skipped by the view.

#include <QColor>

#include <array>
#include <functional>

template <typename T>
using lightGrid = std::array<std::array<T, 22>, 6>;

class lightView
{
public:
    virtual ~lightView() = default;

    // The colour of the key button at a slot, alpha included.
    virtual void setKeyColor(int row, int column, const QColor& color) = 0;
    // The present colour of the key button at a slot; false where there is none.
    virtual bool keyColor(int row, int column, QColor* color) const = 0;
    // One refresh of every key button from the display colours.
    virtual void showKeyColors(const lightGrid<QColor>& colors) = 0;

    // Side LEDs in list order: how many, colouring one, and whether the
    // layout shows it.
    virtual int sideLedCount() const = 0;
    virtual void setSideColor(int n, const QColor& color) = 0;
    virtual bool sideLedShown(int n) const = 0;

    // Told, on the GUI thread, each time the buttons' views are shown or
    // hidden: true while any of them can be seen (or nothing is watched yet).
    virtual void setVisibilityListener(std::function<void(bool)> listener) = 0;
};
