// Gradient bar with one draggable handle per colour stop; every change of a
// stop goes out as two parallel lists, positions and colours.
#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QWidget>

class ColorBuildUpSlider;

// One stop of the gradient bar, as the effect editor keeps it.
struct colorStopInfo {
    QColor handleColor;
    QColor stopColor;
};

class ColorBuildUpToolArea : public QWidget
{
    Q_OBJECT
public:
    explicit ColorBuildUpToolArea(QWidget* parent = nullptr);
    ~ColorBuildUpToolArea() override;

    // count is the number of stops, at least 2 and equal to stops.size();
    // anything else is refused (false) and leaves the bar as it was. A second
    // call replaces the stops and handles of the first.
    bool initColorBuildUp(const QList<colorStopInfo>& stops, int count);

signals:
    void sigUpdataColorBuildUp(QList<double> positions, QList<QColor> colors);

public slots:
    void onSelectSliderStatus(bool selStatus);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<colorStopInfo> m_stops;
    int m_segmentCount = 0;
    QList<double> m_positions;
    QList<QColor> m_colors;
    QMap<int, ColorBuildUpSlider*> m_handles;
    ColorBuildUpSlider* m_selectedHandle = nullptr;
    bool m_dragging = false;
    int m_selectedIndex = -1;
    bool m_pressed = false;
};
