// Custom lights: the five per-key colour sets of a profile, two of which can
// sit in the keyboard's slots 0 and 1, their list, and the colour grid sent
// to the keyboard.

#include "DDevicePage.h"
#include "DDevicePageSupport.h"
#include "lightEffects.h"

#include "ColorWheelTool.h"
#include "DCustomLightListItem.h"
#include "DDataManager.h"
#include "DDeviceListItem.h"
#include "keyboardButCustom.h"
#include "keyboardPage.h"
#include "lightDealMain.h"
#include "ui_DDevicePage.h"

#include <QDebug>

#include <algorithm>
#include <QFile>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Rows and columns of the key grid as this file walks it. A stored item whose row or column falls
// outside 6 by 22 is never painted.
constexpr int kRows = 6;
constexpr int kColumns = 22;
// The one negative key code that saveKeyboardViewIntoCustomLight still stores; every other
// negative code is skipped.
constexpr int kFnKey = -10;
constexpr int kApostropheKey = 52;
// The alpha keys are painted with before a grid is sent. Only red, green and blue reach the grid,
// so this alpha never leaves the page.
constexpr int kSendAlpha = 128;
// The alpha used when a light is shown in the view without being sent.
constexpr int kShowAlpha = 180;
// Written into every stored key record as it stands.
constexpr int kTransparentNum = 128;

using devicePage::diag;

// The caption a key is stored under: the layout's caption without its quotes,
// except the apostrophe key, whose caption holds a quote of its own.
QByteArray storedCaption(const keyboardButCustom* key)
{
    // The apostrophe key gets a fixed caption, so that stripping quotes cannot eat the key's own
    // quote.
    if (key->keyDec() == kApostropheKey)
        return QByteArrayLiteral("' \"");
    // For every other key, each double quote is removed before the caption goes to UTF-8.
    return key->keyCharacter().remove(QLatin1Char('"')).toUtf8();
}

// The view refresh shows the keys darkened to the brightness setting; the
// custom effect's cells keep the colours as painted. The keys take those back,
// so that what is kept and sent is what was painted: the keyboard applies the
// brightness itself.
void showPaintedColours(const lightDealMain& engine, keyboardPage& view)
{
    // Only the custom effect keeps painted colours in its cells. Under any other effect the keys
    // keep the refreshed colours.
    if (engine.keyEffectId != LedCustom)
        return;
    // Each slot of the view's grid takes back its cell's colour at the show alpha; empty slots are
    // skipped.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (keyboardButCustom* key = view.keyButtonGrid[row][column]) {
                const lightRgb painted = engine.keyCells[row][column].color();
                key->setColor(QColor(painted.red, painted.green, painted.blue, kShowAlpha));
            }
        }
    }
}

} // namespace

// Forwards to the store with the current keyboard's key count, so the defaults match the model.
void DDevicePage::addDefaultCustomLights(int profileIndex)
{
    m_store.addDefaultCustomLights(profileIndex, currentKeyCount());
}

void DDevicePage::loadDefaultCustomLightKeys(int profileIndex, int customLightIndex)
{
    m_store.loadDefaultCustomLightKeys(profileIndex, customLightIndex, currentKeyCount());
}

// Paints every key black so that a light's own keys stand out on it. Black keys count as unlit
// when the view is saved, so they are never stored. Does nothing without a keyboard view.
void DDevicePage::blankKeyboardView(int alpha)
{
    if (!m_keyboardPage)
        return;
    for (auto& row : m_keyboardPage->keyButtonGrid) {
        for (keyboardButCustom* key : row) {
            if (key)
                key->setColor(QColor(0, 0, 0, alpha));
        }
    }
}

