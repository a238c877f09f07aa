#pragma once
// What every key-function page shares: the record the device page hands it
// before the page is shown (the key, the store, where the key is saved and
// the profile number), the setters that fill it, the two steps the
// device page runs on every page (retranslate after a language change, load
// the key's function after a profile switch or when the page opens), the OK
// and Cancel buttons with the one save protocol behind OK, and the signals
// every page sends: the key's function changed, cancel, saved, not saved, and
// a notice for a choice the page refuses.
// The device page keeps its pages in one table of this base and loops over it.

#include "keyEdits.h"
#include "keyFunctionKinds.h"
#include "keyFunctionPageState.h"
#include "profileView.h"
#include "storeRecords.h"

#include <QString>
#include <QWidget>

#include <initializer_list>

class QFrame;
class QLabel;
class QPushButton;

class DKeyFunctionPageBase : public QWidget
{
    Q_OBJECT
public:
    explicit DKeyFunctionPageBase(QWidget* parent = nullptr);
    ~DKeyFunctionPageBase() override;

    virtual void retranslate();
    // Reads the key's item of the current profile into the page's fields.
    virtual void loadKeyFunction();

    void setProfileStore(const profileView* store)
    {
        m_state.store = store;
        onStoreHandedOver();
    }
    // Where OK saves the key: the device side, whose key table follows.
    void setKeyEdits(keyEdits* keys) { m_state.keys = keys; }
    void setMacroLibrary(const macroLibrarySource* macros) { m_state.macros = macros; }
    virtual void setCurrentKey(int keyDec, QString keyCharacter) { m_state.setCurrentKey(keyDec, keyCharacter); }
    void setProfileIndex(int profileIndex) { m_state.profileIndex = profileIndex; }

    const keyFunctionPageState& state() const { return m_state; }

public slots:
    virtual void on_pushButton_OK_clicked();
    virtual void on_pushButton_Cancel_clicked();

signals:
    void sigShoudUpdateKeyboard(int keyDec);
    void sigClickedCancel();
    void sigCustomKeyInfoSaveSuccessful();
    // The store did not write the file: the key keeps what the file holds.
    void sigCustomKeyInfoSaveFailed();
    // A choice the page refuses, with the reason for the user.
    void sigNotice(QString text);

protected:
    // The frame with OK and Cancel that ends every page's form.
    QFrame* createButtonFrame();
    // A raised panel of the page's form with its title label on top, clear of
    // its border; the page adds its controls to the panel's vertical layout.
    QFrame* createContentFrame(const char* frameName, const char* titleName, QLabel** title, int spacing = 9);
    // The panel of a page's radio buttons, which keep clear of its border.
    QFrame* createChoiceFrame(const char* frameName, const char* titleName, QLabel** title);
    // The page's form: the panels from the top, the buttons, then the spare height.
    void layOutPage(std::initializer_list<QWidget*> panels);
    // The form of the pages that show only the key: a title, the key's
    // caption (plain text, never markup) and the buttons.
    void createCaptionForm(const char* titleObjectName);
    // The key's item of the current profile when it is one of operateType;
    // false when the key has none, has another kind, or there is no store.
    std::optional<keyFunctionItem> ownItem(int operateType) const;
    // Replaces the key's item by one of operateType, in one call to the
    // device side, and emits what the device page needs: the changed key,
    // then saved or not saved.
    bool saveKeyItem(int operateType, const QByteArray& value, const QByteArray& repeatNum = "1",
                     const QByteArray& mode = "1");
    // The key's item as the file keeps it.
    keyEdits::KeyItem keyItemOf(int operateType, const QByteArray& value, const QByteArray& repeatNum,
                                  const QByteArray& mode) const;
    // Tells the device page the outcome of a write already made.
    void reportSaved(bool written);
    // The caption as the profile file keeps it (characters outside Latin-1 as "?").
    QByteArray keyCharText() const { return storedKeyCaption(m_state.keyCharacter); }
    QByteArray keyCodeText() const { return QByteArray::number(m_state.keyDec); }
    // The capture pages give their key field the focus when they are handed the store.
    virtual void onStoreHandedOver() {}

    keyFunctionPageState m_state;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_captionLabel = nullptr;
};
