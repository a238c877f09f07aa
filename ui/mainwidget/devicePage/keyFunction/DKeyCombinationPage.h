#pragma once
// The key-function page that makes the selected key press a combination of
// modifiers and one key, collected from the keyboard or the soft keyboard while
// its field has the focus. It reads and writes only the key's item in the
// current profile; the device page hands it the key, the store and the paths
// before it is shown.

#include "DKeyCapturePageBase.h"

#include <QStringList>

class DKeyCombinationPage : public DKeyCapturePageBase
{
    Q_OBJECT
public:
    explicit DKeyCombinationPage(QWidget* parent = nullptr);
    ~DKeyCombinationPage() override;

    void retranslate() override;
    void loadKeyFunction() override;
    void recordFromDeviceReport(unsigned char* data, int length) override;
    void recordKeyUsage(int usage) override;
    int modifierMask() const { return m_SpeciaKeyDec; }
    int keyUsage() const { return m_NormalKeyDec; }

    // The names of the mask's modifiers in bit order, then the key's caption.
    static QStringList combinationParts(int mask, const QString& keyCaption);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void on_pushButton_OK_clicked() override;
    void on_pushButton_Cancel_clicked() override;

signals:
    void sigSoftKeyboardClickedKeyReset();

private:
    // Forgets a combination half collected (for this key or the one before).
    void endCapture();
    void startCombination();
    // The field shows the parts OK would store, from the mask and the key.
    void showCombination();
    int partCount() const;
    void takeModifiers(unsigned char modifiers);
    void takeKey(int usage);
    // Sizes the field's type so that its whole text shows.
    void fitField();

    bool m_recording = false;
    bool m_keyTaken = false;
    int m_SpeciaKeyDec = 0;
    int m_NormalKeyDec = 0;
    int m_fieldPixelSize = 0;   // the page's own type in the field
};
