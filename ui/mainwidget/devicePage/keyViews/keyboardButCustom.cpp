#include "keyboardButCustom.h"

#include "keyLightLayer.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

#include <array>

namespace {
const QColor kEditHighlight(255, 49, 53, 255);
const QColor kEditIdleOutline(0, 0, 0, 128);
const QColor kEditBlackFill(0, 0, 0, 128);

bool isBlack(const QColor& c) { return c.red() == 0 && c.green() == 0 && c.blue() == 0; }

// The outline as the area a 3-pixel pen (square cap, bevel join) covers along
// the rounded rectangle. Stroking is the costly part of a key's paint and the
// keys come in a handful of sizes, so each size is stroked once (GUI thread
// only, like all painting).
const QPainterPath& outlineArea(int width, int height)
{
    static QHash<quint64, QPainterPath> cache;
    const quint64 key = (quint64(quint32(width)) << 32) | quint32(height);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(0, 0, width, height), 6, 6);
        QPainterPathStroker stroker;
        stroker.setWidth(3);
        stroker.setCapStyle(Qt::SquareCap);
        stroker.setJoinStyle(Qt::BevelJoin);
        it = cache.insert(key, stroker.createStroke(rounded));
    }
    return *it;
}

// The light view of a key is one colour: the inner fill, then the outline
// over it. Both depend only on the key's shape and the colour's alpha, so that
// pair is drawn once into a white coverage image and each paint tints it,
// instead of flattening and filling the outline's curves 33 times a second for
// every key.
struct LightShapeKey {
    QRect inner;
    int width;
    int height;
    int alpha;
    bool operator==(const LightShapeKey& o) const
    {
        return inner == o.inner && width == o.width && height == o.height && alpha == o.alpha;
    }
};

uint qHash(const LightShapeKey& k, uint seed = 0)
{
    return qHashBits(&k, sizeof(k), seed);
}

constexpr int kLightShapeCacheLimit = 64;

const QImage& lightShape(const LightShapeKey& key)
{
    static QHash<LightShapeKey, QImage> cache;
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    if (cache.size() >= kLightShapeCacheLimit)
        cache.clear();
    QImage shape(key.width, key.height, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        const QColor white(255, 255, 255, key.alpha);
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(key.inner, white);
        painter.fillPath(outlineArea(key.width, key.height), white);
    }
    return *cache.insert(key, shape);
}

// The coverage image in `color`: every pixel of the white shape is (a, a, a, a)
// premultiplied, so the tinted pixel is the colour scaled by a.
void tint(const QImage& shape, const QColor& color, QImage& out)
{
    if (out.size() != shape.size())
        out = QImage(shape.size(), QImage::Format_ARGB32_Premultiplied);
    const uint red = uint(color.red());
    const uint green = uint(color.green());
    const uint blue = uint(color.blue());
    const auto scale = [](uint channel, uint a) { return int((channel * a + 127) / 255); };
    // Most of a key is one coverage (the inner fill), so the last pixel is
    // reused for every run of equal coverage.
    uint lastAlpha = 256;
    QRgb lastPixel = 0;
    const int width = shape.width();
    const int height = shape.height();
    const int fromStride = shape.bytesPerLine();
    const int toStride = out.bytesPerLine();
    const uchar* fromBits = shape.constBits();
    uchar* toBits = out.bits();
    for (int y = 0; y < height; ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(fromBits + y * fromStride);
        QRgb* to = reinterpret_cast<QRgb*>(toBits + y * toStride);
        for (int x = 0; x < width; ++x) {
            const uint a = qAlpha(from[x]);
            if (a != lastAlpha) {
                lastAlpha = a;
                lastPixel = qRgba(scale(red, a), scale(green, a), scale(blue, a), int(a));
            }
            to[x] = lastPixel;
        }
    }
}
// The tinted shapes of the last colours painted. An effect shows runs of
// equal colours (a column, a row, a whole still keyboard), so most keys find
// their image here instead of tinting 1300 pixels again; each slot keeps its
// image's memory, so a miss costs a tint and nothing is allocated per frame.
// GUI thread only, like all painting.
struct TintedSlot {
    LightShapeKey key{};
    QRgb color = 0;
    bool used = false;
    QImage image;
};
constexpr int kTintedSlots = 256;

const QImage& tintedShape(const LightShapeKey& key, const QColor& color)
{
    static std::array<TintedSlot, kTintedSlots> cache;
    const QRgb rgb = color.rgba();
    TintedSlot& slot = cache[qHash(key, rgb) % kTintedSlots];
    if (!slot.used || slot.color != rgb || !(slot.key == key)) {
        tint(lightShape(key), color, slot.image);
        slot.key = key;
        slot.color = rgb;
        slot.used = true;
    }
    return slot.image;
}

} // namespace

keyboardButCustom::keyboardButCustom(QWidget* parent)
    : QToolButton(parent)
{
}

keyboardButCustom::~keyboardButCustom() = default;

