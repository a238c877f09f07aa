/*
 * Draws one gradient handle, a square in the stop colour over a tip in the handle colour, and
 * reports left-button presses and any release through sigSelectSliderStatus, which the gradient
 * bar uses to pick the handle it drags. Hover and press flags are recorded but not read when
 * painting.
 */
#include "ColorBuildUpSlider.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

ColorBuildUpSlider::ColorBuildUpSlider(int index, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
{
    // The polygon and square in paintEvent are drawn for exactly this 10 by 20 size.
    setFixedSize(10, 20);
}

ColorBuildUpSlider::~ColorBuildUpSlider() = default;

void ColorBuildUpSlider::setSliderColor(const QColor& handleColor, const QColor& stopColor)
{
    m_handleColor = handleColor;
    m_stopColor = stopColor;
    // sliderColor reports the stop colour, not the handle colour.
    m_sliderColor = stopColor;
    update();
}

void ColorBuildUpSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(m_handleColor);
    painter.setBrush(m_handleColor);
    painter.drawPolygon(QPolygon({QPoint(5, 20), QPoint(0, 10), QPoint(10, 10)}));
    painter.setPen(m_stopColor);
    painter.setBrush(m_stopColor);
    painter.drawRect(QRect(QPoint(0, 0), QPoint(10, 10)));
}

void ColorBuildUpSlider::enterEvent(QEvent*)
{
    m_hovered = true;
}

void ColorBuildUpSlider::leaveEvent(QEvent*)
{
    m_hovered = false;
}

void ColorBuildUpSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        emit sigSelectSliderStatus(true);
        update();
    } else if (event->button() == Qt::RightButton) {
        qDebug() << "---------- RightButton ADD ---------";
    }
}

void ColorBuildUpSlider::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
    emit sigSelectSliderStatus(false);
    update();
}
