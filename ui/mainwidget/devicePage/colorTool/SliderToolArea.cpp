// The labelled slider: the ticks are painted by hand so that they line up with
// the slider's whole values at the editor's fixed width.

#include "SliderToolArea.h"

#include <QPainter>
#include <QSlider>

SliderToolArea::SliderToolArea(QWidget* parent)
    : QWidget(parent)
    , m_slider(new QSlider(Qt::Horizontal, this))
{
    m_slider->setMinimum(0);
    m_slider->setPageStep(1);
    m_slider->setSingleStep(1);
    m_slider->setStyleSheet(QStringLiteral(
        "QSlider::sub-page:horizontal{background:rgb(86, 86, 86);height:8px;border-radius:4px;}"
        "QSlider::add-page:horizontal{background:rgb(146, 146, 146);height:8px;border-radius:4px;}"
        "QSlider::groove:horizontal{background:transparent;height:8px;border-radius:4px;}"
        "QSlider::handle:horizontal{width:20px;height:16px;margin:-8px 0px;"
        "border-image:url(:/images/deviceLed/sliderDef.png);}"));
    // Every value change is forwarded, including ones made through setSliderValue.
    connect(m_slider, &QSlider::valueChanged, this, &SliderToolArea::sigValueChanged);
}

void SliderToolArea::setMaxNum(int maxNum)
{
    // A count of at least 1 keeps the spacing division in tickPositions valid; the slider still
    // gets maxNum as given.
    m_tickCount = maxNum > 0 ? maxNum : 1;
    m_slider->setMaximum(maxNum);
    update();
}

void SliderToolArea::setSliderValue(int value)
{
    m_slider->setValue(value);
}

void SliderToolArea::setSliderTexts(const QString& title, const QString& secondText, const QString& thirdText)
{
    m_title = title;
    m_secondText = secondText;
    m_thirdText = thirdText;
    update();
}

QList<int> SliderToolArea::tickPositions() const
{
    QList<int> ticks;
    int x = 10;
    // Makes count + 1 ticks from x = 10 at a whole-pixel spacing of (width - 21) / count: at width
    // 221 with count 4 they fall at 10, 60, 110, 160 and 210.
    for (int k = 0; k <= m_tickCount; ++k) {
        ticks.append(x);
        x += (width() - 21) / m_tickCount;
    }
    return ticks;
}

void SliderToolArea::paintEvent(QPaintEvent* event)
{
    {
        // The painter is scoped so that it ends before the base class paints.
        QPainter painter(this);
        painter.setPen(QColor(140, 140, 140));
        for (int x : tickPositions())
            painter.drawLine(x, 50, x, 55);
        painter.setFont(QFont(QStringLiteral("Arial"), 11));
        painter.drawText(QRect(0, 0, 80, 25), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    }
    QWidget::paintEvent(event);
}

void SliderToolArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The slider spans y 20 to 50, so the ticks drawn at 50 to 55 sit just under it.
    m_slider->setGeometry(0, 20, contentsRect().width(), 30);
}
