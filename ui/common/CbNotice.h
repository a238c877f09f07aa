#pragma once

#include "CbNoticeInterface.h"

#include <QColor>
#include <QWidget>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

// A short message over a page: a dark rounded strip with a red text, fully
// opaque for a while and then fading out. One notice per page, reused.
class CbNotice : public QWidget, public CbNoticeInterface
{
    Q_OBJECT
public:
    explicit CbNotice(QWidget* parent);

    void setFontPixelSize(int px);

    QPoint centrePoint() const { return m_centre; }
    QString text() const { return m_text; }
    // The fade, so callers can follow its progress.
    QPropertyAnimation* animation() const { return m_animation; }
    QGraphicsOpacityEffect* opacityEffect() const { return m_effect; }

signals:
    void sigFinished();

public slots:
    void showNotice() override;
    void showNotice(QString text) override;
    void showNotice(QString text, QPoint pos) override;

    void onActiveHideAnimation();
    void onHideAnimotionFinish();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void initNotice(QWidget* parent);
    void playNotice();
    void placeAt(const QPoint& centre);

    int m_noticeHeight = 40;
    int m_showTime = 1300;  // ms at full opacity
    int m_hideTime = 1000;  // ms of the fade
    QColor m_textColor;
    QColor m_bgColor;
    QPoint m_centre;
    QString m_text;
    QPropertyAnimation* m_animation = nullptr;
    QGraphicsOpacityEffect* m_effect = nullptr;
};
