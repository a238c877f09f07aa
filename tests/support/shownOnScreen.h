#pragma once
// A window exposed on a real X server is not yet painted there: a screenshot
// for review is taken once the server shows the window as it paints itself.

#include "testSupport.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace quorixtest {

// The pixels in which the server's picture of the window differs from the
// window's own painting (every pixel while the sizes differ).
inline int pixelsNotShownYet(QWidget& window)
{
    const QImage painted = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != painted.size())
        return painted.width() * painted.height();
    int differing = 0;
    for (int y = 0; y < painted.height(); ++y) {
        const auto* want = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
        const auto* got = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = 0; x < painted.width(); ++x)
            differing += want[x] != got[x];
    }
    return differing;
}

// Waits until the server shows the window as it paints itself; `differing`
// gets the pixels still not shown, for the failure message.
inline bool waitUntilShownAsPainted(QWidget& window, int* differing = nullptr, int timeoutMs = 20000)
{
    int left = 0;
    const bool shown = waitUntil([&] { return (left = pixelsNotShownYet(window)) == 0; }, timeoutMs);
    if (differing)
        *differing = left;
    return shown;
}

} // namespace quorixtest
