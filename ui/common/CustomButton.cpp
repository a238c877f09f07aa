/*
 * A flat, owner-painted tool button for side menus: a filled background, a 15-pixel icon at the
 * left and a bold caption from x 48. State lives in two flags. setSelected sets the selected flag
 * and clears the hover flag, and enter and leave events change the hover flag only while the
 * button is not selected. A selected button paints a darker fill, a red caption and the "Sel"
 * variant of its icon. sizeHint measures the caption in the same font and rectangle offsets that
 * paintEvent uses, so a layout can make the button wide enough for it.
 */
#include "CustomButton.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

CustomButton::CustomButton(QWidget* parent)
    : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // A list's buttons all take the width of its widest caption.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CustomButton::setIconAndText(QString iconPath, QString caption)
{
    m_iconPath = iconPath;
    m_caption = caption;
    // The caption changes the size hint, so the layout is told to ask again.
    updateGeometry();
    update();
}

void CustomButton::setSelected(bool selected)
{
    m_selected = selected;
    // Hover is cleared so that a button deselected while under the cursor does not keep the hover
    // shade until the next enter.
    m_hovered = false;
    update();
}

QString CustomButton::selectedIconPath(const QString& iconPath)
{
    // For example, ":/images/device/defaultDef.png" becomes ":/images/device/defaultSel.png". A
    // missing dot (-1) or a dot in the first three characters leaves the path unchanged.
    const int dot = iconPath.indexOf(QLatin1Char('.'));
    if (dot < 3)
        return iconPath;
    QString sel = iconPath;
    sel.replace(dot - 3, 3, QStringLiteral("Sel"));
    return sel;
}

void CustomButton::enterEvent(QEvent* event)
{
    if (!m_selected) {
        m_hovered = true;
        update();
    }
    QToolButton::enterEvent(event);
}

void CustomButton::leaveEvent(QEvent* event)
{
    if (!m_selected) {
        m_hovered = false;
        update();
    }
    QToolButton::leaveEvent(event);
}

void CustomButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = contentsRect();
    if (m_selected) {
        // The selected fill is the darkest of the three shades: 25 against 35 at rest and 40 on
        // hover.
        painter.fillRect(area, QColor(25, 25, 25, 255));
        painter.drawPixmap(QRect(15, 11, 16, 16), QPixmap(selectedIconPath(m_iconPath)));
    } else {
        painter.fillRect(area, m_hovered ? QColor(40, 40, 40, 255) : QColor(35, 35, 35, 255));
        painter.drawPixmap(QRect(15, 11, 15, 15), QPixmap(m_iconPath));
    }
    QPen pen = painter.pen();
    pen.setColor(m_selected ? QColor(255, 49, 53, 255) : QColor(185, 185, 185, 255));
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setFont(captionFont());
    painter.drawText(captionRect(), Qt::AlignLeft | Qt::AlignTop, m_caption);
}

namespace {
const int kCaptionLeft = 48;
const int kCaptionRightMargin = 10;
} // namespace

QRect CustomButton::captionRect() const
{
    // The rectangle spans from x 48 to 10 pixels short of the right edge, with top-left alignment
    // at y 10.
    return QRect(kCaptionLeft, 10, width() - kCaptionLeft - kCaptionRightMargin, 50);
}

QSize CustomButton::sizeHint() const
{
    // Measured for this widget's screen, as the caption is painted: the
    // default device's metrics can be narrower, and the caption is then cut.
    const int caption = QFontMetrics(captionFont(), this).horizontalAdvance(m_caption);
    // A caption 60 pixels wide gives 48 + 60 + 10 + 1 = 119 by 35. The extra pixel keeps the last
    // glyph clear of the margin.
    return QSize(kCaptionLeft + caption + kCaptionRightMargin + 1, 35);
}

QFont CustomButton::captionFont()
{
    QFont f(QStringLiteral("Microsoft YaHei"), 9);
    f.setBold(true);
    return f;
}
