#pragma once
// The device page's custom-light panel: the profile's custom lights listed,
// which of them sit in the keyboard's two slots, and the keyboard view's keys
// painted with the one chosen. The sets are read and kept through the device
// controller's profile store; a slot's colours go to the keyboard through
// the page (its host), which sends the effect that follows them.
//
// Its widgets live in the page's form and its texts are the page's, so it
// translates in the page's context. GUI thread only.

#include "deviceController.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>

namespace Ui {
class DDevicePage;
}
class DCustomLightListItem;
class QVBoxLayout;
class QWidget;
class keyboardPage;
class lightDealMain;

class DCustomLightPanel
{
    Q_DECLARE_TR_FUNCTIONS(DDevicePage)

public:
    struct Host {
        std::function<void(const QString& text)> notice;
        // The keyboard view shown now; null before the first.
        std::function<keyboardPage*()> keyboardView;
        // Sends the keyboard view's colours into `slot`, then the effect, and
        // has ProfileConfig.ini name the light once the profile file took it.
        std::function<void(int slot)> sendKeyColorGrid;
    };

    DCustomLightPanel(Ui::DDevicePage* form, deviceController& controller, lightDealMain& lighting, QWidget* page,
                      Host host);

    // The list of the current profile's custom lights, the one in use chosen
    // and shown on the keys.
    void rebuildCustomLightList();
    void clearCustomLightList();
    const DCustomLightListItem* currentItem() const { return m_currentCustomLightItem; }
    // The keyboard view's buttons handed to the lighting engine.
    void handOverKeyButtonGrid();
    // The selected keys take the editor's colour.
    void paintSelectedKeys();
    // False when the painted keys did not all reach the profile file.
    bool saveKeyboardViewIntoCustomLight();
    void applyCustomLight(QString customLightIndex, int slot, bool blankOnly);
    // The keyboard view's colours: R, G, B per cell, row by row.
    QByteArray keyGrid() const;

private:
    keyboardPage* view() const;
    void blankKeyboardView(int alpha);
    void colourKeysFromCustomLight(const QByteArray& customLightIndex, int alpha);
    void selectCustomLightItem(DCustomLightListItem* selected);
    void chooseCustomLight(DCustomLightListItem* clicked, const QString& strCustomLightIndex);
    // False, with the entry as it was, when the profile file did not take it.
    bool setCustomLightSlot(DCustomLightListItem* item, bool isUsing, int slot);
    // After a use the file did not take: said, and every entry shows the use
    // the file holds.
    void customLightUseNotStored();
    void setCustomLightUsing(DCustomLightListItem* item, bool isUsing);

    Ui::DDevicePage* ui;
    deviceController& m_controller;
    lightDealMain& m_lighting;
    QWidget* m_page;
    Host m_host;

    QList<DCustomLightListItem*> m_customLightItems;
    DCustomLightListItem* m_currentCustomLightItem = nullptr;
    QVBoxLayout* m_customLightLayout = nullptr;
};