// Out-of-range positions and empty grid slots are skipped, not rejected. For example, an item at
// row 6 or column 22 is passed over.
void DDevicePage::colourKeysFromCustomLight(const QByteArray& customLightIndex, int alpha)
{
    if (!m_keyboardPage || !m_store.hasStore())
        return;
    const QList<customLedItemInfo> items = m_store.customLightItems(customLightIndex);
    for (const customLedItemInfo& item : qAsConst(items)) {
        if (item.indexX < 0 || item.indexX >= kRows || item.indexY < 0 || item.indexY >= kColumns)
            continue;
        if (keyboardButCustom* key = m_keyboardPage->keyButtonGrid[item.indexX][item.indexY])
            key->setColor(QColor(item.colorR, item.colorG, item.colorB, alpha));
    }
}

// The engine is given the very same button pointers, so it reads and paints the keys the page
// shows. This must follow any change to the view's grid.
void DDevicePage::handOverKeyButtonGrid()
{
    if (!m_keyboardPage)
        return;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column)
            m_lightDealMain->keyButtonGrid[row][column] = m_keyboardPage->keyButtonGrid[row][column];
    }
}

void DDevicePage::clearCustomLightList()
{
    // The layout pointer is taken again on each call, so it is set before any list is rebuilt.
    m_customLightLayout = ui->verticalLayout_39;
    devicePage::clearListLayout(m_customLightLayout);
}

void DDevicePage::rebuildCustomLightList()
{
    blankKeyboardView(kSendAlpha);
    // The light in use, or the first (number 0) when none is in use. For example, -1 becomes 0.
    const int first = std::max(m_store.usingCustomLight(), 0);

    clearCustomLightList();
    m_customLightItems.clear();
    m_currentCustomLightItem = nullptr;

    // Each entry becomes a list item wired to the page's custom-light slots and handed the store
    // for its own edits.
    const QList<ProfileModel::CustomLight> entries = m_store.customLightEntries();
    for (const ProfileModel::CustomLight& entry : entries) {
        const customLedInfo& light = entry.info;
        auto* item = new DCustomLightListItem(ui->scrollAreaWidgetContents_3);
        connect(item, &DCustomLightListItem::sigCustomLightItemMouseClicked, this,
                &DDevicePage::onCustomLightItemMouseClicked);
        connect(item, &DCustomLightListItem::sigModifyCustomLightItemNameIsEmpty, this,
                &DDevicePage::onModifyCustomLightItemNameIsEmpty);
        connect(item, &DCustomLightListItem::sigModifyCustomLightItemNameSuccess, this,
                &DDevicePage::onModifyCustomLightItemNameSuccess);
        connect(item, &DCustomLightListItem::sigCustomLightUsingStatus, this, &DDevicePage::onCustomLightUsingStatus);
        item->setProfileStore(&m_store);
        item->setItemInfo(QString::number(m_session.profileIndex()), QString::fromUtf8(recordText(light.index)),
                          QString::fromUtf8(recordText(light.name)), QString::fromUtf8(recordText(light.isUsing)),
                          light.usingFlagIndex);
        // Inserted before the trailing spacer, which clearListLayout leaves in place.
        m_customLightLayout->insertWidget(m_customLightLayout->count() - 1, item);
        // Only the first entry whose number matches is selected, even if a later one matches as
        // well.
        const bool select = !m_currentCustomLightItem && entry.number == first;
        item->setSelected(select);
        if (select)
            m_currentCustomLightItem = item;
        m_customLightItems.append(item);
    }
    // When no entry matched, the first item is selected so the list is never left without a
    // selection.
    if (!m_currentCustomLightItem && !m_customLightItems.isEmpty()) {
        m_currentCustomLightItem = m_customLightItems.first();
        m_currentCustomLightItem->setSelected(true);
    }

    // The engine is cleared before the keys are coloured, and it takes its colours from the keys
    // only after the grid is handed over.
    m_lightDealMain->clearLed_WaveFullColor_TabSaveUpdateAll();
    colourKeysFromCustomLight(QByteArray::number(first), kShowAlpha);
    handOverKeyButtonGrid();
    m_lightDealMain->takeCustomColorsFromKeys();
}

