// The device page's custom-light panel: the five per-key colour sets of a
// profile, two of which can sit in the keyboard's slots 0 and 1, their list,
// and the keys of the keyboard view painted with them. The colours go to the
// keyboard through the page and the controller's lighting; the sets are kept
// in the controller's profile store.

#include "DCustomLightPanel.h"
#include "DDevicePageSupport.h"
#include "lightEffects.h"
#include "profileView.h"

#include "DCustomLightListItem.h"
#include "keyboardButCustom.h"
#include "keyboardPage.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

// The same two bounds index both the profile's custom-light grid and the view's keyButtonGrid, so
// a cell and its key always share a row and column.
constexpr int kRows = profileCustomLightRows;
constexpr int kColumns = profileCustomLightColumns;
// Keys that are blanked, or coloured after a slot change, use kSendAlpha. Keys showing a chosen
// light, or painted colours, use kShowAlpha.
constexpr int kSendAlpha = 128;
constexpr int kShowAlpha = 180;

// The view refresh shows the keys darkened to the brightness setting; the
// custom effect's cells keep the colours as painted. The keys take those back,
// so that what is handed over to be kept and sent is what was painted: the
// keyboard applies the brightness itself.
void showPaintedColours(const deviceLightingView& lighting, keyboardPage& view)
{
    // While the custom effect is not shown, the keys keep what the view refresh gave them.
    if (!lighting.customLightShown())
        return;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (keyboardButCustom* key = view.keyButtonGrid[row][column]) {
                QColor painted = lighting.paintedColor(row, column);
                painted.setAlpha(kShowAlpha);
                key->setColor(painted);
            }
        }
    }
}

} // namespace

// The lighting reference is taken once from the controller here and stays fixed for the panel's
// life.
DCustomLightPanel::DCustomLightPanel(Widgets widgets, deviceView& controller, QWidget* page, Host host)
    : m_widgets(widgets)
    , m_controller(controller)
    , m_lighting(controller.lighting())
    , m_page(page)
    , m_host(std::move(host))
{
}

keyboardPage* DCustomLightPanel::view() const
{
    return m_host.keyboardView();
}

// Every non-null key turns black at the given alpha. Without a keyboard view this does nothing.
void DCustomLightPanel::blankKeyboardView(int alpha)
{
    if (!view())
        return;
    for (auto& row : view()->keyButtonGrid) {
        for (keyboardButCustom* key : row) {
            if (key)
                key->setColor(QColor(0, 0, 0, alpha));
        }
    }
}

// Only cells marked painted change their key; the others keep their colour, which is why callers
// blank the view first. It does nothing without a view or when the profile file has no store.
void DCustomLightPanel::colourKeysFromCustomLight(const QByteArray& customLightIndex, int alpha)
{
    if (!view() || !m_controller.profileFile().hasStore())
        return;
    const profileCustomLightGrid keys = m_controller.profileFile().customLightGrid(customLightIndex);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const profileCustomLightCell& cell = keys[std::size_t(row)][std::size_t(column)];
            keyboardButCustom* key = view()->keyButtonGrid[row][column];
            if (cell.painted && key)
                key->setColor(QColor(cell.red, cell.green, cell.blue, alpha));
        }
    }
}

// The grid is value-initialised, so any position the view leaves empty is handed over as null.
void DCustomLightPanel::handOverKeyButtonGrid()
{
    if (!view())
        return;
    lightGrid<keyboardButCustom*> keys{};
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column)
            keys[row][column] = view()->keyButtonGrid[row][column];
    }
    m_host.handOverKeys(keys);
}

void DCustomLightPanel::clearCustomLightList()
{
    devicePage::clearListLayout(m_widgets.list);
}

// Order matters: entries are rebuilt and the first light is marked, then the keys are coloured
// from it. The lighting takes its colours from the view only after that, so it reads that light's
// colours and not the blanked ones.
void DCustomLightPanel::rebuildCustomLightList()
{
    blankKeyboardView(kSendAlpha);
    // Which light is shown first is the lighting's, as it sends it.
    const QByteArray first = m_lighting.customLightShownFirst();

    clearCustomLightList();
    m_customLightItems.clear();
    m_currentCustomLightItem = nullptr;

    const QList<profileCustomLight> entries = m_controller.profileFile().customLightEntries();
    for (const profileCustomLight& entry : entries) {
        const customLedInfo& light = entry.info;
        auto* item = new DCustomLightListItem(m_widgets.listArea);
        QObject::connect(item, &DCustomLightListItem::sigCustomLightItemMouseClicked, m_page,
                         [this, item](QString index, QString) { chooseCustomLight(item, index); });
        QObject::connect(item, &DCustomLightListItem::sigModifyCustomLightItemNameIsEmpty, m_page,
                         [this] { m_host.notice(tr("Custom light name can't be empty")); });
        QObject::connect(item, &DCustomLightListItem::sigModifyCustomLightItemNameSuccess, m_page,
                         [this] { m_host.notice(tr("Modify custom light name successful")); });
        QObject::connect(item, &DCustomLightListItem::sigCustomLightUsingStatus, m_page,
                         [this, item](bool isUsing) { setCustomLightUsing(item, isUsing); });
        item->setRename([this](const QByteArray& profileKey, const QByteArray& lightIndex, const QByteArray& name) {
            return m_controller.renameCustomLight(profileKey, lightIndex, name);
        });
        item->setItemInfo(QString::number(m_controller.profileIndex()), QString::fromUtf8(recordText(light.index)),
                          QString::fromUtf8(recordText(light.name)), entry.inUse, entry.slot);
        // Entries go in before the layout's last item, so that item stays below them.
        m_widgets.list->insertWidget(m_widgets.list->count() - 1, item);
        // An empty first index selects nothing. If two entries share the index, only the earlier
        // one is selected.
        const bool select = !m_currentCustomLightItem && !first.isEmpty() && recordText(light.index) == first;
        item->setSelected(select);
        if (select)
            m_currentCustomLightItem = item;
        m_customLightItems.append(item);
    }

    m_lighting.clearKeyDisplay();
    colourKeysFromCustomLight(first, kShowAlpha);
    handOverKeyButtonGrid();
    m_lighting.takeCustomColorsFromView();
}

