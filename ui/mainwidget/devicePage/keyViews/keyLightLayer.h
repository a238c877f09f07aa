#pragma once
// One transparent widget over the key buttons of a view that paints every key
// shown in its light view, in one paint for all of them. A key button painted
// by itself costs Qt a paint event, a painter and clip set-up of its own, and
// the lighting engine recolours all 132 keys 33 times a second; through the
// layer a frame is one paint of the united changed area. Keys in the
// key-function or custom-light edit view keep painting themselves, and every
// key keeps taking its own mouse events (the layer lets them through).

#include <QList>
#include <QPointer>
#include <QWidget>

class keyboardButCustom;

class keyLightLayer : public QWidget
{
    Q_OBJECT
public:
    // The key's parent's layer (made on first use) takes over the key's light
    // view; a key without a parent is left alone.
    static void adopt(keyboardButCustom* key);

    // What the layer would paint for one key; a paint of a single key's area.
    void repaintKey(const keyboardButCustom* key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit keyLightLayer(QWidget* parent);

    QList<QPointer<keyboardButCustom>> keys;
};
