// The swatch row. Its delete pop-up is a top-level window, so the area hides
// and deletes it whenever the swatch it points at goes away: a pop-up left open
// across a profile switch must never reach a deleted swatch.

#include "BasicColorArea.h"

#include "ArrowWidget.h"

#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// The picture is filled from red, green and blue only, so the swatch is opaque, while m_color,
// with its alpha, is what a click emits.
BasicColorItem::BasicColorItem(const QColor& color, QWidget* parent)
    : QLabel(parent)
    , m_color(color)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(12, 12);
    QImage picture(12, 12, QImage::Format_RGB32);
    picture.fill(QColor(color.red(), color.green(), color.blue()));
    setPixmap(QPixmap::fromImage(picture));
}

void BasicColorItem::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
}

// A left press emits the colour and a right press asks for the delete pop-up; other buttons do
// nothing.
void BasicColorItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit itemClickedSignal(m_color);
    else if (event->button() == Qt::RightButton)
        emit sigBasicColorItemMouseRightButtonPress();
}

void BasicColorItem::enterEvent(QEvent* event)
{
    QLabel::enterEvent(event);
    emit sigBasicColorItemMouseEnter();
    update();
}

void BasicColorItem::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit sigBasicColorItemMouseLeave();
    update();
}

deleteBasicColorItemTool::deleteBasicColorItemTool(QWidget* parent)
    : QWidget(parent)
    , m_button(new QPushButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button->setFixedSize(18, 18);
    m_button->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/images/macro/deleteDef.png);}"
                                           "QPushButton:hover{border-image:url(:/images/macro/deleteSel.png);}"
                                           "QPushButton:pressed{border-image:url(:/images/macro/deleteSel.png);}"));
    layout->addWidget(m_button);
    // The button's click is forwarded directly as the tool's own delete signal.
    connect(m_button, &QPushButton::clicked, this, &deleteBasicColorItemTool::sigDeleteBasicColor);
}

BasicColorArea::BasicColorArea(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_basicRow = new QHBoxLayout;
    m_customRow = new QHBoxLayout;
    for (QHBoxLayout* row : {m_basicRow, m_customRow}) {
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        layout->addLayout(row);
    }
    // This sheet reaches every push button under the area, which means the add buttons. The delete
    // pop-up has no parent here, so its button keeps its own look.
    setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/images/deviceLed/addColorDef.png);}"
                                 "QPushButton:hover{border-image:url(:/images/deviceLed/addColorSel.png);}"
                                 "QPushButton:pressed{border-image:url(:/images/deviceLed/addColorSel.png);}"));

    const QColor basics[] = {QColor(255, 0, 0),   QColor(255, 128, 0), QColor(255, 255, 0),
                             QColor(0, 255, 0),   QColor(0, 255, 255), QColor(0, 0, 255),
                             QColor(128, 0, 255), QColor(0, 0, 0),     QColor(255, 255, 255)};
    // The basic swatches connect only their click: they get no delete pop-up and are never in
    // m_customItems.
    for (const QColor& color : basics) {
        auto* item = new BasicColorItem(color, this);
        connect(item, &BasicColorItem::itemClickedSignal, this, &BasicColorArea::colorItemSelcSignal);
        m_basicItems.append(item);
        m_basicRow->addWidget(item);
    }

    using Slot = void (BasicColorArea::*)();
    const Slot addSlots[kSlots] = {&BasicColorArea::onAddColor01, &BasicColorArea::onAddColor02,
                                   &BasicColorArea::onAddColor03, &BasicColorArea::onAddColor04,
                                   &BasicColorArea::onAddColor05, &BasicColorArea::onAddColor06,
                                   &BasicColorArea::onAddColor07, &BasicColorArea::onAddColor08,
                                   &BasicColorArea::onAddColor09};
    // Each slot's add button calls its own slot, which emits sigAddColor with the zero-based slot
    // number.
    for (int slot = 0; slot < kSlots; ++slot) {
        auto* button = new QPushButton(this);
        button->setFixedSize(12, 12);
        connect(button, &QPushButton::clicked, this, addSlots[slot]);
        m_addButtons.append(button);
        m_customRow->addWidget(button);
    }
}

BasicColorArea::~BasicColorArea()
{
    // The pop-up is a top-level window with no parent, so no widget deletes it; deleting a null
    // pointer does nothing.
    delete m_deletePopup;
}

void BasicColorArea::onAddColor01() { emit sigAddColor(0); }
void BasicColorArea::onAddColor02() { emit sigAddColor(1); }
void BasicColorArea::onAddColor03() { emit sigAddColor(2); }
void BasicColorArea::onAddColor04() { emit sigAddColor(3); }
void BasicColorArea::onAddColor05() { emit sigAddColor(4); }
void BasicColorArea::onAddColor06() { emit sigAddColor(5); }
void BasicColorArea::onAddColor07() { emit sigAddColor(6); }
void BasicColorArea::onAddColor08() { emit sigAddColor(7); }
void BasicColorArea::onAddColor09() { emit sigAddColor(8); }

