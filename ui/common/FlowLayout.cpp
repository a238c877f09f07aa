/*
 * A layout that places items left to right in rows, wrapping to a new row when an item would pass
 * the right edge. Items are kept in insertion order and owned by the layout, which deletes them
 * when it is destroyed. One routine, doLayout, both places items for setGeometry and measures the
 * height for heightForWidth. A parent widget or layout can therefore grow to fit the rows a given
 * width needs. Spacing is either the value given at construction or, when that is negative, taken
 * from the parent widget's style or the parent layout.
 */
#include "FlowLayout.h"

#include <QGuiApplication>
#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // takeAt returns null past the end, which ends the loop once every item is removed and
    // deleted.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return (index >= 0 && index < m_items.size()) ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return (index >= 0 && index < m_items.size()) ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::count() const
{
    return m_items.size();
}

QSize FlowLayout::sizeHint() const
{
    // The preferred size is the minimum one: the height comes from heightForWidth, not from the
    // size hint.
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // The minimum is the largest single item's minimum, since any item can sit on a row of its
    // own, plus twice the common margin.
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const int margin = commonMargin();
    return size + QSize(2 * margin, 2 * margin);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    // The layout claims no extra space in either direction. Its height follows its width through
    // heightForWidth.
    return {};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // Only the width matters when measuring: placement is skipped and the height of the rows is
    // returned.
    return doLayout(QRect(0, 0, width, 0), true);
}

int FlowLayout::horizontalSpacing() const
{
    // A negative spacing given at construction means the parent decides.
    return m_hSpace >= 0 ? m_hSpace : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return m_vSpace >= 0 ? m_vSpace : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect effective = rect.adjusted(left, top, -right, -bottom);
    int x = effective.x();
    int y = effective.y();
    int lineHeight = 0;
    // Rows run from the leading edge: from the right in a right-to-left language.
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : QGuiApplication::layoutDirection();

    for (QLayoutItem* item : m_items) {
        const QWidget* widget = item->widget();
        int spaceX = horizontalSpacing();
        // When even the parent gives -1, the widget's own style gives the spacing between two push
        // buttons.
        if (spaceX == -1 && widget)
            spaceX = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
        int spaceY = verticalSpacing();
        if (spaceY == -1 && widget)
            spaceY = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + spaceX;
        // An item wraps only when its right edge would pass the edge and a row with height already
        // holds items. An item wider than the layout therefore still gets a row of its own. With
        // width 100, spacing 10 and 40 by 20 items, the third item wraps to y 30, and the height
        // returned is 50.
        if (nextX - spaceX > effective.right() && lineHeight > 0) {
            x = effective.x();
            y = y + lineHeight + spaceY;
            nextX = x + hint.width() + spaceX;
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QStyle::visualRect(direction, rect, QRect(QPoint(x, y), hint)));
        x = nextX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // The height runs from the top of rect to the bottom of the last row, plus the bottom margin.
    // The top margin is included through y.
    return y + lineHeight - rect.y() + bottom;
}

int FlowLayout::smartSpacing(QStyle::PixelMetric metric) const
{
    QObject* parentObject = parent();
    if (!parentObject)
        return -1;
    if (parentObject->isWidgetType()) {
        auto* pw = static_cast<QWidget*>(parentObject);
        return pw->style()->pixelMetric(metric, nullptr, pw);
    }
    // Any parent that is not a widget is taken to be a layout, and its spacing is used.
    return static_cast<QLayout*>(parentObject)->spacing();
}

// The single margin of the layout: its value when all four sides agree,
// otherwise -1, as the layout's one-value margin reads.
int FlowLayout::commonMargin() const
{
    const QMargins m = contentsMargins();
    return (m.left() == m.top() && m.top() == m.right() && m.right() == m.bottom()) ? m.left() : -1;
}
