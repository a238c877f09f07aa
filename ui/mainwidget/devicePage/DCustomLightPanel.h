#pragma once
// The device page's custom-light panel: the profile's custom lights listed,
// which of them sit in the keyboard's two slots (as the controller's
// lighting decides it), and the keyboard view's keys painted with the one
// chosen. The sets are read through the device controller's profile store;
// which light goes into a slot, and (through the page, its host) what the
// user painted, go to the controller's lighting, which decides what the
// profile file keeps and sends the slot's colours as the file holds them.
//
// It is handed the widgets it shows (the list and the area it scrolls in),
// the page it sits on (the context of its entries' connections) and the
// controller's view, and translates in its own context. GUI thread only.

#include "deviceView.h"
#include "lightView.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>

class DCustomLightListItem;
class QVBoxLayout;
class QWidget;
class keyboardPage;
class keyboardButCustom;

class DCustomLightPanel
{
    Q_DECLARE_TR_FUNCTIONS(DCustomLightPanel)

public:
    struct Host {
        std::function<void(const QString& text)> notice;
        // The keyboard view shown now; null before the first.
        std::function<keyboardPage*()> keyboardView;
        // The keyboard view's key buttons, lent to the lighting as its view.
        std::function<void(const lightGrid<keyboardButCustom*>& keys)> handOverKeys;
        // The light's check box, handed to the lighting with the editor's
        // records: what the slot gets is the lighting's.
        std::function<deviceLightingView::slotChange(const QByteArray& customLightIndex, bool use)> useCustomLight;
    };

    // The list of lights, and the widget its entries sit in.
    struct Widgets {
        QVBoxLayout* list = nullptr;
        QWidget* listArea = nullptr;
    };

    DCustomLightPanel(Widgets widgets, deviceView& controller, QWidget* page, Host host);

    // The list of the current profile's custom lights, the one in use chosen
    // and shown on the keys.
    void rebuildCustomLightList();
    void clearCustomLightList();
    const DCustomLightListItem* currentItem() const { return m_currentCustomLightItem; }
    // The keyboard view's buttons handed to the lighting as its view.
    void handOverKeyButtonGrid();
    // The selected keys take the editor's colour.
    void paintSelectedKeys();
    // What the user painted, shown on the keys as painted: every key of the
    // view with its colour, and the light shown (none when no light is).
    // Which of them a custom light keeps is the controller's lighting's.
    deviceLightingView::painting painting();

private:
    keyboardPage* view() const;
    void blankKeyboardView(int alpha);
    void colourKeysFromCustomLight(const QByteArray& customLightIndex, int alpha);
    void selectCustomLightItem(DCustomLightListItem* selected);
    void chooseCustomLight(DCustomLightListItem* clicked, const QString& strCustomLightIndex);
    // Every entry shows the use the profile file holds.
    void showStoredUse();
    void setCustomLightUsing(DCustomLightListItem* item, bool isUsing);

    Widgets m_widgets;
    deviceView& m_controller;
    deviceLightingView& m_lighting;
    QWidget* m_page;
    Host m_host;

    QList<DCustomLightListItem*> m_customLightItems;
    DCustomLightListItem* m_currentCustomLightItem = nullptr;
};
