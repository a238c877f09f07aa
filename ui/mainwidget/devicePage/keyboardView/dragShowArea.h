// Transparent layer over the keyboard picture while keys are coloured by hand:
// a left-button drag draws the selection rectangle and reports its corners.
#pragma once

#include <QPoint>
#include <QWidget>

class dragShowArea : public QWidget
{
    Q_OBJECT
public:
    explicit dragShowArea(QWidget* parent = nullptr);
    ~dragShowArea() override;

signals:
    void sigDragArea(int startX, int startY, int endX, int endY);
    void sigDragAreaMousePress();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool dragging = false;
    QPoint startPoint;
    QPoint currentPoint;
    QPoint endPoint;
};
