/*
 * Lays out the model's keyboard picture with one button per layout entry, plus hidden side LED
 * buttons, and fills every remaining cell of the key grid. Outside lighting mode, a click makes
 * the key the single current key and reports it, and hovering shows a caption tool tip. In custom
 * lighting edit mode, clicks toggle keys in the colouring selection, a drag rectangle replaces
 * that selection, and setSelectedKeysColor tints it. m_selectedKeys holds the keys to colour,
 * while markedKeys holds every key whose selection look must be undone when the selection is
 * cleared.
 */
#include "keyboardPage.h"

#include "ui_keyboardPage.h"

#include "ArrowWidget.h"
#include "buildUpColorShowArea.h"
#include "dragShowArea.h"
#include "keyLayoutFile.h"
#include "keyboardButCustom.h"
#include "keyboardKeyTool.h"
#include "sideLightButtonCustom.h"

#include <QCoreApplication>
#include <QDebug>
#include <QKeySequence>
#include <QShortcut>

namespace {

// Key positions are picture coordinates; the view's layout margin puts the
// picture frame 10 pixels in.
constexpr int kFrameMargin = 10;

// Captions are stored with their quotes, so the file's "Fn" compares equal to Fn only after the
// quotes are removed.
QString withoutQuotes(QString text)
{
    return text.remove(QLatin1Char('"'));
}

}  // namespace

keyboardPage::keyboardPage(int keyCount, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::keyboardPage)
{
    Q_UNUSED(keyCount);
    ui->setupUi(this);
    setFixedSize(720, 230);
    setFocusPolicy(Qt::WheelFocus);

    colourPreview = new buildUpColorShowArea(ui->frame);
    colourPreview->setObjectName(QStringLiteral("colourPreview"));
    ui->horizontalLayout->addWidget(colourPreview);
    // The colour preview and the drag layer share the frame's layout and both start hidden.
    colourPreview->hide();

    dragArea = new dragShowArea(ui->frame);
    dragArea->setObjectName(QStringLiteral("dragArea"));
    ui->horizontalLayout->addWidget(dragArea);
    dragArea->hide();

    connect(dragArea, &dragShowArea::sigDragArea, this, &keyboardPage::onDragArea);
    connect(dragArea, &dragShowArea::sigDragAreaMousePress, this, &keyboardPage::onDragAreaMousePress);

    clearSelection = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    clearSelection->setContext(Qt::WindowShortcut);
    // The shortcut stays disabled until custom light edit mode turns it on, so outside that mode
    // Escape does nothing here.
    clearSelection->setEnabled(false);
    connect(clearSelection, &QShortcut::activated, this, &keyboardPage::clearSelectedKeys);
}

keyboardPage::~keyboardPage()
{
    delete ui;
}

QString keyboardPage::frameStyleSheet(const QString& picturePath)
{
    QString quoted = picturePath;
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslashes added for the quotes. Example: C:\x"y becomes C:\\x"y and then C:\\x\"y.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QStringLiteral("QFrame#frame{border-image: url(\"%1\");}").arg(quoted);
}

void keyboardPage::setKeyboardModel(const QString& model, int keyCount)
{
    const QString picture = QCoreApplication::applicationDirPath() + QStringLiteral("/images/hidImages/Keyboard_")
        + model + QStringLiteral(".png");
    ui->frame->setStyleSheet(frameStyleSheet(picture));
    loadKeyboardInfo(model, keyCount);
}

void keyboardPage::loadKeyboardInfo(const QString& model, int keyCount)
{
    Q_UNUSED(keyCount);
    KeyLayout::Layout layout;
    const KeyLayout::ReadResult result =
        KeyLayout::readLayout(KeyLayout::modelLayoutFile(model), &layout);
    if (result == KeyLayout::ReadResult::NotOpened) {
        qDebug() << KeyLayout::notOpenedMessage;
        return;
    }
    // The fixed size is set for any file that opened, even one that then fails to parse.
    setFixedSize(720, 230);
    if (result != KeyLayout::ReadResult::Ok)
        return;
    createKeyButtons(layout);
}