// Leaves exactly one item selected, or none if the selected item is not in the list.
void DDevicePage::selectCustomLightItem(DCustomLightListItem* selected)
{
    for (DCustomLightListItem* item : qAsConst(m_customLightItems))
        item->setSelected(item == selected);
    m_currentCustomLightItem = selected;
}

void DDevicePage::onCustomLightItemMouseClicked(QString strCustomLightIndex, QString strCustomLightName)
{
    Q_UNUSED(strCustomLightName)
    auto* clicked = qobject_cast<DCustomLightListItem*>(sender());
    // Clicking the item already current changes nothing and keeps its unsaved painting.
    if (!clicked || clicked == m_currentCustomLightItem)
        return;
    if (m_keyboardPage)
        m_keyboardPage->clearSelectedKeys();
    m_lightDealMain->clearLed_WaveFullColor_TabSaveUpdateAll();
    selectCustomLightItem(clicked);
    // Blanking first keeps keys of the previous light from staying coloured.
    blankKeyboardView(kSendAlpha);
    colourKeysFromCustomLight(strCustomLightIndex.toLatin1(), kShowAlpha);
    m_lightDealMain->takeCustomColorsFromKeys();
}

void DDevicePage::setCustomLightSlot(DCustomLightListItem* item, bool isUsing, int slot)
{
    // These strings are what onCustomLightUsingStatus compares against when it counts the lights
    // in use.
    const QString status = isUsing ? QStringLiteral("Using") : QStringLiteral("UnUsing");
    m_store.setCustomLightUsing(item->customLightIndex().toLatin1(), isUsing, slot);
    item->setUsing(isUsing);
    item->setUsingFlagIndex(slot);
    item->setUsingStatus(status);
}

void DDevicePage::onCustomLightUsingStatus(bool isUsing)
{
    auto* item = qobject_cast<DCustomLightListItem*>(sender());
    if (!item)
        return;
    selectCustomLightItem(item);
    m_lightDealMain->clearLed_WaveFullColor_TabSaveUpdateAll();

    // On uncheck, the slot is read before it is reset to -1, because the all-black grid must go to
    // the slot the light held.
    if (!isUsing) {
        diag(QStringLiteral("------------------------ *** isUsing == false *** ------------------------"));
        const int slot = item->usingFlagIndex();
        setCustomLightSlot(item, false, -1);
        applyCustomLight(item->customLightIndex(), slot, true);
        return;
    }

    diag(QStringLiteral("------------------------ *** isUsing == true *** ------------------------"));
    DCustomLightListItem* slot0 = nullptr;
    DCustomLightListItem* slot1 = nullptr;
    // Counts the lights in use and finds which of them hold slots 0 and 1. More than two in use
    // means the state is not one this code can place, so nothing changes.
    int inUse = 0;
    for (DCustomLightListItem* entry : qAsConst(m_customLightItems)) {
        if (entry->usingStatus() != QLatin1String("Using"))
            continue;
        ++inUse;
        if (entry->usingFlagIndex() == 0)
            slot0 = entry;
        else if (entry->usingFlagIndex() == 1)
            slot1 = entry;
    }
    if (inUse > 2)
        return;
    int slot = -1;
    // For example, with A in slot 0 and B in slot 1, B is released to -1 and the new light takes
    // slot 1, while A stays in slot 0. With one light in slot 0, the new one takes slot 1.
    if (inUse == 2) {
        // The light of slot 1 makes room; slot 0 changes only when it is free.
        if (slot1)
            setCustomLightSlot(slot1, false, -1);
        slot = 1;
    } else if (!slot0) {
        slot = 0;
    } else if (!slot1) {
        slot = 1;
    }
    setCustomLightSlot(item, true, slot);
    applyCustomLight(item->customLightIndex(), slot, false);
}

void DDevicePage::onModifyCustomLightItemNameIsEmpty()
{
    showNotice(tr("Custom light name can't be empty"));
}

void DDevicePage::onModifyCustomLightItemNameSuccess()
{
    showNotice(tr("Modify custom light name successful"));
}

