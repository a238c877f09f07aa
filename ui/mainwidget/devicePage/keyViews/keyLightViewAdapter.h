#pragma once
// The lighting engine's view on the keyboard view's widgets: key buttons by
// grid slot and side LEDs by list position, both borrowed from the grid and
// list the device page fills. It hands each refreshed key to the view's shared
// light layer, and watches the buttons' parents for show and hide so the
// engine's view ticks wake nothing while no view can be seen.

#include "lightView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class keyboardButCustom;
class sideLightButtonCustom;

class keyLightViewAdapter : public QObject, public lightView
{
public:
    keyLightViewAdapter(const lightGrid<keyboardButCustom*>& keys, const QList<sideLightButtonCustom*>& sideLeds);

    void setKeyColor(int row, int column, const QColor& color) override;
    bool keyColor(int row, int column, QColor* color) const override;
    void showKeyColors(const lightGrid<QColor>& colors) override;
    int sideLedCount() const override;
    void setSideColor(int n, const QColor& color) override;
    bool sideLedShown(int n) const override;
    void setVisibilityListener(std::function<void(bool)> listener) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    keyboardButCustom* key(int row, int column) const;
    // Watches the parents of the present buttons and LEDs for show and hide.
    void watchView();
    void updateViewVisible();

    const lightGrid<keyboardButCustom*>& keys;
    const QList<sideLightButtonCustom*>& sideLeds;
    QList<QPointer<QWidget>> watchedViews;
    std::function<void(bool)> visibilityListener;
};
