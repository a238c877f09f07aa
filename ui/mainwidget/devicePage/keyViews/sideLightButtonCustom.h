#pragma once
// One LED of the side-light strip: a bar that glows in its colour at the
// middle and fades to transparent at both ends.

#include <QColor>
#include <QPoint>
#include <QToolButton>

class sideLightButtonCustom : public QToolButton
{
    Q_OBJECT
public:
    explicit sideLightButtonCustom(QWidget* parent = nullptr);
    ~sideLightButtonCustom() override;

    void setLedSize(int width, int height);
    // Only stores the point; the view places the widget.
    void setLedPosition(int x, int y);
    void setIndexAndValidStatus(int index, int validStatus);
    int validStatus() const { return m_validStatus; }
    void setColor(const QColor& color);
    QColor color() const { return ledColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int ledWidth = 10;
    int ledHeight = 10;
    int posX = 0;
    int posY = 0;
    QPoint position;
    int ledIndex = 0;
    int m_validStatus = 0;   // 1: the layout shows this LED
    QColor ledColor{0, 0, 0, 128};
};