void keyboardButCustom::setKeySize(int width, int height)
{
    keyWidth = width;
    keyHeight = height;
    setFixedSize(width, height);
}

void keyboardButCustom::setKeyPosition(int x, int y)
{
    m_posX = x;
    m_posY = y;
    position = QPoint(x, y);
}

void keyboardButCustom::setKeyInfo(int keyDec, const QString& keyCharacter)
{
    m_keyDec = keyDec;
    m_keyCharacter = keyCharacter;
}

void keyboardButCustom::setRowAndColumn(int row, int column)
{
    m_row = row;
    m_column = column;
}

void keyboardButCustom::setAssigned(bool on)
{
    assigned = on;
    update();
}

void keyboardButCustom::setSelected(bool on, bool repaint)
{
    selected = on;
    if (repaint)
        update();
}

void keyboardButCustom::setKeyFunctionView(bool on)
{
    keyFunctionView = on;
    followLightLayer();
}

void keyboardButCustom::setCustomLightEditMode(bool on)
{
    customLightEditView = on;
    followLightLayer();
}

void keyboardButCustom::setLightLayer(keyLightLayer* layer)
{
    m_lightLayer = layer;
    followLightLayer();
}

keyLightLayer* keyboardButCustom::lightLayer() const
{
    return m_lightLayer;
}

bool keyboardButCustom::paintedByLayer() const
{
    return m_lightLayer && !customLightEditView && !keyFunctionView;
}

void keyboardButCustom::followLightLayer()
{
    // A key with updates off is skipped by Qt's paint of the view, so the
    // layer alone draws it; turning them on again repaints the key itself.
    const bool byLayer = paintedByLayer();
    if (byLayer != updatesEnabled())
        return;
    setUpdatesEnabled(!byLayer);
    if (m_lightLayer)
        m_lightLayer->repaintKey(this);
}

void keyboardButCustom::setMarked(bool on)
{
    marked = on;
}

void keyboardButCustom::setColor(const QColor& color)
{
    // The lighting engine sets every colour every 30 ms; only a change is
    // worth a repaint.
    if (color == lightColor)
        return;
    lightColor = color;
    if (paintedByLayer())
        m_lightLayer->repaintKey(this);
    else
        update();
}

void keyboardButCustom::enterEvent(QEvent* event)
{
    hovered = true;
    emit sigCustomButMouseEnter();
    QToolButton::enterEvent(event);
}

void keyboardButCustom::leaveEvent(QEvent* event)
{
    hovered = false;
    emit sigCustomButMouseLeave();
    QToolButton::leaveEvent(event);
}

void keyboardButCustom::fillInner(QPainter& painter, const QColor& color) const
{
    const QRect r = contentsRect();
    painter.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2), color);
}

void keyboardButCustom::drawOutline(QPainter& painter, const QColor& color) const
{
    painter.fillPath(outlineArea(keyWidth, keyHeight), color);
}

void keyboardButCustom::paintEvent(QPaintEvent*)
{
    if (paintedByLayer())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (customLightEditView) {
        const bool highlighted = selected || hovered;
        drawOutline(painter, highlighted ? kEditHighlight : kEditIdleOutline);
        if (!isBlack(lightColor)) {
            fillInner(painter, lightColor);
            drawOutline(painter, marked || highlighted ? kEditHighlight : lightColor);
        } else {
            fillInner(painter, kEditBlackFill);
        }
        // A selected key takes every colour chosen next; it is hatched in a
        // colour that stands out from its own, whatever that is.
        if (selected) {
            const QColor ground = isBlack(lightColor) ? QColor(Qt::black) : lightColor;
            const QColor hatch = ground.lightness() > 127 ? QColor(Qt::black) : QColor(Qt::white);
            const QRect r = contentsRect();
            painter.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2),
                             QBrush(hatch, Qt::BDiagPattern));
        }
        return;
    }

    if (keyFunctionView) {
        if (assigned) {
            fillInner(painter, assignedFillColor);
            drawOutline(painter, assignedBorderColor);
        }
        if (!selected && !hovered)
            return;
        // Under the mouse the red look wins, selected or not.
        if (hovered) {
            fillColor = hoverFillColor;
            borderColor = hoverBorderColor;
        } else {
            fillColor = selectedFillColor;
            borderColor = selectedBorderColor;
        }
        fillInner(painter, fillColor);
        drawOutline(painter, borderColor);
        return;
    }

    paintLightShape(painter);
}

void keyboardButCustom::paintLightShape(QPainter& painter) const
{
    // A scaled backing store would blur a tinted image; draw the shape there.
    if (devicePixelRatioF() != 1.0) {
        fillInner(painter, lightColor);
        drawOutline(painter, lightColor);
        return;
    }
    const QRect r = contentsRect();
    const LightShapeKey key{QRect(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2), keyWidth, keyHeight,
                            lightColor.alpha()};
    painter.drawImage(0, 0, tintedShape(key, lightColor));
}
