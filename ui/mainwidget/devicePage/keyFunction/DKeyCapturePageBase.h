#pragma once
// What the remap and key-combination pages share: one key field that, while
// it has the keyboard focus, takes keys from the keyboard's own reports and
// from the soft keyboard (both handed on by the device page), and the global
// input hooks that keep those keystrokes from every other program meanwhile.
// The hooks grab the whole desktop, so they go with the focus, with the page
// being hidden and with the page itself: a grab left behind locks the desktop.

#include "DKeyFunctionPageBase.h"
#include "WindowsHookInterface.h"

#include <QMap>
#include <QString>

class QLabel;
class QLineEdit;

class DKeyCapturePageBase : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    struct Names {
        const char* frame;
        const char* title;
        const char* field;
        const char* focusInLine;
        const char* focusOutLine;
    };

    DKeyCapturePageBase(const Names& names, QWidget* parent);
    ~DKeyCapturePageBase() override;

    void setKeyNameMap(QMap<int, QString> keyNameMap) { m_keyNameMap = std::move(keyNameMap); }
    // A key report of the current keyboard; read during the call only.
    virtual void recordFromDeviceReport(unsigned char* data, int length) = 0;
    // One usage clicked on the soft keyboard.
    virtual void recordKeyUsage(int usage) = 0;

    bool isCapturing() const { return m_capturing; }
    QString fieldText() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslate() override;

signals:
    void sigChangKeyOrCombinationKeyFocusIn(bool isFocus);

protected:
    void hideEvent(QHideEvent* event) override;
    void onStoreHandedOver() override;
    // Gives the field the focus; the capture starts with it.
    void focusField();
    void startCapture();
    void stopCapture();
    // The caption the soft keyboard shows for a usage, empty when it has none.
    QString captionOf(int usage) const { return m_keyNameMap.value(usage); }
    bool hasCaption(int usage) const { return m_keyNameMap.contains(usage); }
    // OK found nothing captured to store: the user is told what is missing.
    void askForKey();

    QLineEdit* m_field = nullptr;
    QLabel* m_title = nullptr;

private slots:
    // Connected to the hooks' keyboard signal that is never emitted, so it
    // never runs: the hooks only keep the keystrokes from other programs.
    void onKeyboardRecviveStream(int nCode, WPARAM wParam, LPARAM lParam);

private:
    // Qt hides the placeholder of a centred field while it has the focus,
    // which this field has from the start: the prompt is drawn over it then.
    void updatePrompt();

    QLabel* m_prompt = nullptr;
    Names m_names;
    WindowsHookInterface m_hooks;
    QMap<int, QString> m_keyNameMap;
    bool m_capturing = false;
};
