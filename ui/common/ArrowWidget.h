#pragma once

#include <QDialog>

// A floating dark panel with a drop shadow and a small triangle pointing at
// the control that opened it; it hides itself when it loses activation.
// Direction 0: arrow on top (opens below its anchor); 1: arrow at the bottom
// (opens above); anything else: no arrow.
class ArrowWidget : public QDialog
{
    Q_OBJECT
public:
    ArrowWidget(int direction, QWidget* parent);
    ~ArrowWidget() override;

    void setSize(int width, int height);
    void setArrowX(int x);
    void setContentWidget(QWidget* content);

    int arrowX() const { return m_arrowX; }
    int direction() const { return m_direction; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_arrowX = 50;
    int m_direction = 0;
};
