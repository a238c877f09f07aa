/*
 * Paints one side-light LED as a bar that fades from transparent at both ends to the LED colour in
 * the middle. setLedSize sets both the painted size and the widget's fixed size. setColor repaints
 * only when the colour changes. The position, index and valid status are only stored: the view
 * reads them, and keyLightViewAdapter treats status 1 as a shown LED.
 */
#include "sideLightButtonCustom.h"

#include <QLinearGradient>
#include <QPainter>

sideLightButtonCustom::sideLightButtonCustom(QWidget* parent)
    : QToolButton(parent)
{
}

sideLightButtonCustom::~sideLightButtonCustom() = default;

void sideLightButtonCustom::setLedSize(int width, int height)
{
    ledWidth = width;
    ledHeight = height;
    setFixedSize(width, height);
}

void sideLightButtonCustom::setLedPosition(int x, int y)
{
    posX = x;
    posY = y;
    position = QPoint(x, y);
}

void sideLightButtonCustom::setIndexAndValidStatus(int index, int status)
{
    ledIndex = index;
    m_validStatus = status;
}

void sideLightButtonCustom::setColor(const QColor& color)
{
    // The lighting engine sets every colour every 30 ms; only a change is
    // worth a repaint.
    if (color == ledColor)
        return;
    // update() only schedules a paint, so several colour changes before the next paint cost one
    // repaint.
    ledColor = color;
    update();
}

void sideLightButtonCustom::paintEvent(QPaintEvent*)
{
    const int w = ledWidth;
    const int h = ledHeight;
    if (w == h)
        return;   // a square has no direction to run the bar along

    // The gradient runs along the longer side. For w=30, h=8 it goes from (0,0) to (30,0):
    // transparent at x=0, full colour at x=15, transparent again at x=30. The repeat spread never
    // shows, since the rectangle ends where the gradient does.
    QLinearGradient gradient(0, 0, w > h ? w : 0, w > h ? 0 : h);
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(0.5, ledColor);
    gradient.setColorAt(1, Qt::transparent);
    gradient.setSpread(QGradient::RepeatSpread);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // With no pen, only the gradient is drawn, with no border.
    painter.fillRect(QRect(0, 0, w, h), gradient);
}
