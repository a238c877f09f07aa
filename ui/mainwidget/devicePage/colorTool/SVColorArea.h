#pragma once
// The colour picker at the top of the effect editor: a colour disc inside a
// grey-scale brightness ring. A press in the disc reports the colour the screen
// shows under the cursor; the ring reports its pointer's place as 0 to 100.

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <functional>

class SVColorArea : public QWidget
{
    Q_OBJECT
public:
    // Reads the colour of the screen pixel at a global position; returns an
    // invalid colour where the desktop gives no pixels (Wayland).
    using PixelProbe = std::function<QColor(const QPoint& globalPos)>;

    explicit SVColorArea(QWidget* parent = nullptr);

    void resetRotateValue();
    double rotateValue() const { return m_rotateValue; }
    void setPixelProbe(PixelProbe probe) { m_pixelProbe = std::move(probe); }

    static QColor screenPixel(const QPoint& globalPos);

public slots:
    void print2();

signals:
    void svChangedSignal(int hue, int saturation, int value);
    void sigGetRGB(int R, int G, int B);
    void sigGetHexRGB(QString strHexRGB);
    void sigMoveingStatus(int valueRotate, int degRotate);
    void sigMouseIsPress(bool pressed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void drawDisc();
    void ringStep(const QPoint& pos);
    QColor pickedColor() const;

    int m_hue = 0;
    int m_saturation = 0;
    int m_value = 0;
    int m_discDiameter = 120;
    QPixmap m_disc;
    QColor m_pointerColor1 = QColor(255, 49, 53);
    QColor m_pointerColor2 = QColor(250, 250, 250);
    double m_rotateValue = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 100.0;
    bool m_pressInside = false;
    PixelProbe m_pixelProbe;
};
