#pragma once
// The key-function page that binds a macro of the library to the selected key,
// with its play mode. Besides the key's item it keeps the profile's own copy
// of the macro (under bindMacro), which is what the macro player plays. The
// device page hands it the key, the store and the paths before it is shown.

#include "DKeyFunctionPageBase.h"

#include <QMap>
#include <QString>

class QButtonGroup;
class boundedNumberValidator;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

class DMacroCmdPage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    explicit DMacroCmdPage(QWidget* parent = nullptr);
    ~DMacroCmdPage() override;

    void retranslate() override;
    void loadKeyFunction() override;
    int macroIndex() const { return m_macroIndex; }

public slots:
    void on_lineEdit_playMany_textChanged(const QString& text);
    void on_comboBox_Macro_currentIndexChanged(int index);
    void on_pushButton_OK_clicked() override;

private:
    void fillMacroCombo();
    void showMode(int mode);
    bool saveMacroBinding(int count, int mode, int macro);

    QButtonGroup* m_modes = nullptr;
    QComboBox* m_macros = nullptr;
    QLineEdit* m_countField = nullptr;
    boundedNumberValidator* m_countValidator = nullptr;
    QFrame* m_countFrame = nullptr;
    QLabel* m_modeTitle = nullptr;
    QLabel* m_macroTitle = nullptr;
    QLabel* m_countTitle = nullptr;
    QMap<int, QString> m_macroNames;
    int m_macroIndex = 0;
    int m_repeatCount = 1;
};
