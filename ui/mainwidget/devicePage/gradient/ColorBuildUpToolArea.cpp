/*
 * Keeps a gradient's stops as parallel position and colour lists, paints them as a bar and lets
 * the user drag one handle per stop along it. initColorBuildUp must run first, and it spaces the
 * handles by the widget's current width. A handle's press signal makes it the dragged one; mouse
 * moves that reach the bar then move it and overwrite its position, and each change goes out
 * through sigUpdataColorBuildUp.
 */
#include "ColorBuildUpToolArea.h"

#include "ColorBuildUpSlider.h"

#include <QDebug>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
// Handles span y 12 to 32, just above the bar painted from y 35.
constexpr int kHandleTop = 12;
constexpr int kBarInset = 12;  // the bar's rectangle leaves 6 pixels on each side
}

ColorBuildUpToolArea::ColorBuildUpToolArea(QWidget* parent)
    : QWidget(parent)
{
}

ColorBuildUpToolArea::~ColorBuildUpToolArea() = default;

bool ColorBuildUpToolArea::initColorBuildUp(const QList<colorStopInfo>& stops, int count)
{
    // The handle step divides by count - 1, and painting reads one position per stop.
    if (count < 2 || count != stops.size())
        return false;

    // Old handles are deleted, so the selection, which may point at one of them, is cleared too.
    qDeleteAll(m_handles);
    m_handles.clear();
    m_selectedHandle = nullptr;
    m_dragging = false;
    m_selectedIndex = -1;
    m_positions.clear();
    m_colors.clear();

    m_stops = stops;
    m_segmentCount = count - 1;
    // Evenly spaced stops: 5 stops give 0, 0.25, 0.5, 0.75 and 1.
    m_positions.append(0.0);
    for (int i = 1; i < m_segmentCount; ++i)
        m_positions.append(i * (1.0 / m_segmentCount));
    m_positions.append(1.0);

    // Whole-pixel step: a width of 212 with 3 stops places the handles at x 0, 100 and 200.
    const int step = (width() - kBarInset) / m_segmentCount;
    for (int j = 0; j < m_stops.size(); ++j) {
        auto* handle = new ColorBuildUpSlider(j, this);
        handle->setSliderColor(m_stops[j].handleColor, m_stops[j].stopColor);
        connect(handle, &ColorBuildUpSlider::sigSelectSliderStatus, this, &ColorBuildUpToolArea::onSelectSliderStatus);
        m_handles.insert(j, handle);
        handle->setGeometry(step * j, kHandleTop, 10, 20);
        handle->show();
        m_colors.append(m_stops[j].stopColor);
    }
    emit sigUpdataColorBuildUp(m_positions, m_colors);
    update();
    return true;
}

void ColorBuildUpToolArea::onSelectSliderStatus(bool selStatus)
{
    if (selStatus) {
        m_selectedHandle = qobject_cast<ColorBuildUpSlider*>(sender());
        // A sender that is not a handle starts no drag.
        m_dragging = m_selectedHandle != nullptr;
    } else {
        m_dragging = false;
        m_selectedIndex = -1;
    }
}

void ColorBuildUpToolArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int w = width();
    QLinearGradient gradient(0, 10, w, 10);
    for (int i = 0; i < m_stops.size(); ++i)
        gradient.setColorAt(m_positions[i], m_stops[i].stopColor);
    gradient.setSpread(QGradient::RepeatSpread);
    painter.setBrush(gradient);
    painter.drawRect(6, 35, w - kBarInset, 35);
}

void ColorBuildUpToolArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    } else if (event->button() == Qt::RightButton) {
        qDebug() << "---------- RightButton ---------";
    }
}

void ColorBuildUpToolArea::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
    update();
}

void ColorBuildUpToolArea::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->pos().x();
    const int w = width();
    if (!m_dragging || !m_selectedHandle || x < 0 || x > w)
        return;
    // Position as a fraction of the bar's width: x 100 on a 212-wide widget gives 0.5; moves at 0,
    // or at 1 and beyond, are ignored.
    const double t = static_cast<double>(x) / (w - kBarInset);
    if (!(t > 0.0 && t < 1.0))
        return;
    m_selectedHandle->setGeometry(x, kHandleTop, 10, 20);
    m_selectedIndex = m_selectedHandle->sliderIndex();
    // Only the dragged stop's position changes; the colours stay as initColorBuildUp set them.
    m_positions[m_selectedIndex] = t;
    emit sigUpdataColorBuildUp(m_positions, m_colors);
    update();
}

void ColorBuildUpToolArea::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() != 0)
        qDebug() << "--------------------wheelEvent degrees:" << event->angleDelta().y();
}

void ColorBuildUpToolArea::resizeEvent(QResizeEvent*)
{
}