void DDevicePage::onUpdateCustomLight()
{
    // Colours only the keys selected in the view, through the engine.
    if (m_keyboardPage)
        m_lightDealMain->applyCustomLightColors(m_keyboardPage->selectedKeys());
}

bool DDevicePage::saveKeyboardViewIntoCustomLight()
{
    // Restores the painted colours before reading them, so the store gets the undimmed values.
    if (m_keyboardPage)
        showPaintedColours(*m_lightDealMain, *m_keyboardPage);
    // Nothing to save counts as success.
    if (!m_currentCustomLightItem || !m_keyboardPage || !m_store.hasStore())
        return true;
    QList<customLedItemInfo> items;
    for (auto& row : m_keyboardPage->keyButtonGrid) {
        for (keyboardButCustom* key : row) {
            if (!key)
                continue;
            const QColor colour = key->color();
            const bool lit = colour.red() > 0 || colour.green() > 0 || colour.blue() > 0;
            // Black keys and keys with negative codes are left out, except Fn.
            if (!lit || (key->keyDec() < 0 && key->keyDec() != kFnKey))
                continue;
            customLedItemInfo item;
            copyRecordText(item.keyCode, QByteArray::number(key->keyDec()));
            copyRecordText(item.codeName, storedCaption(key));
            item.indexX = key->row();
            item.indexY = key->column();
            item.colorR = colour.red();
            item.colorG = colour.green();
            item.colorB = colour.blue();
            item.transparentNum = kTransparentNum;
            items.append(item);
        }
    }
    // The result is the store's, so a failed write reaches the caller.
    return m_store.storeCustomLight(m_currentCustomLightItem->customLightIndex().toLatin1(), items);
}

void DDevicePage::applyCustomLight(QString customLightIndex, int slot, bool blankOnly)
{
    blankKeyboardView(kSendAlpha);
    // With blankOnly set, an all-black grid is sent, which empties the slot.
    if (!blankOnly)
        colourKeysFromCustomLight(customLightIndex.toLatin1(), kSendAlpha);
    sendKeyColorGrid(slot);
}

void DDevicePage::sendKeyColorGrid(int slot)
{
    // Three bytes (red, green, blue) per cell, row by row. With 22 columns, row 1 column 0 starts
    // at byte 66. An empty slot sends zeros.
    QByteArray grid(hidReport::kGridBytes, '\0');
    if (m_keyboardPage) {
        int offset = 0;
        for (auto& row : m_keyboardPage->keyButtonGrid) {
            for (keyboardButCustom* key : row) {
                const QColor colour = key ? key->color() : QColor(0, 0, 0);
                grid[offset++] = char(colour.red());
                grid[offset++] = char(colour.green());
                grid[offset++] = char(colour.blue());
            }
        }
    }
    m_lighting.sendCustomLightGrid(slot, grid);

    // The transport writes the chunks before the effect report that follows.
    QThread::msleep(5);

    const colorInfoData data = m_colorWheelTool->colorData();
    diag(QStringLiteral("--------------------------------------- ************ colorData info [colorData.ledType]:")
         + QString::number(data.ledType));
    // The effect report is built from the colour wheel's current data.
    send0x07Cmd(data);
    // A stored light being sent is already in its profile; the editor may
    // still hold another profile or mode, which a save would overwrite.
    if (!m_sendingStoredLight)
        m_colorWheelTool->saveLightConfig();
    // The mode type is kept both in the session and on the page.
    m_session.writeValue("lastKeyboardLightType", data.ledType);
    m_lastKeyboardLightType = data.ledType;
}

void DDevicePage::sendCustomLightChunk(int slot, int chunkIndex, const QByteArray& gridColours)
{
    // A buffer shorter than a full grid is dropped without a message; a failed send is only
    // logged.
    if (gridColours.size() < hidReport::kGridBytes)
        return;
    if (!m_lighting.sendCustomLightChunk(slot, chunkIndex, gridColours))
        diag(QStringLiteral("USB serial port [Write custom-Led] Failed ..."));
}
