// The shared light-view paint of a view's key buttons (see keyLightLayer.h).

#include "keyLightLayer.h"

#include "keyboardButCustom.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTransform>

keyLightLayer::keyLightLayer(QWidget* parent)
    : QWidget(parent)
{
    // Mouse events pass through to the keys below, so clicks and hover still reach each key.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The layer covers the parent from its origin, so a key's geometry in the parent is also its
    // place in the layer.
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    // Above the keys, below whatever the view raises later (tool tips).
    raise();
    // A child made after its parent is already visible stays hidden until it is shown.
    show();
}

void keyLightLayer::adopt(keyboardButCustom* key)
{
    QWidget* parent = key->parentWidget();
    if (!parent)
        return;
    // Only direct children are searched, so each parent gets exactly one layer and nested views
    // keep their own.
    auto* layer = parent->findChild<keyLightLayer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!layer)
        layer = new keyLightLayer(parent);
    layer->keys.append(key);
    key->setLightLayer(layer);
}

void keyLightLayer::repaintKey(const keyboardButCustom* key)
{
    // Qt merges these updates, so many keys changed before a paint come as one paint event over
    // the united area.
    update(key->geometry());
}

bool keyLightLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void keyLightLayer::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = event->rect();
    // QPointer turns a deleted key into null, and that key is skipped. Keys that paint themselves,
    // or lie outside the dirty area, are skipped too.
    for (const QPointer<keyboardButCustom>& key : qAsConst(keys)) {
        if (!key || key->isHidden() || !key->paintedByLayer() || !area.intersects(key->geometry()))
            continue;
        // Moves the origin to the key's top left, which is where paintLightShape expects it.
        painter.setTransform(QTransform::fromTranslate(key->x(), key->y()));
        key->paintLightShape(painter);
    }
}