void keyboardPage::createKeyButtons(const KeyLayout::Layout& layout)
{
    m_hasSideLight = layout.hasSideLight;
    keyButtonsByCode.clear();

    for (const KeyLayout::SideLedEntry& entry : layout.sideLeds) {
        auto* led = new sideLightButtonCustom(this);
        led->setLedSize(entry.width, entry.height);
        // Side LED positions get the side LED offset on top of the picture coordinates, and the
        // LED records the shifted position it is moved to.
        led->move(entry.posX + sideLedOffsetX, entry.posY + sideLedOffsetY);
        led->setLedPosition(entry.posX + sideLedOffsetX, entry.posY + sideLedOffsetY);
        led->setIndexAndValidStatus(entry.index, entry.validStatus);
        // LEDs start hidden; setSideLightsVisible later shows only those whose valid status is 1.
        led->hide();
        sideLeds.append(led);
    }
    for (int row = 0; row < KeyLayout::gridRows; ++row) {
        for (const KeyLayout::KeyEntry& entry : layout.rows[row])
            addKeyButton(entry, row);
    }
    // A damaged file (short row, entry without a field) must not leave a cell
    // empty: the lighting engine colours every cell's button.
    for (int row = 0; row < KeyLayout::gridRows; ++row) {
        for (int column = 0; column < KeyLayout::gridColumns; ++column) {
            if (keyGrid[row][column])
                continue;
            // A gap button sits at -1,-1 before the frame margin is added, that is at 9,9 on the
            // page, with the default entry size. Its caption is a quoted dash, like the file's own
            // captions.
            KeyLayout::KeyEntry gap;
            gap.posX = -1;
            gap.posY = -1;
            gap.column = column;
            gap.printed = QStringLiteral("\"-\"");
            addKeyButton(gap, row);
        }
    }
    emit sigKeyboardAlreadyLoad();
}

void keyboardPage::addKeyButton(const KeyLayout::KeyEntry& entry, int row)
{
    auto* key = new keyboardButCustom(this);
    key->setSelected(false, false);
    key->setKeySize(entry.width, entry.height);
    // Layout coordinates are relative to the picture. The frame margin moves a key at 0,0 to 10,10
    // on the page, and setKeyPosition records that page position.
    const int x = entry.posX + kFrameMargin;
    const int y = entry.posY + kFrameMargin;
    key->setGeometry(x, y, entry.width, entry.height);
    key->setKeyPosition(x, y);
    key->setKeyInfo(entry.dec, entry.printed);
    key->setRowAndColumn(row, entry.column);
    // When entries share a usage, only the last button stays in this map, while each keeps its own
    // grid cell. All gap buttons get the same default usage, so only the last of them is mapped.
    keyButtonsByCode.insert(entry.dec, key);
    keyGrid[row][entry.column] = key;
    connect(key, &QAbstractButton::clicked, this, &keyboardPage::onKeyButtonClicked);
    connect(key, &keyboardButCustom::sigCustomButMouseEnter, this, &keyboardPage::onCustomButMouseEnter);
    connect(key, &keyboardButCustom::sigCustomButMouseLeave, this, &keyboardPage::onCustomButMouseLeave);
    key->show();
}

void keyboardPage::setLightingMode(bool on)
{
    lightingMode = on;
}

void keyboardPage::setCustomLightEditMode(bool on)
{
    customLightEditMode = on;
    clearSelection->setEnabled(on);
    // Selected keys stay selected until clicked again; the user is told how
    // the selection goes.
    setToolTip(on ? tr("Click a key to select or deselect it, drag to select several; "
                       "Esc or a click beside the keys clears the selection")
                  : QString());
    if (on) {
        dragArea->show();
    } else {
        dragArea->hide();
        // Leaving edit mode drops the whole selection, so the next session starts empty.
        clearSelectedKeys();
    }
    for (keyboardButCustom* key : qAsConst(keyButtonsByCode)) {
        key->setCustomLightEditMode(on);
        // The keys repaint only when their colour changes, so a new view
        // has to be asked for.
        key->update();
    }
}

void keyboardPage::setKeyFunctionView(bool selectedShown, bool keyFunctionView)
{
    for (keyboardButCustom* key : qAsConst(keyButtonsByCode)) {
        key->setKeyFunctionView(keyFunctionView);
        key->update();
    }
    // Only the current key's selection look is changed; every other key keeps its own.
    if (currentKey)
        currentKey->setSelected(selectedShown, true);
}

void keyboardPage::setSideLightsVisible(bool visible)
{
    if (!m_hasSideLight)
        return;
    for (sideLightButtonCustom* led : qAsConst(sideLeds)) {
        // Hiding applies to every LED, but showing skips LEDs whose valid status is not 1.
        if (!visible)
            led->hide();
        else if (led->validStatus() == 1)
            led->show();
    }
}

void keyboardPage::clearSelectedKeys()
{
    // m_selectedKeys is emptied without touching its keys. Every key in it was also added to
    // markedKeys, and those keys are deselected here.
    m_selectedKeys.clear();
    for (keyboardButCustom* key : qAsConst(markedKeys)) {
        key->setSelected(false, true);
        key->setMarked(false);
    }
    markedKeys.clear();
}

void keyboardPage::setSelectedKeysColor(int red, int green, int blue)
{
    if (m_selectedKeys.isEmpty())
        return;
    for (keyboardButCustom* key : qAsConst(m_selectedKeys))
        key->setColor(QColor(red, green, blue, 180));
    emit sigUpdateCustomLight();
}

