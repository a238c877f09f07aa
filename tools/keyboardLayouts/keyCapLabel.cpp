#include "keyCapLabel.h"

#include <QFontMetricsF>

namespace keyCapLabel {
namespace {

constexpr int kUsualPixelSize = 8;
// Below this the bold face turns to a smudge on the dark caps.
constexpr int kSmallestPixelSize = 5;

QFont labelFont(int pixelSize, int stretch)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setStretch(stretch);
    return font;
}

}  // namespace

QRectF outline(const QRect& key) { return QRectF(key).adjusted(0.5, 0.5, -0.5, -0.5); }

QRectF room(const QRect& key) { return outline(key).adjusted(2, 1, -2, -1); }

bool fits(const QString& label, const QFont& font, const QRectF& room)
{
    const QRectF used = QFontMetricsF(font).boundingRect(room, textFlags, label);
    // Metrics in fractions of a pixel: a hundredth over is still inside.
    return room.adjusted(-0.01, -0.01, 0.01, 0.01).contains(used);
}

QFont fontFor(const QString& label, const QRectF& room)
{
    // A narrower face keeps the label's height, so it goes first; only then
    // does the label get smaller.
    for (int stretch : {int(QFont::Unstretched), int(QFont::SemiCondensed), int(QFont::Condensed)}) {
        const QFont font = labelFont(kUsualPixelSize, stretch);
        if (fits(label, font, room))
            return font;
    }
    for (int size = kUsualPixelSize - 1; size >= kSmallestPixelSize; --size) {
        const QFont font = labelFont(size, QFont::Condensed);
        if (fits(label, font, room))
            return font;
    }
    return labelFont(kSmallestPixelSize, QFont::Condensed);
}

}  // namespace keyCapLabel
