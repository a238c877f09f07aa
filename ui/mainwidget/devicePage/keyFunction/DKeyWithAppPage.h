#pragma once
// The key-function page that makes the selected key open a file or start a
// program chosen in a file dialog. It reads and writes only the key's item in
// the current profile; the device page hands it the key, the store and the
// paths before it is shown. The dialog sits behind a seam so tests never block.

#include "DKeyFunctionPageBase.h"

#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTextEdit;

class DKeyWithAppPage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    // Asks the user for a file: parent, title, start folder; empty when cancelled.
    using FileChooser = std::function<QString(QWidget*, const QString&, const QString&)>;

    explicit DKeyWithAppPage(QWidget* parent = nullptr);
    ~DKeyWithAppPage() override;

    void retranslate() override;
    void loadKeyFunction() override;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    QString chosenPath() const { return m_chosenPath; }

public slots:
    void on_pushButton_selectAppPath_clicked();
    void on_pushButton_OK_clicked() override;

private:
    void choose(const QString& path);

    FileChooser m_chooseFile;
    QString m_chosenPath;
    QLabel* m_title = nullptr;
    QTextEdit* m_pathField = nullptr;
    QPushButton* m_selectButton = nullptr;
};