void keyboardPage::hideKeyToolTips()
{
    // Only visible tips are hidden and dropped from the list; tips that are already hidden stay
    // listed.
    for (auto it = toolTips.begin(); it != toolTips.end();) {
        if ((*it)->isVisible()) {
            (*it)->hide();
            it = toolTips.erase(it);
        } else {
            ++it;
        }
    }
}

void keyboardPage::setColorBuildUp(const QList<double>& stops, const QList<QColor>& colors)
{
    colourPreview->setColorBuildUp(stops, colors);
}

void keyboardPage::selectForColouring(keyboardButCustom* key, bool mark)
{
    // mark is set only by the drag path. markedKeys lists every key to reset, however it was
    // chosen, and the contains check keeps a key from being listed twice.
    key->setSelected(true, true);
    if (mark)
        key->setMarked(true);
    m_selectedKeys.append(key);
    if (!markedKeys.contains(key))
        markedKeys.append(key);
}

void keyboardPage::onKeyButtonClicked()
{
    auto* key = qobject_cast<keyboardButCustom*>(sender());
    if (!key)
        return;
    if (lightingMode) {
        if (!customLightEditMode)
            return;
        // A second click removes the key from the colouring list but leaves it in markedKeys, so
        // clearing the selection still resets it.
        if (key->isSelected()) {
            m_selectedKeys.removeOne(key);
            key->setSelected(false, true);
        } else {
            selectForColouring(key, false);
        }
        return;
    }
    // Clicking the current key again reports nothing, and the Fn key can never become the current
    // key.
    if (key == currentKey)
        return;
    if (withoutQuotes(key->keyCharacter()) == QLatin1String("Fn"))
        return;
    if (currentKey)
        currentKey->setSelected(false, true);
    key->setSelected(true, true);
    currentKey = key;
    emit sigKeyboardClicked(key->keyDec(), key->keyCharacter());
}

void keyboardPage::onCustomButMouseEnter()
{
    if (lightingMode)
        return;
    auto* key = qobject_cast<keyboardButCustom*>(sender());
    if (!key)
        return;
    // Each hover builds a new tip, 200 x 90 with its arrow at x 90. It is moved to sit above the
    // key: its left edge is 97 pixels left of the key's centre, and its top is 90 pixels above the
    // key's top (bottom minus height minus 90).
    auto* tool = new keyboardKeyTool;
    tool->setText(KeyLayout::caption(key->keyDec(), key->keyCharacter()));
    auto* tip = new ArrowWidget(1, this);
    tip->setSize(200, 90);
    tip->setArrowX(90);
    tip->setContentWidget(tool);
    currentToolTip = tip;
    const QPoint bottomCentre = key->mapToGlobal(QPoint(key->width() / 2, key->height()));
    tip->move(bottomCentre - QPoint(97, key->height() + 90));
    tip->show();
    toolTips.append(tip);
}

void keyboardPage::onCustomButMouseLeave()
{
    // In lighting mode no tip was created, so there is nothing to remove.
    if (lightingMode || !currentToolTip)
        return;
    currentToolTip->hide();
    toolTips.removeOne(currentToolTip);
    delete currentToolTip;
    currentToolTip = nullptr;
}

void keyboardPage::onDragArea(int startX, int startY, int endX, int endY)
{
    // A new drag replaces the previous selection, including keys that were picked by click.
    for (keyboardButCustom* key : qAsConst(markedKeys)) {
        key->setSelected(false, true);
        key->setMarked(false);
    }
    qDebug().noquote() << QStringLiteral("-------------------------------- startX:%1 startY:%2 endX:%3 endY:%4")
                              .arg(startX)
                              .arg(startY)
                              .arg(endX)
                              .arg(endY);
    m_selectedKeys.clear();
    // The corners are normalised so a drag in any direction gives the same box. For example, start
    // 300,80 and end 100,20 give left 100, right 300, top 20 and bottom 80.
    const int left = qMin(startX, endX);
    const int right = qMax(startX, endX);
    const int top = qMin(startY, endY);
    const int bottom = qMax(startY, endY);
    for (keyboardButCustom* key : qAsConst(keyButtonsByCode)) {
        // A key is taken only when its recorded position plus the side LED offset lies inside the
        // box, edges included. A box that covers only part of a key, away from that point, misses
        // the key.
        const int x = key->posX() + sideLedOffsetX;
        const int y = key->posY() + sideLedOffsetY;
        if (x >= left && x <= right && y >= top && y <= bottom)
            selectForColouring(key, true);
    }
}

void keyboardPage::onDragAreaMousePress()
{
}

void keyboardPage::paintEvent(QPaintEvent*)
{
}

void keyboardPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}
