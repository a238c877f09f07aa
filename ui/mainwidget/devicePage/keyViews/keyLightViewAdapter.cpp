#include "keyLightViewAdapter.h"

#include "keyLightLayer.h"
#include "keyboardButCustom.h"
#include "sideLightButtonCustom.h"

#include <QEvent>
#include <QVarLengthArray>

keyLightViewAdapter::keyLightViewAdapter(const lightGrid<keyboardButCustom*>& keyGrid,
                                         const QList<sideLightButtonCustom*>& leds)
    : keys(keyGrid)
    , sideLeds(leds)
{
}

keyboardButCustom* keyLightViewAdapter::key(int row, int column) const
{
    if (row < 0 || row >= int(keys.size()) || column < 0 || column >= int(keys[0].size()))
        return nullptr;
    return keys[size_t(row)][size_t(column)];
}

void keyLightViewAdapter::setKeyColor(int row, int column, const QColor& color)
{
    if (keyboardButCustom* button = key(row, column))
        button->setColor(color);
}

bool keyLightViewAdapter::keyColor(int row, int column, QColor* color) const
{
    const keyboardButCustom* button = key(row, column);
    if (!button)
        return false;
    *color = button->color();
    return true;
}

void keyLightViewAdapter::showKeyColors(const lightGrid<QColor>& colors)
{
    watchView();
    for (size_t r = 0; r < keys.size(); ++r) {
        for (size_t c = 0; c < keys[r].size(); ++c) {
            keyboardButCustom* button = keys[r][c];
            if (!button)
                continue;
            // The live view repaints every key 33 times a second: one shared
            // paint for all of them instead of one per key.
            if (!button->lightLayer())
                keyLightLayer::adopt(button);
            button->setColor(colors[r][c]);
        }
    }
}

int keyLightViewAdapter::sideLedCount() const
{
    return sideLeds.size();
}

void keyLightViewAdapter::setSideColor(int n, const QColor& color)
{
    if (n >= 0 && n < sideLeds.size() && sideLeds[n])
        sideLeds[n]->setColor(color);
}

bool keyLightViewAdapter::sideLedShown(int n) const
{
    return n >= 0 && n < sideLeds.size() && sideLeds[n] && sideLeds[n]->validStatus() == 1;
}

void keyLightViewAdapter::setVisibilityListener(std::function<void(bool)> listener)
{
    visibilityListener = std::move(listener);
}

void keyLightViewAdapter::watchView()
{
    // Runs with every refresh: cheap, and without allocation, while the views
    // stay the same (one or two parents).
    QVarLengthArray<QWidget*, 4> parents;
    const auto add = [&parents](QWidget* child) {
        QWidget* parent = child ? child->parentWidget() : nullptr;
        if (parent && !parents.contains(parent))
            parents.append(parent);
    };
    for (const auto& row : keys)
        for (keyboardButCustom* button : row)
            add(button);
    for (sideLightButtonCustom* led : sideLeds)
        add(led);
    bool same = parents.size() == watchedViews.size();
    for (int i = 0; same && i < parents.size(); ++i)
        same = watchedViews[i] == parents[i];
    if (!same) {
        for (const QPointer<QWidget>& view : qAsConst(watchedViews))
            if (view)
                view->removeEventFilter(this);
        watchedViews.clear();
        for (QWidget* parent : parents) {
            parent->installEventFilter(this);
            watchedViews.append(parent);
        }
    }
    updateViewVisible();
}

void keyLightViewAdapter::updateViewVisible()
{
    bool visible = false;
    for (const QPointer<QWidget>& view : qAsConst(watchedViews))
        visible = visible || (view && view->isVisible());
    // Nothing to watch (no view attached yet): keep refreshing, so a view
    // attached later is found by the next refresh.
    if (visibilityListener)
        visibilityListener(visible || watchedViews.isEmpty());
}

bool keyLightViewAdapter::eventFilter(QObject* watched, QEvent* event)
{
    // Show and hide reach a view's children too when a window or page above
    // it is shown or hidden.
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        updateViewVisible();
    return QObject::eventFilter(watched, event);
}