// A null or unlisted argument leaves every entry unselected and clears the current item.
void DCustomLightPanel::selectCustomLightItem(DCustomLightListItem* selected)
{
    for (DCustomLightListItem* item : qAsConst(m_customLightItems))
        item->setSelected(item == selected);
    m_currentCustomLightItem = selected;
}

// Clicking the entry already chosen changes nothing. Otherwise key selection and display are
// cleared, and the keys are blanked and recoloured from the clicked light before the lighting
// takes them.
void DCustomLightPanel::chooseCustomLight(DCustomLightListItem* clicked, const QString& strCustomLightIndex)
{
    if (!clicked || clicked == m_currentCustomLightItem)
        return;
    if (view())
        view()->clearSelectedKeys();
    m_lighting.clearKeyDisplay();
    selectCustomLightItem(clicked);
    blankKeyboardView(kSendAlpha);
    colourKeysFromCustomLight(strCustomLightIndex.toLatin1(), kShowAlpha);
    m_lighting.takeCustomColorsFromView();
}

// An entry whose index is not in the file shows as not in use, with slot -1.
void DCustomLightPanel::showStoredUse()
{
    const QList<profileCustomLight> lights = m_controller.profileFile().customLightEntries();
    for (DCustomLightListItem* item : qAsConst(m_customLightItems)) {
        const QByteArray index = item->customLightIndex().toLatin1();
        const auto stored = std::find_if(lights.begin(), lights.end(), [&](const profileCustomLight& light) {
            return recordText(light.info.index) == index;
        });
        const bool inUse = stored != lights.end() && stored->inUse;
        item->setUsing(inUse);
        item->setUsingFlagIndex(stored == lights.end() ? -1 : stored->slot);
    }
}

// An ignored change returns before anything is redrawn. A failed store still refreshes the
// entries, so their check boxes fall back to what the file holds before the notice. A stored
// change blanks the keys and, for a light now in use, colours them from it at kSendAlpha.
void DCustomLightPanel::setCustomLightUsing(DCustomLightListItem* item, bool isUsing)
{
    selectCustomLightItem(item);
    m_lighting.clearKeyDisplay();
    // Which slot the light takes or leaves, and what the slot gets, are the
    // lighting's; every entry then shows the use the file holds, and the keys
    // what the slot took.
    const deviceLightingView::slotChange change = m_host.useCustomLight(item->customLightIndex().toLatin1(), isUsing);
    if (change.ignored)
        return;
    showStoredUse();
    if (!change.stored) {
        m_host.notice(tr("Operate failed"));
        return;
    }
    blankKeyboardView(kSendAlpha);
    if (isUsing)
        colourKeysFromCustomLight(item->customLightIndex().toLatin1(), kSendAlpha);
}

// Each non-null selected key gives its row, column and current colour. The lighting decides what
// those cells become.
void DCustomLightPanel::paintSelectedKeys()
{
    if (!view())
        return;
    QVector<deviceLightingView::paintedCell> cells;
    for (const keyboardButCustom* key : view()->selectedKeys())
        if (key)
            cells.append({key->row(), key->column(), key->color()});
    m_lighting.paintCells(cells);
}

// Painted colours are put back on the keys before they are read, so the colours returned are not
// darkened to the brightness setting. Without a view the result is empty. With no current entry
// the light index stays empty.
deviceLightingView::painting DCustomLightPanel::painting()
{
    deviceLightingView::painting painting;
    if (!view())
        return painting;
    showPaintedColours(m_lighting, *view());
    if (m_currentCustomLightItem)
        painting.customLightIndex = m_currentCustomLightItem->customLightIndex().toLatin1();
    // Every non-null key is listed, painted or not; which keys a custom light keeps is left to the
    // lighting.
    for (auto& row : view()->keyButtonGrid) {
        for (const keyboardButCustom* key : row) {
            if (key)
                painting.keys.append({key->row(), key->column(), key->keyDec(), key->keyCharacter(), key->color()});
        }
    }
    return painting;
}

