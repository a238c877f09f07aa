/*
 * Paints a left-to-right gradient across the whole widget from the positions and colours last
 * given to setColorBuildUp; before the first call it paints nothing over its translucent
 * background. Entries beyond the shorter of the two lists are ignored.
 */
#include "buildUpColorShowArea.h"

#include <QLinearGradient>
#include <QPainter>

buildUpColorShowArea::buildUpColorShowArea(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

buildUpColorShowArea::~buildUpColorShowArea() = default;

void buildUpColorShowArea::setColorBuildUp(const QList<double>& positions, const QList<QColor>& colors)
{
    m_isSet = true;
    m_positions = positions;
    m_colors = colors;
    update();
}

void buildUpColorShowArea::paintEvent(QPaintEvent*)
{
    if (!m_isSet)
        return;
    QLinearGradient gradient(0, 0, width(), 0);
    const int stops = qMin(m_positions.size(), m_colors.size());
    for (int i = 0; i < stops; ++i)
        gradient.setColorAt(m_positions[i], m_colors[i]);
    QPainter painter(this);
    painter.fillRect(rect(), gradient);
}
