#pragma once
// The question an import asks before it takes keys that start programs: the
// keys and their programs listed, how many there are, Yes and No (No the
// default). However many keys a file brings, the question stays on the
// screen: the list scrolls, and the count says how much there is to read, so
// no entry and neither answer can be off the screen.
//
// Its texts are the device page's, so it translates in the page's context.
// GUI thread only.

#include <QCoreApplication>
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QRect;

class ImportLaunchKeysQuestion : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(DProfilePanel)

public:
    // `launchKeys`: one line per key, as it is to be shown.
    explicit ImportLaunchKeysQuestion(const QStringList& launchKeys, QWidget* parent = nullptr);

    // Asks on the screen of `parent` (or the pointer's); true for Yes.
    static bool ask(QWidget* parent, const QStringList& launchKeys);

    // Sizes the question to fit `available` (a screen's available geometry),
    // room left for a window manager's frame, and places it there: centred
    // on the parent's window when it has one, else on the screen.
    void fitInto(const QRect& available);

    // The text that says how many keys are listed.
    static QString countText(int count);

    QPushButton* yesButton() const { return m_yes; }
    QPushButton* noButton() const { return m_no; }
    QListWidget* entryList() const { return m_list; }
    QLabel* countLabel() const { return m_count; }

private:
    QListWidget* m_list = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
};
