#pragma once
// The small titled slider of the effect editor (brightness and speed): a title,
// a slider from 0 to a maximum and one tick under it for every whole value.

#include <QString>
#include <QWidget>

class QSlider;

class SliderToolArea : public QWidget
{
    Q_OBJECT
public:
    explicit SliderToolArea(QWidget* parent = nullptr);

    void setMaxNum(int maxNum);
    void setSliderValue(int value);
    void setSliderTexts(const QString& title, const QString& secondText, const QString& thirdText);

    // The x positions of the tick marks as painted, left to right.
    QList<int> tickPositions() const;
    QSlider* slider() const { return m_slider; }
    QString title() const { return m_title; }

signals:
    void sigValueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSlider* m_slider = nullptr;
    int m_tickCount = 1;
    QString m_title;
    QString m_secondText;
    QString m_thirdText;
};
