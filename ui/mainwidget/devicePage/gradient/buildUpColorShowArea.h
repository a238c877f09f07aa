// Preview strip of a multi-colour gradient, shown by the keyboard view.
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class buildUpColorShowArea : public QWidget
{
    Q_OBJECT
public:
    explicit buildUpColorShowArea(QWidget* parent = nullptr);
    ~buildUpColorShowArea() override;

    void setColorBuildUp(const QList<double>& positions, const QList<QColor>& colors);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_positions;
    QList<QColor> m_colors;
    bool m_isSet = false;
};
