/*
 * Declares the swatch widgets of the effect editor. BasicColorItem is a label that holds one
 * colour and an index, and it turns clicks, right presses and hovering into signals.
 * deleteBasicColorItemTool wraps the button whose signal asks for a deletion. BasicColorArea owns
 * both rows, the per-slot add buttons and the delete pop-up. Its own signals carry either a chosen
 * colour or a slot index to add or delete, and changing the kept colours is left to whoever
 * receives them.
 */
#pragma once
// The swatch row of the effect editor: nine fixed basic colours and nine slots
// for the profile's own colours, each slot showing its add button or its
// swatch. It only shows swatches and reports clicks; the editor keeps the
// colours in the profile.

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

class ArrowWidget;
class QHBoxLayout;
class QPushButton;

class BasicColorItem : public QLabel
{
    Q_OBJECT
public:
    BasicColorItem(const QColor& color, QWidget* parent = nullptr);

    // The index stays -1 until setItemIndex gives the item a slot, so an item never given one
    // reports -1.
    void setItemIndex(int index) { m_index = index; }
    int itemIndex() const { return m_index; }
    QColor color() const { return m_color; }

signals:
    void itemClickedSignal(QColor color);
    void sigBasicColorItemMouseRightButtonPress();
    void sigBasicColorItemMouseEnter();
    void sigBasicColorItemMouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor m_color;
    int m_index = -1;
};

class deleteBasicColorItemTool : public QWidget
{
    Q_OBJECT
public:
    explicit deleteBasicColorItemTool(QWidget* parent = nullptr);
    QPushButton* button() const { return m_button; }

signals:
    void sigDeleteBasicColor();

private:
    QPushButton* m_button = nullptr;
};

class BasicColorArea : public QWidget
{
    Q_OBJECT
public:
    // The number of places per row, nine basic colours and nine custom places, the same count as
    // the nine onAddColor slots.
    static constexpr int kSlots = 9;

    explicit BasicColorArea(QWidget* parent = nullptr);
    ~BasicColorArea() override;

    void addColorItem(int index, int r, int g, int b);
    void clearColorItems();

    // What the second row shows, in order, and the open delete pop-up.
    QList<QWidget*> customRow() const;
    QList<BasicColorItem*> basicItems() const { return m_basicItems; }
    QList<BasicColorItem*> customItems() const { return m_customItems; }
    // QList::value returns nullptr for a slot outside the list, so an out-of-range slot yields no
    // button instead of failing.
    QPushButton* addButton(int slot) const { return m_addButtons.value(slot); }
    ArrowWidget* deletePopup() const { return m_deletePopup; }

signals:
    void colorItemSelcSignal(QColor color);
    void sigAddColor(int index);
    void sigDeleteColor(int index);

public slots:
    void onAddColor01();
    void onAddColor02();
    void onAddColor03();
    void onAddColor04();
    void onAddColor05();
    void onAddColor06();
    void onAddColor07();
    void onAddColor08();
    void onAddColor09();
    void onBasicColorItemMouseRightButtonPress();
    void onDeleteBasicColor();
    void onBasicColorItemMouseEnter();
    void onBasicColorItemMouseLeave();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void showAddButton(int slot);
    void closeDeletePopup();

    QHBoxLayout* m_basicRow = nullptr;
    QHBoxLayout* m_customRow = nullptr;
    QList<BasicColorItem*> m_basicItems;
    QList<QPushButton*> m_addButtons;
    QList<BasicColorItem*> m_customItems;
    // QPointer turns null when the item it points to is destroyed, so clearing the row cannot
    // leave it dangling.
    QPointer<BasicColorItem> m_rightClickedItem;
    ArrowWidget* m_deletePopup = nullptr;
};
