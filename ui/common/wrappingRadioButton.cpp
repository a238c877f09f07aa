#include "wrappingRadioButton.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

WrappingRadioButton::WrappingRadioButton(QWidget* parent)
    : QRadioButton(parent)
{
    // A radio button's own policy holds it at its hint both ways, so a
    // column narrower than the hint would cut the caption at one line
    // instead of wrapping it: it may narrow to its longest word and grows
    // by the lines its width gives.
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    policy.setVerticalPolicy(QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingRadioButton::indicatorRoom() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.rect = QRect(0, 0, 1000, singleLineHeight());
    return 1000 - style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this).width();
}

int WrappingRadioButton::singleLineHeight() const
{
    return QRadioButton::sizeHint().height();
}

QStringList WrappingRadioButton::captionLines(int width) const
{
    QStringList lines;
    const QString caption = text();
    QTextLayout layout(caption, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1, width - indicatorRoom()));
        lines << caption.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QSize WrappingRadioButton::sizeHint() const
{
    const QSize natural = QRadioButton::sizeHint();
    if (natural.width() <= kPreferredWidth)
        return natural;
    return QSize(kPreferredWidth, heightForWidth(kPreferredWidth));
}

QSize WrappingRadioButton::minimumSizeHint() const
{
    // No narrower than the caption's longest word.
    const QFontMetrics metrics(font());
    int word = 0;
    for (const QString& w : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        word = qMax(word, metrics.horizontalAdvance(w));
    const int width = indicatorRoom() + word + 2;
    return QSize(width, heightForWidth(width));
}

int WrappingRadioButton::heightForWidth(int width) const
{
    const int lines = qMax(1, captionLines(width).size());
    return singleLineHeight() + (lines - 1) * fontMetrics().lineSpacing();
}

void WrappingRadioButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QStringList lines = captionLines(width());
    // The indicator beside the first line, then each line drawn as the
    // style draws a radio button's label, so checked and hover colours hold.
    const int first = singleLineHeight();
    opt.text.clear();
    opt.rect = QRect(0, 0, width(), first);
    painter.drawControl(QStyle::CE_RadioButton, opt);
    const QRect contents = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
    const int step = fontMetrics().lineSpacing();
    for (int i = 0; i < lines.size(); ++i) {
        opt.text = lines[i];
        opt.rect = QRect(contents.left(), i * step, contents.width(), i == 0 ? first : step);
        if (i > 0)
            opt.rect.moveTop(first + (i - 1) * step);
        painter.drawControl(QStyle::CE_RadioButtonLabel, opt);
    }
}
