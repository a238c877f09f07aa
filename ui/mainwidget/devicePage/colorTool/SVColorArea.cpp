// The colour disc and brightness ring. The disc colour is read from the screen
// at the cursor (the colour the user sees), through a probe that tests replace;
// where the desktop hands out no pixels the widget's own picture is used.

#include "SVColorArea.h"

#include <QConicalGradient>
#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QtMath>

#include <cmath>

// The probe starts as screenPixel; setPixelProbe replaces it, and an empty probe sends pickedColor
// straight to the disc picture.
SVColorArea::SVColorArea(QWidget* parent)
    : QWidget(parent)
    , m_pixelProbe(&SVColorArea::screenPixel)
{
    // The disc, the pointer and the press test use a hard-coded centre of (80, 80), which fits
    // this size.
    setFixedSize(160, 160);
    drawDisc();
}

void SVColorArea::drawDisc()
{
    // A 140-pixel picture: the hue disc at (20, 20) with diameter 120 has centre (80, 80) and
    // radius 60, the circle mousePressEvent treats as the disc.
    const int side = m_discDiameter + 20;
    m_disc = QPixmap(side, side);
    m_disc.fill(QColor(0, 0, 0, 0));
    QPainter painter(&m_disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The last stop repeats the first, so the hues close round the circle without a seam.
    QConicalGradient hues(80, 80, -140);
    hues.setColorAt(0, QColor(0, 255, 0));
    hues.setColorAt(0.16, QColor(0, 255, 255));
    hues.setColorAt(0.32, QColor(0, 0, 255));
    hues.setColorAt(0.48, QColor(255, 0, 255));
    hues.setColorAt(0.64, QColor(255, 0, 0));
    hues.setColorAt(0.8, QColor(255, 255, 0));
    hues.setColorAt(1, QColor(0, 255, 0));
    painter.setBrush(hues);
    painter.drawEllipse(20, 20, 120, 120);
    // White fading to transparent at radius 52 pales the hues toward the middle and leaves an
    // 8-pixel rim of full hue.
    QRadialGradient white(80, 80, 52, 80, 80);
    white.setColorAt(0, QColor(255, 255, 255));
    white.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setBrush(white);
    painter.drawEllipse(28, 28, 104, 104);
}

void SVColorArea::resetRotateValue()
{
    m_rotateValue = 0;
    update();
}

void SVColorArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, m_disc);

    QConicalGradient ring(70, 70, 83);
    ring.setColorAt(0, QColor(255, 255, 255));
    ring.setColorAt(1, QColor(0, 0, 0));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(ring), 6, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawEllipse(10, 10, 140, 140);

    // Value 0 puts the pointer at the top; larger values turn it counter-clockwise, so 25 gives
    // -90 degrees, the ring's left side.
    const double r = -360.0 * (m_rotateValue - m_minimum) / (m_maximum - m_minimum);
    painter.setPen(Qt::NoPen);
    painter.translate(80, 80);
    painter.rotate(r);
    QLinearGradient pointer(0, 0, 16, 16);
    pointer.setColorAt(0, m_pointerColor1);
    pointer.setColorAt(1, m_pointerColor2);
    painter.setBrush(pointer);
    painter.drawEllipse(-10, -78, 16, 16);
    painter.end();

    qDebug() << "---------------- drawPointerCircle value:" << m_rotateValue << "  degRotate:" << r;
    // Sent on every repaint, not only on a change; both numbers are truncated, so 37.8 reports 37.
    emit sigMoveingStatus(int(m_rotateValue), int(r));
}

void SVColorArea::mousePressEvent(QMouseEvent* event)
{
    const int x = event->pos().x();
    const int y = event->pos().y();
    // Whole-pixel distance from the centre; under 60 is the disc, and anything else, the gap and
    // corners included, works the ring.
    const int d = int(std::sqrt(float((x - 80) * (x - 80) + (y - 80) * (y - 80))));
    emit sigMouseIsPress(true);
    if (d < 60) {
        m_pressInside = true;
        // A press at (100, 90), 22 pixels from the centre, gives saturation 100 and value 165.
        m_saturation = qBound(0, x, 255);
        m_value = qBound(0, 255 - y, 255);
        emit svChangedSignal(m_hue, m_saturation, m_value);
        print2();
        m_rotateValue = 0;
        update();
    } else {
        m_pressInside = false;
        ringStep(event->pos());
    }
}

// Drags move the ring only after a press outside the disc; m_pressInside holds its value until the
// next press.
void SVColorArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressInside)
        ringStep(event->pos());
}

void SVColorArea::mouseReleaseEvent(QMouseEvent*)
{
    emit sigMouseIsPress(false);
}

void SVColorArea::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
}

void SVColorArea::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
}

void SVColorArea::ringStep(const QPoint& pos)
{
    const QPoint c = rect().center();
    const double dx = pos.x() - c.x();
    const double dy = pos.y() - c.y();
    // atan2 gets dx first, so the angle counts from straight down: below gives value 50, left 25,
    // right 75, straight up 100, and just left of straight up near 0, matching paintEvent's
    // pointer.
    const double a = std::atan2(dx, dy) * 180.0 / M_PI;
    const double t = 180.0 + a;
    double v = t * (m_maximum - m_minimum) / 360.0 + m_minimum;
    if (v <= m_minimum)
        v = m_minimum;
    else if (v >= m_maximum)
        v = m_maximum;
    m_rotateValue = v;
    update();
}

QColor SVColorArea::screenPixel(const QPoint& globalPos)
{
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QColor();
    const QPoint local = globalPos - screen->geometry().topLeft();
    // A 1x1 grab of the whole screen (window 0) in that screen's own coordinates; an empty grab
    // yields an invalid colour.
    const QImage image = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return QColor();
    return image.pixelColor(0, 0);
}

QColor SVColorArea::pickedColor() const
{
    const QPoint global = QCursor::pos();
    QColor color = m_pixelProbe ? m_pixelProbe(global) : QColor();
    if (color.isValid())
        return color;
    // No desktop pixels: the widget shows its disc picture at its top-left
    // corner, so read that (a grab() would repaint and report the ring).
    const QPoint local = mapFromGlobal(global);
    // Local (80, 80), for example, reads the disc's centre pixel; a point outside the 140-pixel
    // picture reads black.
    const QImage own = m_disc.toImage();
    if (!own.rect().contains(local))
        return QColor(0, 0, 0);
    return own.pixelColor(local);
}

void SVColorArea::print2()
{
    const QColor color = pickedColor();
    const int red = color.red();
    const int green = color.green();
    const int blue = color.blue();
    // Each channel becomes two upper-case hex digits, so (255, 128, 10) gives #FF800A; the RGB
    // signal goes out first.
    const QString hex = tr("#%1%2%3")
                            .arg(QString::number(red, 16).rightJustified(2, QLatin1Char('0')).toUpper())
                            .arg(QString::number(green, 16).rightJustified(2, QLatin1Char('0')).toUpper())
                            .arg(QString::number(blue, 16).rightJustified(2, QLatin1Char('0')).toUpper());
    emit sigGetRGB(red, green, blue);
    emit sigGetHexRGB(hex);
}
