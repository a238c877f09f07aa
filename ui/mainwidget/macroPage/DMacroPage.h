#pragma once

#include <QByteArray>
#include <QWidget>

class xmlInterface;

// The macro page: the macro library, recording from the global hooks and
// editing of the events.
class DMacroPage : public QWidget
{
    Q_OBJECT
public:
    explicit DMacroPage(QWidget* parent = nullptr);
    ~DMacroPage() override;

    void setMacroFile(const char* macroXmlPath, xmlInterface* xml);
    // Reads the key names once (the Board22 layout).
    void loadKeyboardInfo();
    void reloadMacroList();
    bool isRecording() const;
    // Ends a running recording and saves it, or starts one.
    void toggleRecording();
    void retranslate();

signals:
    void sigMacroListHaveChanged(QString strMacroIndex, QString strMacroName);

private:
    xmlInterface* m_xmlInterface = nullptr;
    QByteArray m_macroXmlPath;
    bool m_recording = false;
};
