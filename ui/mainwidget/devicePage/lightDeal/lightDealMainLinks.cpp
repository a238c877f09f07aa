// The engine as the device page holds it: the keyboard view's buttons through
// their view adapter, the current transport as the frame sink, and the
// sound-card capture.

#include "lightDealMain.h"

#include "DSoundCardAudioCapture.h"
#include "MainHidInterFace.h"
#include "keyLightViewAdapter.h"
#include "keyboardButCustom.h"

lightDealMain::lightDealMain(QObject* parent)
    : lightDealEngine(parent)
    , audioCapture(std::make_unique<DSoundCardAudioCapture>())
    , viewAdapter(std::make_unique<keyLightViewAdapter>(keyButtons, sideLightButtons))
{
    setView(viewAdapter.get());
    setAudioCapture(audioCapture.get());
    connect(audioCapture.get(), &DSoundCardAudioCapture::sigSendCaptureAudioData, this,
            &lightDealEngine::onSendCaptureAudioData);
}

lightDealMain::~lightDealMain()
{
    // Nothing of the engine reaches the adapter, capture or transport once
    // they go with this object.
    stopLightThreads();
    setView(nullptr);
    setAudioCapture(nullptr);
    setFrameSink(nullptr);
}

void lightDealMain::setHidInterface(MainHidInterFace* hid)
{
    hidInterface = hid;
    setFrameSink(hid);
}

void lightDealMain::setSideLightButtons(const QList<sideLightButtonCustom*>& buttons)
{
    sideLightButtons = buttons;
}

void lightDealMain::applyCustomLightColors(const QList<keyboardButCustom*>& buttons)
{
    QVector<customCellColor> cells;
    for (const keyboardButCustom* button : buttons)
        if (button)
            cells.append({button->row(), button->column(), button->color()});
    applyCustomCellColors(cells);
}
