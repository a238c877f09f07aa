// One draggable handle of the gradient bar: a coloured square over a tip.
#pragma once

#include <QColor>
#include <QWidget>

class ColorBuildUpSlider : public QWidget
{
    Q_OBJECT
public:
    // index is the stop's place in the bar's lists; the bar writes a dragged handle's position at
    // that index.
    ColorBuildUpSlider(int index, QWidget* parent = nullptr);
    ~ColorBuildUpSlider() override;

    void setSliderColor(const QColor& handleColor, const QColor& stopColor);
    int sliderIndex() const { return m_index; }
    QColor sliderColor() const { return m_sliderColor; }

signals:
    // True on a left press, false on a release of any button; the bar takes the sender of true as
    // the handle to drag.
    void sigSelectSliderStatus(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_index;
    QColor m_handleColor;
    QColor m_stopColor;
    QColor m_sliderColor;
    bool m_hovered = false;
    bool m_pressed = false;
};
