#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

// Places its widgets left to right and wraps them into a new row when the
// next one would pass the right edge. Every item keeps its size hint.
class FlowLayout : public QLayout
{
public:
    // Negative spacings are taken from the parent (its style, or the parent
    // layout's spacing).
    explicit FlowLayout(QWidget* parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

private:
    int doLayout(const QRect& rect, bool testOnly) const;
    int smartSpacing(QStyle::PixelMetric metric) const;
    int commonMargin() const;

    QList<QLayoutItem*> m_items;
    int m_hSpace;
    int m_vSpace;
};
