#pragma once
// The key-function page that makes the selected key type a text. It reads and
// writes only the key's item in the current profile; the device page hands it
// the key, the store and the paths before it is shown.

#include "DKeyFunctionPageBase.h"

#include <QString>

class QLabel;
class QPlainTextEdit;

class DKeyWithTextPage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    // The most a key's text may take as UTF-8: the stored record's room.
    static constexpr int kMaxTextBytes = 5119;

    explicit DKeyWithTextPage(QWidget* parent = nullptr);
    ~DKeyWithTextPage() override;

    void retranslate() override;
    void loadKeyFunction() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void on_textEdit_keyText_textChanged();
    void on_pushButton_OK_clicked() override;

private:
    QLabel* m_title = nullptr;
    QPlainTextEdit* m_textEdit = nullptr;
    QString m_currentText;
    // The key's own stored text: OK with the same text again writes nothing.
    QString m_savedText;
};