// The row's widgets in layout order, with spacers and other non-widget items skipped.
QList<QWidget*> BasicColorArea::customRow() const
{
    QList<QWidget*> row;
    for (int i = 0; i < m_customRow->count(); ++i) {
        if (QWidget* w = m_customRow->itemAt(i)->widget())
            row.append(w);
    }
    return row;
}

void BasicColorArea::addColorItem(int index, int r, int g, int b)
{
    auto* item = new BasicColorItem(QColor(r, g, b, 255), this);
    item->setItemIndex(index);
    connect(item, &BasicColorItem::itemClickedSignal, this, &BasicColorArea::colorItemSelcSignal);
    connect(item, &BasicColorItem::sigBasicColorItemMouseEnter, this, &BasicColorArea::onBasicColorItemMouseEnter);
    connect(item, &BasicColorItem::sigBasicColorItemMouseLeave, this, &BasicColorArea::onBasicColorItemMouseLeave);
    connect(item, &BasicColorItem::sigBasicColorItemMouseRightButtonPress, this,
            &BasicColorArea::onBasicColorItemMouseRightButtonPress);
    if (!m_customItems.contains(item))
        m_customItems.append(item);
    // An index within the slots takes that add button's place, so index 3 hides add button 3 and
    // puts the swatch at position 3. Any other index appends the swatch at the row's end.
    if (index >= 0 && index < kSlots) {
        m_customRow->removeWidget(m_addButtons[index]);
        m_addButtons[index]->hide();
        m_customRow->insertWidget(index, item);
    } else {
        m_customRow->addWidget(item);
    }
    item->show();
    m_customRow->update();
}

void BasicColorArea::showAddButton(int slot)
{
    // An out-of-range slot is ignored, so a swatch appended with such an index gives no button
    // back.
    if (slot < 0 || slot >= kSlots)
        return;
    m_customRow->insertWidget(slot, m_addButtons[slot]);
    m_addButtons[slot]->show();
}

void BasicColorArea::closeDeletePopup()
{
    // The pop-up is only hidden here and lives until the next right-click or the destructor.
    // Clearing the target makes a late delete click do nothing.
    if (m_deletePopup)
        m_deletePopup->hide();
    m_rightClickedItem = nullptr;
}

void BasicColorArea::clearColorItems()
{
    // The pop-up closes first, so it can no longer reach the swatches deleted below.
    closeDeletePopup();
    for (BasicColorItem* item : m_customItems) {
        m_customRow->removeWidget(item);
        item->hide();
        // Each swatch hands its slot back to that slot's add button before it is deleted.
        showAddButton(item->itemIndex());
        item->deleteLater();
    }
    m_customItems.clear();
    m_customRow->update();
}

void BasicColorArea::onBasicColorItemMouseRightButtonPress()
{
    auto* item = qobject_cast<BasicColorItem*>(sender());
    if (!item)
        return;
    m_rightClickedItem = item;
    // Each right-click replaces the previous pop-up with a new one aimed at this swatch.
    delete m_deletePopup;
    auto* content = new deleteBasicColorItemTool;
    connect(content, &deleteBasicColorItemTool::sigDeleteBasicColor, this, &BasicColorArea::onDeleteBasicColor);
    m_deletePopup = new ArrowWidget(1, nullptr);
    m_deletePopup->setContentWidget(content);
    m_deletePopup->setSize(60, 60);
    m_deletePopup->setArrowX(23);
    // The pop-up is placed from the swatch's point (8,16) in screen coordinates, moved 32 left and
    // 76 up, so a swatch at screen (100,200) puts the pop-up at (76,140).
    m_deletePopup->move(item->mapToGlobal(QPoint(8, 16)) - QPoint(32, 76));
    m_deletePopup->show();
    m_deletePopup->activateWindow();
}

void BasicColorArea::onDeleteBasicColor()
{
    // The target is read before closeDeletePopup clears it. The contains check rejects a swatch
    // that clearColorItems has already removed.
    BasicColorItem* item = m_rightClickedItem;
    closeDeletePopup();
    if (!item || !m_customItems.contains(item))
        return;
    const int n = item->itemIndex();
    m_customRow->removeWidget(item);
    item->hide();
    showAddButton(n);
    m_customItems.removeAll(item);
    item->deleteLater();
    m_customRow->update();
    // The slot number is emitted only after the swatch is gone and its add button is back.
    emit sigDeleteColor(n);
}

void BasicColorArea::onBasicColorItemMouseEnter()
{
}

void BasicColorArea::onBasicColorItemMouseLeave()
{
}

void BasicColorArea::mousePressEvent(QMouseEvent* event)
{
    // Press, release and move events are accepted so events on the row's gaps do not reach the
    // parent widget.
    event->accept();
}

void BasicColorArea::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void BasicColorArea::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
