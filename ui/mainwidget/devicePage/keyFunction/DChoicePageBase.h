#pragma once
// The key-function pages whose function is one choice out of a fixed table of
// radio buttons (shortcut, mouse key, multimedia): each button stands for the
// number the key-function engine acts on, and OK stores the checked number as
// the key's Value. The pages differ only in their table, their default and
// what OK does with nothing checked.

#include "DKeyFunctionPageBase.h"

#include <QList>

class QButtonGroup;
class QLabel;
class QRadioButton;

class DChoicePageBase : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    struct Choice {
        const char* objectName;
        const char* caption;   // marked for translation by the page
        int value;
    };
    struct Options {
        int operateType;
        const char* titleObjectName;
        const char* title;     // marked for translation by the page
        int defaultValue;
        // Whether OK with nothing checked stores the default (else does nothing).
        bool okWithoutChoiceStoresDefault;
    };

    DChoicePageBase(const Options& options, const QList<Choice>& choices, QWidget* parent);
    ~DChoicePageBase() override;

    void retranslate() override;
    void loadKeyFunction() override;
    // The number of the checked choice, -1 when none is.
    int checkedValue() const;

public slots:
    void on_pushButton_OK_clicked() override;

protected:
    void clearChoice();
    void check(int value);
    // The page's own translation of a caption (tr in the page's context).
    virtual QString translated(const char* text) const = 0;

private:
    Options m_options;
    QList<Choice> m_choices;
    QButtonGroup* m_group = nullptr;
    QLabel* m_title = nullptr;
};
