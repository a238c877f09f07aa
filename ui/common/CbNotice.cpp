/*
 * A fading toast: a rounded dark strip with red centred text that stays opaque for a while and
 * then fades out, after which it emits sigFinished and hides. The constructor fixes the default
 * centre point, either in the parent's coordinates or on the primary screen. It then creates the
 * opacity effect and its animation, which the finished connection needs to exist first. Each
 * showNotice variant hides any running notice, sizes the strip to its text, centres it and
 * restarts the animation, so one notice can be reused.
 */
#include "CbNotice.h"

#include <QApplication>
#include <QEasingCurve>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>

CbNotice::CbNotice(QWidget* parent)
    : QWidget(parent)
{
    initNotice(parent);
    connect(m_animation, &QPropertyAnimation::finished, this, &CbNotice::onHideAnimotionFinish);
    hide();
}

void CbNotice::initNotice(QWidget* parent)
{
    if (parent) {
        // A child notice lives in its parent's coordinates, so the centre is
        // measured from the parent's own origin.
        m_centre = QPoint(parent->width() / 2, parent->height() * 2 / 3);
    } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect geometry = screen ? screen->geometry() : QRect();
        const QRect desktop = screen ? screen->virtualGeometry() : QRect();
        // Without a screen, both rectangles are empty and the centre falls back to the origin.
        m_centre = QPoint(geometry.width() / 2, geometry.height() * 2 / 3) + desktop.topLeft();
        setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    m_textColor = QColor(255, 49, 53, 255);
    m_bgColor = QColor(25, 25, 25, 200);

    m_effect = new QGraphicsOpacityEffect(this);
    setFontPixelSize(20);
    setGraphicsEffect(m_effect);
    m_effect->setOpacity(1);

    m_animation = new QPropertyAnimation(m_effect, "opacity", this);
    m_animation->setEasingCurve(QEasingCurve::Linear);
}

void CbNotice::setFontPixelSize(int px)
{
    QFont f = font();
    f.setPixelSize(px);
    setFont(f);
    update();
}

void CbNotice::showNotice()
{
    hide();
    // The width is the text's advance plus 18 pixels on each side, and the height is fixed at 40.
    resize(QFontMetrics(font()).horizontalAdvance(m_text) + 36, m_noticeHeight);
    placeAt(m_centre);
    playNotice();
}

void CbNotice::showNotice(QString text)
{
    showNotice(text, QPoint());
}

void CbNotice::showNotice(QString text, QPoint pos)
{
    hide();
    m_text = text;
    setFixedSize(QFontMetrics(font()).horizontalAdvance(m_text) + 36, m_noticeHeight);
    // QPoint() is null, so the one-argument overload and an explicit (0, 0) both fall back to the
    // stored centre.
    placeAt(pos.isNull() ? m_centre : pos);
    playNotice();
}

void CbNotice::placeAt(const QPoint& centre)
{
    // The notice is centred on the point. A 136 by 40 notice at (300, 200) moves to (232, 180).
    move(centre.x() - width() / 2, centre.y() - height() / 2);
}

void CbNotice::playNotice()
{
    // Stopping first lets a new notice interrupt a fading one and restart from full opacity.
    m_animation->stop();
    show();
    raise();
    activateWindow();
    m_effect->setOpacity(1);
    // The effect holds the opacity at 1 while the animated value is above 1,
    // so starting above 1 gives the opaque part of the notice's life.
    m_animation->setStartValue(m_hideTime / 1000.0 + m_showTime / 1000.0);
    m_animation->setDuration(m_hideTime + m_showTime);
    m_animation->setEndValue(0);
    onActiveHideAnimation();
    update();
}

void CbNotice::onActiveHideAnimation()
{
    // KeepWhenStopped leaves the animation owned by this widget, so it can be restarted for the
    // next notice.
    m_animation->start(QAbstractAnimation::KeepWhenStopped);
}

void CbNotice::onHideAnimotionFinish()
{
    emit sigFinished();
    hide();
}

void CbNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A corner radius of 22 on the 40-pixel height rounds the ends fully.
    path.addRoundedRect(QRectF(0, 0, width(), height()), 22, 22);
    painter.fillPath(path, m_bgColor);
    QPen pen;
    pen.setBrush(m_textColor);
    painter.setPen(pen);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_text);
}

void CbNotice::mousePressEvent(QMouseEvent* event)
{
    hide();
    // Past the first few pixels the press also reaches the page beneath.
    if (event->pos().x() > 5)
        QWidget::mousePressEvent(event);
}
