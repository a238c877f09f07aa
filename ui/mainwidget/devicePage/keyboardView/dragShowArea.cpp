/*
 * Tracks a left-button drag in widget coordinates. The press records the start corner, and each
 * move clamps the current corner to the contents area and repaints. The release reports the start
 * and end corners through sigDragArea. The translucent red rectangle is painted only while a move
 * has happened since the press.
 */
#include "dragShowArea.h"

#include <QMouseEvent>
#include <QPainter>

dragShowArea::dragShowArea(QWidget* parent)
    : QWidget(parent)
{
}

dragShowArea::~dragShowArea() = default;

void dragShowArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    startPoint = event->pos();
    currentPoint = event->pos();
    // A press alone paints nothing, and a plain click still reports a zero-size area on release.
    dragging = false;
}

void dragShowArea::mouseMoveEvent(QMouseEvent* event)
{
    dragging = true;
    const QRect area = contentsRect();
    currentPoint = QPoint(qBound(0, event->pos().x(), area.width()), qBound(0, event->pos().y(), area.height()));
    update();
}

void dragShowArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    endPoint = event->pos();
    dragging = false;
    update();
    emit sigDragArea(startPoint.x(), startPoint.y(), endPoint.x(), endPoint.y());
}

void dragShowArea::paintEvent(QPaintEvent*)
{
    if (!dragging)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 49, 52), 1, Qt::SolidLine));
    painter.setBrush(QColor(255, 49, 52, 100));
    painter.drawRect(QRect(startPoint, currentPoint));
}
