/*
 * Paints one key of the keyboard view in one of three looks, picked in paintEvent. The
 * custom-light edit view wins, then the key-function view, and otherwise the key shows its plain
 * lighting colour. setAssigned, setColor and setSelected (when asked) schedule a repaint. The view
 * flags and the marked flag show only at the next paint. Each look is an inner fill one pixel
 * inside the contents rect, covered by a stroked rounded outline that is cached per key size.
 */
#include "keyboardButCustom.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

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
    // Width goes in the high 32 bits and height in the low, so 34x38 and 38x34 are separate
    // entries. The quint32 cast keeps a negative height from spilling into the width bits.
    const quint64 key = (quint64(quint32(width)) << 32) | quint32(height);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QPainterPath rounded;
        // The stroke is centred on the widget's edge, so half of it falls outside and is clipped.
        rounded.addRoundedRect(QRectF(0, 0, width, height), 6, 6);
        QPainterPathStroker stroker;
        stroker.setWidth(3);
        stroker.setCapStyle(Qt::SquareCap);
        stroker.setJoinStyle(Qt::BevelJoin);
        it = cache.insert(key, stroker.createStroke(rounded));
    }
    return *it;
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
    // With repaint false, the new state shows only at the key's next paint.
    if (repaint)
        update();
}

void keyboardButCustom::setKeyFunctionView(bool on)
{
    keyFunctionView = on;
}

void keyboardButCustom::setCustomLightEditMode(bool on)
{
    customLightEditView = on;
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
    // For a 34x38 key with no contents margins, this fills (1,1) to 32x36. The outline drawn after
    // it covers the fill's edge.
    painter.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2), color);
}

void keyboardButCustom::drawOutline(QPainter& painter, const QColor& color) const
{
    // The outline follows the stored keyWidth/keyHeight, not the widget's current size.
    painter.fillPath(outlineArea(keyWidth, keyHeight), color);
}

void keyboardButCustom::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (customLightEditView) {
        const bool highlighted = selected || hovered;
        // The idle or highlight outline comes first. A coloured key paints its fill and a second
        // outline over it; a black key keeps this outline over a dark translucent fill.
        drawOutline(painter, highlighted ? kEditHighlight : kEditIdleOutline);
        // isBlack ignores alpha, so the default (0,0,0,180) counts as black.
        if (!isBlack(lightColor)) {
            fillInner(painter, lightColor);
            drawOutline(painter, marked || highlighted ? kEditHighlight : lightColor);
        } else {
            fillInner(painter, kEditBlackFill);
        }
        return;
    }

    if (keyFunctionView) {
        // The assigned look is drawn first, so hover or selection paints over it.
        if (assigned) {
            fillInner(painter, assignedFillColor);
            drawOutline(painter, assignedBorderColor);
        }
        if (!selected && !hovered)
            return;
        // Under the mouse the red look wins, selected or not.
        if (hovered) {
            // fillColor and borderColor are rewritten on every paint and hold no state between
            // paints.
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

    // Fill and outline share one colour. Where the outline covers the fill, a translucent colour
    // is laid down twice.
    fillInner(painter, lightColor);
    drawOutline(painter, lightColor);
}
