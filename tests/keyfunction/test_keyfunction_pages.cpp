// The key-function pages against the real store on a temporary profile file:
// one table over the pages for what they share (neutral state, save, reload,
// one item per key, Cancel, another kind of item, a write that fails), then
// what each page does on its own.

#include "keyFunctionFixture.h"

#include "DChangProfilePage.h"
#include "DChangeKeyPage.h"
#include "DHotKeyPage.h"
#include "DCustomEventListItem.h"
#include "DKeyCombinationPage.h"
#include "DKeyDisablePage.h"
#include "DKeyWithAppPage.h"
#include "DKeyWithTextPage.h"
#include "DMacroCmdPage.h"
#include "DMouseKeyPage.h"
#include "DMultimediaPage.h"
#include "DResetDefaultPage.h"
#include "WindowsHookInterface.h"
#include "fakeInputHookBackend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <vector>

using namespace keyfunctiontest;

namespace {

// Looks a descendant up by type and object name; when none is found the current test gets a
// non-fatal failure that names the object, and the null pointer is still returned.
template <class T>
T* child(QWidget* page, const char* name)
{
    T* found = page->findChild<T*>(QLatin1String(name));
    EXPECT_NE(nullptr, found) << name;
    return found;
}

// A click emits the button's signals before it returns, so spies and the store can be checked
// right after clickOk or clickCancel.
void clickOk(QWidget* page) { child<QPushButton>(page, "pushButton_OK")->click(); }
void clickCancel(QWidget* page) { child<QPushButton>(page, "pushButton_Cancel")->click(); }

// Walks every descendant radio button and returns the object name of the first checked one. An
// empty string means nothing is checked, which is how the tests below tell "no choice shown".
QString checkedRadio(QWidget* page)
{
    for (QRadioButton* r : page->findChildren<QRadioButton*>()) {
        if (r->isChecked())
            return r->objectName();
    }
    return QString();
}

// One kind of key function: how to build its page, choose on it, read what it
// shows, and what it stores.
struct PageCase {
    const char* name;
    // The factory gets the fixture so a case can seed the store before the page is built; the
    // Macro case adds its two macros here.
    std::function<std::unique_ptr<DKeyFunctionPageBase>(KeyFunctionFixture&)> make;
    std::function<void(DKeyFunctionPageBase*)> choose;
    std::function<QString(DKeyFunctionPageBase*)> shown;
    // What shown() returns for a key that holds no item of this kind. chosen is what it returns
    // after choose() has been saved and the key is opened again.
    QString neutral;
    QString chosen;
    // The stored item's fields as bytes. repeat and mode default to "1"; only the Macro case
    // overrides them, with repeat "5" and mode "2" for its play-many choice.
    QByteArray operateType, value, repeat = "1", mode = "1";
};

// The QTemporaryDir is static, so it lives for the whole run and every call returns the same path.
// That lets the Application row use the same file as its chooser's answer, its shown text and its
// stored value. The file is created empty on each call, and its name holds non-ASCII characters
// and a space so the path has to survive the round trip as UTF-8.
QString appFile()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("程序 app"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    return path;
}

// Factory for pages that need nothing beyond construction.
template <class Page>
std::function<std::unique_ptr<DKeyFunctionPageBase>(KeyFunctionFixture&)> plain()
{
    return [](KeyFunctionFixture&) { return std::make_unique<Page>(); };
}

// Capture pages turn key usages into text through the key-name map; without it the Remap row's
// usage 41 could not read "Esc".
template <class Page>
std::function<std::unique_ptr<DKeyFunctionPageBase>(KeyFunctionFixture&)> capturing()
{
    return [](KeyFunctionFixture&) {
        auto page = std::make_unique<Page>();
        page->setKeyNameMap(kKeyNames);
        return std::unique_ptr<DKeyFunctionPageBase>(std::move(page));
    };
}

// Captures the name pointer, which is safe here only because every caller passes a string literal.
std::function<void(DKeyFunctionPageBase*)> radio(const char* name)
{
    return [name](DKeyFunctionPageBase* p) { child<QRadioButton>(p, name)->click(); };
}

// The newline and the non-ASCII characters make the stored value a real UTF-8 check, since the row
// expects kText.toUtf8() byte for byte.
const QString kText = QStringLiteral("héllo\n世界");

// Row layout: name, factory, choose, shown, neutral, chosen, operateType, value, and optionally
// repeat and mode. For example, the Combination row records usages 224, 225 and 5 and expects
// "3,5": the left Ctrl bit 1 and the left Shift bit 2 add up to 3, followed by key 5. Disable has
// nothing to choose, so its neutral and chosen texts are both the key character "A".
const PageCase kPages[] = {
    {"Disable", plain<DKeyDisablePage>(), [](DKeyFunctionPageBase*) {},
     [](DKeyFunctionPageBase* p) { return child<QLabel>(p, "label_KeyChar")->text(); }, "A", "A", "5", "-1"},
    {"Text", plain<DKeyWithTextPage>(),
     [](DKeyFunctionPageBase* p) { child<QPlainTextEdit>(p, "textEdit_keyText")->setPlainText(kText); },
     [](DKeyFunctionPageBase* p) { return child<QPlainTextEdit>(p, "textEdit_keyText")->toPlainText(); }, "", kText,
     "6", kText.toUtf8()},
    {"Application",
     [](KeyFunctionFixture&) {
         // The injected chooser returns appFile() at once, so the select button never opens a real
         // dialog.
         auto page = std::make_unique<DKeyWithAppPage>();
         page->setFileChooser([](QWidget*, const QString&, const QString&) { return appFile(); });
         return std::unique_ptr<DKeyFunctionPageBase>(std::move(page));
     },
     [](DKeyFunctionPageBase* p) { child<QPushButton>(p, "pushButton_selectAppPath")->click(); },
     [](DKeyFunctionPageBase* p) { return child<QTextEdit>(p, "textEdit_appPath")->toPlainText(); }, "", appFile(),
     "8", appFile().toUtf8()},
    {"Shortcut", plain<DHotKeyPage>(), radio("radioButton_Save"), checkedRadio, "radioButton_ShowDesktop",
     "radioButton_Save", "9", "11"},
    {"Mouse", plain<DMouseKeyPage>(), radio("radioButton_Return"), checkedRadio, "radioButton_mouseLeft",
     "radioButton_Return", "4", "6"},
    {"Multimedia", plain<DMultimediaPage>(), radio("radioButton_volAdd"), checkedRadio, "radioButton_playOrPause",
     "radioButton_volAdd", "3", "0"},
    {"Remap", capturing<DChangeKeyPage>(), [](DKeyFunctionPageBase* p) { static_cast<DChangeKeyPage*>(p)->recordKeyUsage(41); },
     [](DKeyFunctionPageBase* p) { return child<QLineEdit>(p, "lineEdit_changForKey")->text(); }, "", "Esc", "0",
     "41"},
    {"Combination", capturing<DKeyCombinationPage>(),
     [](DKeyFunctionPageBase* p) {
         // Two modifiers, then a key; the page builds the combination in this order.
         auto* page = static_cast<DKeyCombinationPage*>(p);
         for (int usage : {224, 225, 5})
             page->recordKeyUsage(usage);
     },
     [](DKeyFunctionPageBase* p) { return child<QLineEdit>(p, "lineEdit_keyCombination")->text(); }, "",
     "L_CTRL+L_SHIFT+B", "2", "3,5"},
    {"Macro",
     [](KeyFunctionFixture& f) {
         // Library order makes "First" index 0 and "Second" index 1. Choosing index 1 is why the
         // row expects the stored value "2".
         f.addMacro(1, "First", 1);
         f.addMacro(2, "Second", 2);
         return std::make_unique<DMacroCmdPage>();
     },
     [](DKeyFunctionPageBase* p) {
         child<QComboBox>(p, "comboBox_Macro")->setCurrentIndex(1);
         child<QRadioButton>(p, "radioButton_playMany")->click();
         child<QLineEdit>(p, "lineEdit_playMany")->setText(QStringLiteral("5"));
     },
     [](DKeyFunctionPageBase* p) {
         // Joins macro, play mode and count with '|' so a single string comparison covers all
         // three.
         return child<QComboBox>(p, "comboBox_Macro")->currentText() + QLatin1Char('|') + checkedRadio(p)
                + QLatin1Char('|') + child<QLineEdit>(p, "lineEdit_playMany")->text();
     },
     "First|radioButton_playOne|1", "Second|radioButton_playMany|5", "1", "2", "5", "2"},
    {"SwitchProfile", plain<DChangProfilePage>(),
     [](DKeyFunctionPageBase* p) { child<QComboBox>(p, "comboBox_Profile")->setCurrentIndex(1); },
     [](DKeyFunctionPageBase* p) { return child<QComboBox>(p, "comboBox_Profile")->currentText(); }, "Profile 1",
     "Profile 2", "7", "2"},
};

class PageTable : public KeyFunctionFixture, public ::testing::WithParamInterface<PageCase>
{
protected:
    // Each call builds a fresh page from the row's factory. handOver gives the page its key, the
    // key character "A" and the profile before loadKeyFunction reads the store, so the order
    // matters. Profile 99 is used to force a failed write.
    std::unique_ptr<DKeyFunctionPageBase> open(int key = kKey, int profile = 1)
    {
        auto page = GetParam().make(*this);
        handOver(*page, key, QStringLiteral("A"), profile);
        page->loadKeyFunction();
        return page;
    }
};

TEST_P(PageTable, KeyWithoutItemShowsTheNeutralState)
{
    auto page = open();
    EXPECT_EQ(GetParam().neutral, GetParam().shown(page.get()));
}

TEST_P(PageTable, SaveStoresTheItemAndReloadShowsIt)
{
    const PageCase& c = GetParam();
    auto page = open();
    // The spies are attached before choose() so that any signal the choice itself emits would also
    // be counted.
    QSignalSpy changed(page.get(), &DKeyFunctionPageBase::sigShoudUpdateKeyboard);
    QSignalSpy saved(page.get(), &DKeyFunctionPageBase::sigCustomKeyInfoSaveSuccessful);
    c.choose(page.get());
    clickOk(page.get());
    // Exactly one success: a second emission would mean one OK wrote twice.
    ASSERT_EQ(1, saved.count());
    // The update signal carries the key number, so the device page knows which key to refresh.
    EXPECT_EQ(QList<QVariant>{kKey}, changed.value(0));
    const StoredItem stored = item();
    EXPECT_EQ(c.operateType, stored.operateType);
    EXPECT_EQ(c.value, stored.value);
    EXPECT_EQ(c.repeat, stored.repeatNum);
    EXPECT_EQ(c.mode, stored.mode);
    EXPECT_EQ("A", stored.keyChar);

    // A new page instance, so the expected text has to come from the file and not from the first
    // page's widgets.
    auto reopened = open();
    EXPECT_EQ(c.chosen, c.shown(reopened.get()));

    // A second save for the key replaces the first.
    c.choose(reopened.get());
    clickOk(reopened.get());
    // Still one item after saving the same key twice: the second save replaces the first rather
    // than adding a second item.
    EXPECT_EQ(1, itemCount());
    EXPECT_EQ(c.value, item().value);
}

TEST_P(PageTable, CancelWritesNothing)
{
    auto page = open();
    // The raw bytes of the file are compared, so even a rewrite with the same content would fail
    // this test.
    const QByteArray before = fileBytes();
    QSignalSpy cancelled(page.get(), &DKeyFunctionPageBase::sigClickedCancel);
    QSignalSpy changed(page.get(), &DKeyFunctionPageBase::sigShoudUpdateKeyboard);
    GetParam().choose(page.get());
    clickCancel(page.get());
    EXPECT_EQ(1, cancelled.count());
    EXPECT_EQ(0, changed.count());
    EXPECT_EQ(before, fileBytes());
}

TEST_P(PageTable, ItemOfAnotherKindShowsTheNeutralState)
{
    // Stores an item of another operate type on the key: a Disable item ("5") for the Shortcut
    // row, whose own type is "9", and a Save shortcut ("9", "11") for every other row. The page
    // must check the type and not only read the value.
    store(kKey, GetParam().operateType == "9" ? "5" : "9", "11");
    auto page = open();
    EXPECT_EQ(GetParam().neutral, GetParam().shown(page.get()));
}

TEST_P(PageTable, WriteThatDoesNotReachTheFileSaysSo)
{
    auto page = open(kKey, 99);   // the file has no profile 99
    QSignalSpy saved(page.get(), &DKeyFunctionPageBase::sigCustomKeyInfoSaveSuccessful);
    QSignalSpy failed(page.get(), &DKeyFunctionPageBase::sigCustomKeyInfoSaveFailed);
    GetParam().choose(page.get());
    clickOk(page.get());
    EXPECT_EQ(0, saved.count());
    EXPECT_EQ(1, failed.count());
}

// A profile without its list of key items (a hand-edited or older file) can
// keep no key function: the page says so instead of "Operate successful".
TEST_P(PageTable, ProfileWithoutItsKeyListSaysItFailed)
{
    // Removes the profile's "macro" part before the page loads; the comment above says this is
    // where the key items live.
    removeFromProfile("macro");
    auto page = open();
    QSignalSpy saved(page.get(), &DKeyFunctionPageBase::sigCustomKeyInfoSaveSuccessful);
    QSignalSpy failed(page.get(), &DKeyFunctionPageBase::sigCustomKeyInfoSaveFailed);
    GetParam().choose(page.get());
    clickOk(page.get());
    EXPECT_EQ(0, saved.count());
    EXPECT_EQ(1, failed.count());
}

// The row name becomes the test suffix, e.g. Pages/PageTable.CancelWritesNothing/Macro.
INSTANTIATE_TEST_SUITE_P(Pages, PageTable, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// ---- Default page ----------------------------------------------------------

TEST_F(KeyFunctionFixture, DefaultRemovesTheItemAndTheLastCopyOfItsMacro)
{
    // Macro 4 is the only entry in the library, so each load shows it first and OK binds it.
    // Binding it to both kKey and key 5 must leave a single copy with two events.
    addMacro(4, "Four", 2);
    DMacroCmdPage macroPage;
    for (int key : {kKey, 5}) {
        handOver(macroPage, key);
        macroPage.loadKeyFunction();
        clickOk(&macroPage);
    }
    ASSERT_EQ((QMap<int, int>{{4, 2}}), boundMacros());

    DResetDefaultPage reset;
    QSignalSpy saved(&reset, &DKeyFunctionPageBase::sigCustomKeyInfoSaveSuccessful);
    handOver(reset, kKey);
    // DResetDefaultPage is clicked without loadKeyFunction; handOver alone is enough for Default.
    clickOk(&reset);
    EXPECT_FALSE(item(kKey).present);
    EXPECT_EQ((QMap<int, int>{{4, 2}}), boundMacros()) << "key 5 still plays macro 4";
    // Only the reset of the last key that plays macro 4 removes the copy, leaving no bound macros.
    handOver(reset, 5);
    clickOk(&reset);
    EXPECT_TRUE(boundMacros().isEmpty());
    EXPECT_EQ(2, saved.count());
}

// A Default that did not reach the file leaves the key as the file has it:
// the device page is not told to clear the key's function.
TEST_F(KeyFunctionFixture, DefaultThatFailedDoesNotAskToClearTheKey)
{
    store(kKey, "5", "-1");
    DResetDefaultPage reset;
    QSignalSpy changed(&reset, &DKeyFunctionPageBase::sigShoudUpdateKeyboard);
    QSignalSpy failed(&reset, &DKeyFunctionPageBase::sigCustomKeyInfoSaveFailed);
    // Profile 99 makes the write fail; the same page instance is then handed over again with the
    // default profile 1 and succeeds.
    handOver(reset, kKey, QStringLiteral("A"), 99);
    clickOk(&reset);
    EXPECT_EQ(1, failed.count());
    EXPECT_EQ(0, changed.count());

    handOver(reset, kKey);
    clickOk(&reset);
    EXPECT_EQ(1, changed.count());
    EXPECT_FALSE(item(kKey).present);
}

TEST_F(KeyFunctionFixture, DefaultOnAMissingProfileSaysItFailed)
{
    store(kKey, "5", "-1");
    DResetDefaultPage reset;
    QSignalSpy failed(&reset, &DKeyFunctionPageBase::sigCustomKeyInfoSaveFailed);
    handOver(reset, kKey, QStringLiteral("A"), 99);
    clickOk(&reset);
    EXPECT_EQ(1, failed.count());
    // The failed Default leaves the Disable item stored just before it untouched.
    EXPECT_TRUE(item(kKey).present);
}

// ---- Type text ---------------------------------------------------------------

class TextPageTest : public KeyFunctionFixture
{
protected:
    // Sets the text directly, so no key events reach the field; TypingIntoTheFieldLogsNothing
    // covers the keyboard path.
    void type(const QString& text) { child<QPlainTextEdit>(&page, "textEdit_keyText")->setPlainText(text); }
    void openKey(int key)
    {
        handOver(page, key);
        page.loadKeyFunction();
    }
    // One page shared by every step of a test, so each openKey reloads that same instance.
    DKeyWithTextPage page;
};

TEST_F(TextPageTest, SameTextGoesToASecondKeyAndBackAfterAReset)
{
    QSignalSpy saved(&page, &DKeyFunctionPageBase::sigCustomKeyInfoSaveSuccessful);
    openKey(kKey);
    type(QStringLiteral("hello"));
    clickOk(&page);
    clickOk(&page);   // the key holds it already
    // The second OK, with text the key already holds, emits no success, so the count stays at 1.
    EXPECT_EQ(1, saved.count());

    // The same text on another key is a new item and does count as a save.
    openKey(5);
    type(QStringLiteral("hello"));
    clickOk(&page);
    EXPECT_EQ("hello", item(5).value);

    // Deletes kKey's item straight through the store, so the page must notice that the key no
    // longer holds "hello". That third save brings the count to 3.
    ASSERT_TRUE(xml.DeleteKeyItem(profilePath, "1", QByteArray::number(kKey)));
    openKey(kKey);
    type(QStringLiteral("hello"));
    clickOk(&page);
    EXPECT_EQ("hello", item(kKey).value);
    EXPECT_EQ(3, saved.count());
}

TEST_F(TextPageTest, TooLongTextIsRefusedWithANoticeAndTheLongestFits)
{
    QSignalSpy notices(&page, &DKeyFunctionPageBase::sigNotice);
    openKey(kKey);
    // Two bytes a character: one past the limit, then exactly at it.
    type(QString(DKeyWithTextPage::kMaxTextBytes / 2, QChar(0xE9)) + QStringLiteral("xx"));
    clickOk(&page);
    EXPECT_EQ(1, notices.count());
    // The refused text writes no item; the notice is the page's only reaction.
    EXPECT_FALSE(item().present);

    const QString longest = QString(DKeyWithTextPage::kMaxTextBytes / 2, QChar(0xE9)) + QStringLiteral("x");
    ASSERT_EQ(DKeyWithTextPage::kMaxTextBytes, longest.toUtf8().size());
    type(longest);
    clickOk(&page);
    EXPECT_EQ(longest.toUtf8(), item().value);
}

// Collects the text of every Qt message while keepMessage is installed; each test clears it first
// and puts the previous handler back afterwards.
QStringList g_messages;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text) { g_messages << text; }

TEST_F(TextPageTest, TheTextIsNeverLogged)
{
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    openKey(kKey);
    type(QStringLiteral("s3cret-pass"));
    clickOk(&page);
    qInstallMessageHandler(previous);
    // The secret does reach the store, so the log check below is not passing only because nothing
    // was saved.
    EXPECT_EQ("s3cret-pass", item().value);
    for (const QString& line : g_messages)
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret"))) << line.toStdString();
}

// Neither the text nor its length nor the rhythm of typing it: a keystroke in
// the field writes nothing to the log.
TEST_F(TextPageTest, TypingIntoTheFieldLogsNothing)
{
    openKey(kKey);
    auto* field = child<QPlainTextEdit>(&page, "textEdit_keyText");
    // The page is shown and the field focused so that QTest's key events reach the field the way
    // typing would.
    page.show();
    field->setFocus();
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    QTest::keyClicks(field, QStringLiteral("pa55"));
    QTest::keyClick(field, Qt::Key_Backspace);
    qInstallMessageHandler(previous);
    // "pa55" followed by Backspace leaves "pa5", which proves the keys were delivered while the
    // handler was installed.
    EXPECT_EQ(QStringLiteral("pa5"), field->toPlainText());
    EXPECT_EQ(QStringList(), g_messages);
}

// ---- Launch application --------------------------------------------------------

TEST_F(KeyFunctionFixture, ApplicationDialogStartsOnTheDesktopAndAMissingFileIsNotTaken)
{
    DKeyWithAppPage page;
    QString folder;
    QString answer = dir.filePath(QStringLiteral("missing"));
    // The chooser's third argument is the folder the dialog starts in. The lambda records it and
    // answers with a path that does not exist.
    page.setFileChooser([&](QWidget*, const QString&, const QString& start) {
        folder = start;
        return answer;
    });
    handOver(page);
    page.loadKeyFunction();
    child<QPushButton>(&page, "pushButton_selectAppPath")->click();
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), folder);
    // A chosen file that does not exist is not kept, so OK has no path to store.
    EXPECT_TRUE(page.chosenPath().isEmpty());
    clickOk(&page);
    EXPECT_FALSE(item().present);
}

// Only an absolute path names the program a key starts: a relative one, from
// the dialog or from an imported profile, is refused and said.
TEST_F(KeyFunctionFixture, ApplicationPageRefusesARelativePath)
{
    const QString previous = QDir::currentPath();
    // The working directory becomes the temporary folder, where run.sh does exist, so the relative
    // name would resolve. It is refused anyway.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QFile shipped(QStringLiteral("run.sh"));
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
    shipped.close();
    store(kKey, "8", "run.sh");

    DKeyWithAppPage page;
    page.setFileChooser([](QWidget*, const QString&, const QString&) { return QStringLiteral("run.sh"); });
    handOver(page);
    QSignalSpy failed(&page, &DKeyFunctionPageBase::sigCustomKeyInfoSaveFailed);
    QSignalSpy saved(&page, &DKeyFunctionPageBase::sigCustomKeyInfoSaveSuccessful);
    page.loadKeyFunction();
    // Loading keeps the stored relative path as chosenPath, but OK reports it as a failure.
    EXPECT_EQ(page.chosenPath(), QStringLiteral("run.sh"));
    clickOk(&page);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(saved.count(), 0);

    page.setFileChooser([](QWidget*, const QString&, const QString&) { return QStringLiteral("run.sh"); });
    // The key now holds a text item. A relative answer from the dialog leaves no path chosen, OK
    // keeps the text item, and no success is emitted.
    store(kKey, "6", "text");
    page.loadKeyFunction();
    child<QPushButton>(&page, "pushButton_selectAppPath")->click();
    EXPECT_TRUE(page.chosenPath().isEmpty());
    clickOk(&page);
    EXPECT_EQ(QByteArray("6"), item().operateType);
    EXPECT_EQ(saved.count(), 0);
    QDir::setCurrent(previous);
}

// ---- Choice pages: every choice ----------------------------------------------

// Every button of a choice page against the value it stores, so that two
// buttons that swap their values fail here.
struct Choice {
    const char* button;
    const char* value;
};
struct ChoicePage {
    const char* name;
    std::function<std::unique_ptr<DKeyFunctionPageBase>()> make;
    const char* operateType;
    std::vector<Choice> choices;
};

// Value per button. No Shortcut button stores "1", so a stored "1" is a shortcut with no button;
// the ShortcutWithoutButton test relies on this. Mouse and Multimedia cover values 0 to 6.
const ChoicePage kChoicePages[] = {
    {"Shortcut", [] { return std::make_unique<DHotKeyPage>(); }, "9",
     {{"radioButton_CloseWindow", "0"}, {"radioButton_ShowDesktop", "2"}, {"radioButton_OpenMyComputer", "3"},
      {"radioButton_LockingComputer", "4"}, {"radioButton_Copy", "5"}, {"radioButton_Cut", "6"},
      {"radioButton_Paste", "7"}, {"radioButton_Find", "8"}, {"radioButton_CreateNew", "9"},
      {"radioButton_Print", "10"}, {"radioButton_Save", "11"}}},
    {"Mouse", [] { return std::make_unique<DMouseKeyPage>(); }, "4",
     {{"radioButton_mouseLeft", "0"}, {"radioButton_mouseCenter", "1"}, {"radioButton_mouseRight", "2"},
      {"radioButton_mouseWheelUp", "3"}, {"radioButton_mouseWheelDown", "4"}, {"radioButton_Going", "5"},
      {"radioButton_Return", "6"}}},
    {"Multimedia", [] { return std::make_unique<DMultimediaPage>(); }, "3",
     {{"radioButton_volAdd", "0"}, {"radioButton_volLower", "1"}, {"radioButton_mute", "2"},
      {"radioButton_playOrPause", "3"}, {"radioButton_next", "4"}, {"radioButton_previous", "5"},
      {"radioButton_videoStop", "6"}}},
};

class ChoiceTable : public KeyFunctionFixture, public ::testing::WithParamInterface<ChoicePage>
{
};

TEST_P(ChoiceTable, EveryChoiceStoresItsValueAndReopensChecked)
{
    const ChoicePage& c = GetParam();
    // The table names every button of the page, each once.
    auto page = c.make();
    // Both lists are sorted so child order does not matter. A missing, extra or duplicated entry
    // in the table makes them differ.
    QStringList buttons;
    for (QRadioButton* r : page->findChildren<QRadioButton*>())
        buttons << r->objectName();
    QStringList listed;
    for (const Choice& choice : c.choices)
        listed << QLatin1String(choice.button);
    buttons.sort();
    listed.sort();
    EXPECT_EQ(listed, buttons);

    // The same page is handed over and reloaded for every button, so each save replaces the
    // previous one on kKey.
    for (const Choice& choice : c.choices) {
        SCOPED_TRACE(choice.button);
        handOver(*page, kKey);
        page->loadKeyFunction();
        child<QRadioButton>(page.get(), choice.button)->click();
        clickOk(page.get());
        const StoredItem stored = item();
        EXPECT_EQ(c.operateType, stored.operateType);
        EXPECT_EQ(choice.value, stored.value);

        // A new page, so the checked button has to come from the file.
        auto reopened = c.make();
        handOver(*reopened, kKey);
        reopened->loadKeyFunction();
        EXPECT_EQ(QLatin1String(choice.button), checkedRadio(reopened.get()));
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ChoiceTable, ::testing::ValuesIn(kChoicePages),
                         [](const ::testing::TestParamInfo<ChoicePage>& info) { return std::string(info.param.name); });

// ---- Mouse and multimedia -----------------------------------------------------

TEST_F(KeyFunctionFixture, StoredChoiceOutsideTheTableChecksNothingAndOkStoresTheDefault)
{
    // Per kind: a button to check first, and the value OK stores when nothing is checked. Mouse
    // "0" and Multimedia "3" belong to the buttons the PageTable rows list as neutral (mouseLeft
    // and playOrPause).
    const struct {
        std::function<std::unique_ptr<DKeyFunctionPageBase>()> make;
        const char* type;
        const char* otherChoice;
        const char* defaultValue;
    } cases[] = {
        {[] { return std::make_unique<DMouseKeyPage>(); }, "4", "radioButton_Return", "0"},
        {[] { return std::make_unique<DMultimediaPage>(); }, "3", "radioButton_mute", "3"},
    };
    for (const auto& c : cases) {
        auto page = c.make();
        // Value "9" lies outside both choice tables.
        store(5, c.type, "9");
        handOver(*page, kKey);
        page->loadKeyFunction();
        // A choice is made on kKey before the page moves to key 5, so a stale check would show up
        // if load did not clear it.
        child<QRadioButton>(page.get(), c.otherChoice)->click();
        handOver(*page, 5);
        page->loadKeyFunction();
        EXPECT_EQ(QString(), checkedRadio(page.get())) << c.type;
        clickOk(page.get());
        EXPECT_EQ(c.defaultValue, item(5).value) << c.type;
    }
}

TEST_F(KeyFunctionFixture, ShortcutWithoutButtonChecksNothingAndOkWritesNothing)
{
    // Value "1" has no Shortcut button, so load checks nothing and OK sends no update.
    store(kKey, "9", "1");
    DHotKeyPage page;
    QSignalSpy changed(&page, &DKeyFunctionPageBase::sigShoudUpdateKeyboard);
    handOver(page);
    page.loadKeyFunction();
    EXPECT_EQ(QString(), checkedRadio(&page));
    clickOk(&page);
    EXPECT_EQ(0, changed.count());
}

// ---- Macro command -----------------------------------------------------------

class MacroPageTest : public KeyFunctionFixture
{
protected:
    // Picks the combo entry whose item data, read as an integer, equals the macro id. When no
    // entry matches, the entry on show stays selected. The play mode is then checked and OK is
    // clicked.
    void bind(int key, int macro, const char* mode = "radioButton_playOne")
    {
        handOver(page, key);
        page.loadKeyFunction();
        auto* combo = child<QComboBox>(&page, "comboBox_Macro");
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemData(i).toString().toInt() == macro)
                combo->setCurrentIndex(i);
        }
        child<QRadioButton>(&page, mode)->click();
        clickOk(&page);
    }
    DMacroCmdPage page;
};

TEST_F(MacroPageTest, BindingCases)
{
    addMacro(2, "Two", 1);
    addMacro(4, "Four", 3);
    addMacro(5, "Five", 2);

    bind(kKey, 4);
    bind(5, 4);
    // Two keys on macro 4 share one bound copy, with its three events.
    EXPECT_EQ((QMap<int, int>{{4, 3}}), boundMacros()) << "copy made once";

    // A stale copy of macro 2 that no key plays any more is replaced.
    QList<macroEventInfo> stale{macroEventInfo{}};
    // Puts a one-event placeholder copy of macro 2 into the profile under the name "Macro2" before
    // any key plays macro 2.
    ASSERT_TRUE(xml.InsertBindMacro(profilePath, "1", stale, "2", "Macro2"));
    bind(6, 2);
    EXPECT_EQ((QMap<int, int>{{2, 1}, {4, 3}}), boundMacros());
    EXPECT_EQ(1, boundMacros()[2]);

    // 2 -> 5 keeps the copy of 2.
    bind(6, 5);
    EXPECT_EQ((QMap<int, int>{{2, 1}, {4, 3}, {5, 2}}), boundMacros());
    EXPECT_EQ("5", item(6).value);
}

// A copy refreshed by the macro editor carries the library's name, which
// can read like the copy of another macro: macro 7 named "Macro2". Binding or
// resetting a key of macro 2 must not take macro 7's copy for macro 2's.
TEST_F(MacroPageTest, ACopyNamedLikeAnotherMacrosCopyIsKept)
{
    // Macro 7 is named "Macro2" in the library. Its five events and macro 2's events are read back
    // to build the copies each case starts from.
    addMacro(2, "Two", 1);
    addMacro(7, "Macro2", 5);
    QList<macroEventInfo> seven;
    xml.SelectAll(macroPath, "7", "", seven);
    ASSERT_EQ(5, seven.size());
    QList<macroEventInfo> two;
    xml.SelectAll(macroPath, "2", "", two);

    // copies is the expected boundCopies() list; "7 Macro2 5" is macro 7's copy.
    struct Case {
        const char* name;
        std::function<void()> act;
        QStringList copies;
    };
    DResetDefaultPage reset;
    const Case cases[] = {
        {"bind macro 2 to another key", [&] { bind(5, 2); }, {"7 Macro2 5", "2 Macro2 1"}},
        {"reset the only key of macro 2",
         [&] {
             store(5, "1", "2");
             ASSERT_TRUE(xml.InsertBindMacro(profilePath, "1", two, "2", "Macro2"));
             handOver(reset, 5);
             clickOk(&reset);
         },
         {"7 Macro2 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the profile file: kKey plays macro 7, whose copy is named "Macro2".
        // Then the case acts, and kKey must still play macro 7.
        ASSERT_TRUE(xml.CreateXmlFile(profilePath));
        ASSERT_TRUE(xml.InsertProFileNode(profilePath, "1", "Profile 1", "", ""));
        store(kKey, "1", "7");
        ASSERT_TRUE(xml.InsertBindMacro(profilePath, "1", seven, "7", "Macro2"));
        c.act();
        EXPECT_EQ(c.copies, boundCopies());
        EXPECT_EQ("7", item(kKey).value);
    }
}

// Without the profile's list of bound copies a macro key would play nothing:
// the binding is refused as a failure and the key keeps what it had.
TEST_F(MacroPageTest, ProfileWithoutBoundCopiesSaysItFailed)
{
    addMacro(1, "One", 2);
    store(kKey, "5", "-1");
    // Removes the profile's "bindMacro" part, which the comment above calls the list of bound
    // copies.
    removeFromProfile("bindMacro");
    QSignalSpy saved(&page, &DKeyFunctionPageBase::sigCustomKeyInfoSaveSuccessful);
    QSignalSpy failed(&page, &DKeyFunctionPageBase::sigCustomKeyInfoSaveFailed);
    bind(kKey, 1);
    EXPECT_EQ(0, saved.count());
    EXPECT_EQ(1, failed.count());
    // The Disable item stored before the failed bind is still the key's item.
    EXPECT_EQ("5", item().operateType);
}

TEST_F(MacroPageTest, TheSavedMacroIsTheOneShownInNumericOrder)
{
    // The ids are added out of order and include 10. A string sort would put "10" before "2"; the
    // combo must order them 1, 2, 10.
    addMacro(10, "Ten", 1);
    addMacro(2, "Two", 1);
    addMacro(1, "One", 1);
    handOver(page);
    page.loadKeyFunction();
    auto* combo = child<QComboBox>(&page, "comboBox_Macro");
    ASSERT_EQ(3, combo->count());
    EXPECT_EQ("One", combo->itemText(0));
    EXPECT_EQ("Two", combo->itemText(1));
    EXPECT_EQ("Ten", combo->itemText(2));
    // The first entry is on show without a change of selection: it is the one saved.
    clickOk(&page);
    EXPECT_EQ("1", item().value);

    // A stored macro the library lost shows the first entry, and that is what OK keeps.
    store(kKey, "1", "7");
    page.loadKeyFunction();
    clickOk(&page);
    EXPECT_EQ("1", item().value);
}

TEST_F(MacroPageTest, EmptyLibraryIsRefusedWithANotice)
{
    QSignalSpy notices(&page, &DKeyFunctionPageBase::sigNotice);
    QSignalSpy changed(&page, &DKeyFunctionPageBase::sigShoudUpdateKeyboard);
    handOver(page);
    page.loadKeyFunction();
    clickOk(&page);
    EXPECT_EQ(1, notices.count());
    EXPECT_EQ(0, changed.count());
    EXPECT_FALSE(item().present);
    EXPECT_TRUE(boundMacros().isEmpty());
}

// The field shows the count as the file holds it, not the number read from
// it: a "05" written by hand or by an older build stays "05" until OK.
TEST_F(MacroPageTest, StoredPlayManyTimesOpensWithItsCountAsStored)
{
    addMacro(1, "One", 1);
    handOver(page);
    for (const char* stored : {"5", "05", "0012", "9999", "+3", "12a"}) {
        // Mode "2" is play-many. Each stored count must check that button and appear verbatim,
        // leading zeros and signs included, in an enabled field.
        store(kKey, "1", "1", stored, "2");
        page.loadKeyFunction();
        auto* count = child<QLineEdit>(&page, "lineEdit_playMany");
        EXPECT_EQ("radioButton_playMany", checkedRadio(&page)) << stored;
        EXPECT_EQ(QString::fromLatin1(stored), count->text()) << stored;
        EXPECT_TRUE(count->isEnabled()) << stored;
    }
}

// An empty or huge count stored 0, which plays nothing while the page said
// "Operate successful"; a count the player cannot finish in days was kept.
// The field takes counts of 1 to 9999 only, and OK stores and shows a count
// in that range.
TEST_F(MacroPageTest, PlayCountsStayWithinTheRangeAndTheFieldShowsWhatIsStored)
{
    struct Case {
        const char* typed; // through the keyboard, or set when it starts with '='
        const char* stored;
    };
    // Traces: setting "" or "0" stores "1"; "99999999999" and "10000" store "9999". From the
    // keyboard, the letter in "12a3" is dropped, giving "123", and "-7" gives "7".
    const Case cases[] = {
        {"=", "1"},           {"=0", "1"},           {"=99999999999", "9999"}, {"=10000", "9999"},
        {"99999999999", "9999"}, {"12a3", "123"},     {"-7", "7"},              {"9999", "9999"},
    };
    addMacro(1, "One", 1);
    handOver(page);
    for (const Case& c : cases) {
        page.loadKeyFunction();
        child<QRadioButton>(&page, "radioButton_playMany")->click();
        auto* count = child<QLineEdit>(&page, "lineEdit_playMany");
        count->clear();
        // Text after '=' is set directly, going round any key-by-key filtering; the other cases
        // are typed through QTest.
        if (c.typed[0] == '=')
            count->setText(QString::fromLatin1(c.typed + 1));
        else
            QTest::keyClicks(count, QString::fromLatin1(c.typed));
        clickOk(&page);
        EXPECT_EQ(c.stored, item().repeatNum) << c.typed;
        // After OK the field shows the stored count, so the user sees what was kept.
        EXPECT_EQ(QString::fromLatin1(c.stored), count->text()) << c.typed;
    }
}

// ---- Switch profile ------------------------------------------------------------

TEST_F(KeyFunctionFixture, SwitchProfileFindsItsTargetByIndexNotByName)
{
    // Both profiles get the same name, so a lookup by name would land on the first one.
    ASSERT_TRUE(xml.UpDateProFileInfo(profilePath, "1", "Same", "", ""));
    ASSERT_TRUE(xml.UpDateProFileInfo(profilePath, "2", "Same", "", ""));
    store(kKey, "7", "2");
    DChangProfilePage page;
    handOver(page);
    page.loadKeyFunction();
    // The stored "2" selects index 1, and OK writes "2" back.
    EXPECT_EQ(1, child<QComboBox>(&page, "comboBox_Profile")->currentIndex());
    clickOk(&page);
    EXPECT_EQ("2", item().value);
}

// ---- Capture of the remap and combination pages -----------------------------

struct Report {
    unsigned char modifiers;
    unsigned char key;
};

struct CaptureCase {
    const char* name;
    bool combination;
    std::vector<Report> reports;   // from the keyboard
    std::vector<int> clicks;       // on the soft keyboard
    QString field;
    QByteArray stored;             // empty: OK stores nothing
};

// Modifier bits as the rows use them: 1 is left Ctrl, 2 left Shift, 4 left Alt, 0x10 right Ctrl.
// Remap takes one part only, and a right Windows bit is not captured there. Combination stores
// "bits,key": Ctrl with Shift and A gives "3,4". It takes at most three modifiers before its key,
// and a key with no modifier before it is not taken. "CombinationModifiersAccumulate" keeps Ctrl
// after it is released.
const CaptureCase kCaptures[] = {
    {"RemapA", false, {{0, 4}}, {}, "A", "4"},
    {"RemapLeftCtrl", false, {{1, 0}}, {}, "Ctrl", "224"},
    {"RemapSecondModifierIgnored", false, {{1, 0}, {3, 0}}, {}, "Ctrl", "224"},
    {"RemapShiftWinsOverA", false, {{2, 0}, {2, 4}}, {}, "Shift", "225"},
    {"RemapReleaseKeepsTheKey", false, {{0, 4}, {0, 0}}, {}, "A", "4"},
    {"RemapRightCtrl", false, {{0x10, 0}}, {}, "Ctrl", "228"},
    {"RemapRightWindowsNotCaptured", false, {{0x80, 0}}, {}, "", ""},
    {"RemapSoftEsc", false, {}, {41}, "Esc", "41"},
    {"CombinationCtrlA", true, {{1, 0}, {1, 4}}, {}, "L_CTRL+A", "1,4"},
    {"CombinationKeyAloneIgnored", true, {{0, 4}}, {}, "", ""},
    {"CombinationThreeModifiersNoKey", true, {{1, 0}, {3, 0}, {7, 0}, {7, 4}}, {}, "L_CTRL+L_SHIFT+L_ALT", ""},
    // What the field shows is what OK stores, whichever way the parts came.
    {"CombinationModifiersAccumulate", true, {{1, 0}, {3, 0}, {2, 0}, {2, 4}}, {}, "L_CTRL+L_SHIFT+A", "3,4"},
    {"CombinationOneReportPastThreeModifiers", true, {{0x0F, 0}, {0x0F, 4}}, {}, "L_CTRL+L_SHIFT+L_ALT", ""},
    {"CombinationKeyboardShiftThenSoftCtrl", true, {{2, 0}}, {224, 4}, "L_CTRL+L_SHIFT+A", "3,4"},
    {"CombinationSoftKeyAfterKeyboardKey", true, {{1, 0}, {1, 4}}, {5}, "L_CTRL+A", "1,4"},
    {"CombinationSoftModifierAfterKeyboardKey", true, {{1, 0}, {1, 4}}, {225}, "L_CTRL+A", "1,4"},
    {"CombinationSoft", true, {}, {224, 225, 4}, "L_CTRL+L_SHIFT+A", "3,4"},
    {"CombinationSoftRightCtrl", true, {}, {228, 4}, "R_CTRL+A", "16,4"},
    {"CombinationSoftModifierTwice", true, {}, {224, 224, 4}, "L_CTRL+A", "1,4"},
    {"CombinationSoftKeyFirst", true, {}, {4}, "", ""},
};

class CaptureTable : public KeyFunctionFixture, public ::testing::WithParamInterface<CaptureCase>
{
protected:
    // Installs a fake hook backend that writes into this test's shared log, so installs and
    // removals of the keyboard hook can be counted.
    void SetUp() override
    {
        KeyFunctionFixture::SetUp();
        WindowsHookInterface::setBackend(std::make_unique<FakeInputHookBackend>(hooks));
    }
    // Swaps in a fresh fake with a log of its own, so later tests do not count into this one's.
    void TearDown() override { WindowsHookInterface::setBackend(std::make_unique<FakeInputHookBackend>()); }

    std::shared_ptr<FakeInputHookBackend::Log> hooks = std::make_shared<FakeInputHookBackend::Log>();
};

// Returns an owning raw pointer; callers wrap it in unique_ptr or delete it themselves.
DKeyCapturePageBase* makeCapturePage(bool combination)
{
    if (combination)
        return new DKeyCombinationPage;
    return new DChangeKeyPage;
}

// Shows the page in an active window so its field takes the focus.
void focusCapturePage(DKeyCapturePageBase* page)
{
    page->show();
    QApplication::setActiveWindow(page);
    page->findChild<QLineEdit*>()->setFocus();
    // Waits until the page reports capturing. A timeout is a non-fatal failure, and the test then
    // goes on.
    EXPECT_TRUE(quorixtest::waitUntil([page] { return page->isCapturing(); }));
}

TEST_P(CaptureTable, KeysBecomeFieldTextAndStoredValue)
{
    const CaptureCase& c = GetParam();
    std::unique_ptr<DKeyCapturePageBase> page(makeCapturePage(c.combination));
    page->setKeyNameMap(kKeyNames);
    handOver(*page);
    page->loadKeyFunction();
    focusCapturePage(page.get());
    // Focusing the field installs exactly one keyboard hook.
    EXPECT_EQ(1, hooks->keyboardInstalls);
    for (const Report& r : c.reports) {
        // Fresh zeroed report for each entry, with only the modifier and key bytes changed.
        unsigned char report[64] = {0x01, 0x04};
        report[6] = r.modifiers;
        report[8] = r.key;
        page->recordFromDeviceReport(report, 64);
    }
    // Soft-keyboard clicks come after every device report, matching the mixed rows such as
    // CombinationKeyboardShiftThenSoftCtrl.
    for (int usage : c.clicks)
        page->recordKeyUsage(usage);
    EXPECT_EQ(c.field, page->fieldText());
    clickOk(page.get());
    EXPECT_EQ(c.stored, item().value);

    page->hide();
    // Hiding the page ends capture and removes the hook exactly once.
    EXPECT_FALSE(page->isCapturing());
    EXPECT_EQ(1, hooks->keyboardRemovals) << "the grab goes with the page";
}

INSTANTIATE_TEST_SUITE_P(Captures, CaptureTable, ::testing::ValuesIn(kCaptures),
                         [](const ::testing::TestParamInfo<CaptureCase>& info) { return std::string(info.param.name); });

// Keys typed while a capture field has the focus, from the keyboard or the
// soft keyboard, add nothing to the debug output (the journal) unless the
// report category asks for per-report detail.
TEST_F(CaptureTable, CapturedKeysReachTheDebugOutputOnlyWithTheReportCategory)
{
    // Returns every message logged while a fresh page is focused, optionally fed keys, and hidden.
    // The keys are left Alt with usage 52, a release, then soft usages 226 and 52.
    const auto linesOfCapture = [this](bool combination, bool typeKeys) {
        std::unique_ptr<DKeyCapturePageBase> page(makeCapturePage(combination));
        page->setKeyNameMap(kKeyNames);
        handOver(*page);
        page->loadKeyFunction();
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
        focusCapturePage(page.get());
        if (typeKeys) {
            for (const Report& r : {Report{0x04, 0}, Report{0x04, 52}, Report{0, 0}}) {
                unsigned char report[64] = {0x01, 0x04};
                report[6] = r.modifiers;
                report[8] = r.key;
                page->recordFromDeviceReport(report, 64);
            }
            for (int usage : {226, 52})
                page->recordKeyUsage(usage);
        }
        page->hide();
        qInstallMessageHandler(previous);
        return g_messages;
    };
    for (bool combination : {false, true}) {
        SCOPED_TRACE(combination ? "combination" : "remap");
        QLoggingCategory::setFilterRules(QStringLiteral("quorix.reports.debug=false"));
        const QStringList untyped = linesOfCapture(combination, false);
        // With the report category off, typing adds no lines: the typed run logs exactly what the
        // untyped run logs.
        EXPECT_EQ(linesOfCapture(combination, true), untyped);
        if (combination) {
            // The detail is there when asked for.
            QLoggingCategory::setFilterRules(QStringLiteral("quorix.reports.debug=true"));
            // With the category on, only the combination page is required to log more lines for
            // the same keys.
            EXPECT_GT(linesOfCapture(combination, true).size(), untyped.size());
        }
    }
    // An empty rule string clears the filter rules set above before the test ends.
    QLoggingCategory::setFilterRules(QString());
}

// A capture for one key is never stored over the next key's item.
TEST_F(CaptureTable, StaleCaptureOfThePreviousKeyIsNotStored)
{
    for (bool combination : {false, true}) {
        std::unique_ptr<DKeyCapturePageBase> page(makeCapturePage(combination));
        page->setKeyNameMap(kKeyNames);
        handOver(*page, kKey);
        page->loadKeyFunction();
        focusCapturePage(page.get());
        // Ctrl and Esc are recorded for kKey; key 5 is then loaded without any new input, and OK
        // must write nothing for it.
        for (int usage : {224, 41})
            page->recordKeyUsage(usage);
        handOver(*page, 5);
        page->loadKeyFunction();
        clickOk(page.get());
        EXPECT_FALSE(item(5).present) << combination;
    }
}

// Loading another key starts its capture afresh: nothing half-collected for
// the key before joins the next key's combination, from the soft keyboard or
// from the keyboard, and the field shows what OK then stores.
TEST_F(CaptureTable, EveryLoadStartsTheCombinationAfresh)
{
    // Two device reports: Ctrl held alone, and Ctrl held with usage 41 in the same report.
    unsigned char ctrl[64] = {0x01, 0x04};
    ctrl[6] = 0x01;
    unsigned char ctrlEsc[64] = {0x01, 0x04};
    ctrlEsc[6] = 0x01;
    ctrlEsc[8] = 41;
    struct Path {
        const char* name;
        std::function<void(DKeyCombinationPage&)> beforeLoad, afterLoad;
        QString field;
        QByteArray stored;
    };
    // Key 5 holds "2,4" (L_SHIFT+A). A Ctrl recorded for kKey before the load must not join key
    // 5's input. The soft path's lone Esc then adds nothing, so OK keeps "2,4"; the keyboard
    // path's Ctrl+Esc report replaces it with "1,41".
    const Path paths[] = {
        {"soft keyboard", [](DKeyCombinationPage& p) { p.recordKeyUsage(224); },
         [](DKeyCombinationPage& p) { p.recordKeyUsage(41); }, "L_SHIFT+A", "2,4"},
        {"keyboard", [&](DKeyCombinationPage& p) { p.recordFromDeviceReport(ctrl, 64); },
         [&](DKeyCombinationPage& p) { p.recordFromDeviceReport(ctrlEsc, 64); }, "L_CTRL+Esc", "1,41"},
    };
    for (const Path& path : paths) {
        store(5, "2", "2,4");
        DKeyCombinationPage page;
        QSignalSpy resets(&page, &DKeyCombinationPage::sigSoftKeyboardClickedKeyReset);
        page.setKeyNameMap(kKeyNames);
        handOver(page, kKey);
        page.loadKeyFunction();
        focusCapturePage(&page);
        path.beforeLoad(page);
        handOver(page, 5, QStringLiteral("B"));
        page.loadKeyFunction();
        EXPECT_EQ("L_SHIFT+A", page.fieldText()) << path.name;
        // The load emits the reset signal at least once so the soft keyboard drops its highlighted
        // keys.
        EXPECT_GE(resets.count(), 1) << path.name << ": the soft keyboard's highlights go with the load";
        path.afterLoad(page);
        EXPECT_EQ(path.field, page.fieldText()) << path.name;
        clickOk(&page);
        EXPECT_EQ(path.stored, item(5).value) << path.name;
        EXPECT_FALSE(item(kKey).present) << path.name;
    }
}

TEST_F(CaptureTable, LoadShowsTheStoredTargetAndOkKeepsIt)
{
    // Modifier bits 5 are left Ctrl plus left Alt, and usage 52 reads as "' \"" in the key table.
    // OK must write back exactly what it loaded.
    store(kKey, "2", "5,52");
    DKeyCombinationPage combination;
    combination.setKeyNameMap(kKeyNames);
    handOver(combination);
    combination.loadKeyFunction();
    EXPECT_EQ("L_CTRL+L_ALT+' \"", combination.fieldText());
    clickOk(&combination);
    EXPECT_EQ("5,52", item().value);

    store(5, "0", "225");
    DChangeKeyPage remap;
    remap.setKeyNameMap(kKeyNames);
    handOver(remap, 5);
    remap.loadKeyFunction();
    EXPECT_EQ("Shift", remap.fieldText());
    clickOk(&remap);
    EXPECT_EQ("225", item(5).value);
}

// A stored combination reads the same on its page and on its tile in the
// list of assigned keys, and as the key presses it: its modifier bits and
// its key as the key table reads them, odd texts included.
TEST_F(CaptureTable, StoredCombinationShowsAlikeOnItsPageAndItsTile)
{
    // Traces: "257,5" shows as L_CTRL+B, as 1 would; "3,200" shows the modifiers with no key text.
    // " 1, 4" and "+1,+5" are read despite spaces and signs, "12abc,4x" reads as bits 12 (Alt and
    // left Windows) with key 4, and "2" alone shows only L_SHIFT.
    const struct {
        QByteArray value;
        QString shown;
    } cases[] = {
        {"5,4", "L_CTRL+L_ALT+A"},     {"129,4", "L_CTRL+R_WIN+A"}, {"3,200", "L_CTRL+L_SHIFT"},
        {"1,52", "L_CTRL+' \""},      {"0,4", "A"},                {"2", "L_SHIFT"},
        {"257,5", "L_CTRL+B"},         {" 1, 4", "L_CTRL+A"},       {"12abc,4x", "L_ALT+L_WIN+A"},
        {"+1,+5", "L_CTRL+B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.constData());
        store(kKey, "2", c.value);
        DKeyCombinationPage page;
        page.setKeyNameMap(kKeyNames);
        handOver(page);
        page.loadKeyFunction();
        EXPECT_EQ(c.shown, page.fieldText());
        // Reads the item through the profile model, which the list's tile uses. The local name
        // hides the fixture's item() inside this loop.
        const std::optional<keyFunctionItem> item = profiles.model().keyFunction("1", kKey);
        ASSERT_TRUE(item);
        EXPECT_EQ(c.shown, DCustomEventListItem::describe(*item, kKeyNames, QString()));
    }
}

TEST_F(CaptureTable, HooksGoOnFocusOutAndWithThePage)
{
    // A raw pointer, so the test can delete the page itself and check that the hook goes with it.
    auto* page = new DChangeKeyPage;
    handOver(*page);
    focusCapturePage(page);
    QLineEdit other;
    other.show();
    // Activating another window takes the focus from the field, which must stop capture and remove
    // the hook.
    QApplication::setActiveWindow(&other);
    other.setFocus();
    ASSERT_TRUE(quorixtest::waitUntil([page] { return !page->isCapturing(); }));
    EXPECT_EQ(1, hooks->keyboardRemovals);

    focusCapturePage(page);
    // Focusing the field again installs a second hook, and deleting the page removes it.
    EXPECT_EQ(2, hooks->keyboardInstalls);
    delete page;
    EXPECT_EQ(2, hooks->keyboardRemovals);
}

// The columns of a widget's inside where something other than its
// background is drawn; a blinking cursor is one column, a word many.
int drawnColumns(QWidget* w)
{
    // The image is shrunk by 3 pixels on each side to skip the frame, and the colour of the
    // top-left inner pixel is taken as the background. A column counts once, at its first
    // differing pixel.
    const QImage image = w->grab().toImage();
    const QRect inside = image.rect().adjusted(3, 3, -3, -3);
    const QRgb background = image.pixel(inside.left(), inside.top());
    int columns = 0;
    for (int x = inside.left(); x <= inside.right(); ++x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (image.pixel(x, y) != background) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

// The field opens with the focus; the user must still see what it wants, and
// an OK with nothing captured must say why nothing happened.
TEST_F(CaptureTable, FocusedEmptyFieldPromptsAndOkWithoutCaptureSaysSo)
{
    for (bool combination : {false, true}) {
        SCOPED_TRACE(combination ? "combination" : "remap");
        // Remap uses kKey and combination uses key 5, both empty in the store, so each loop
        // iteration starts with no item.
        const int key = combination ? 5 : kKey;
        std::unique_ptr<DKeyCapturePageBase> page(makeCapturePage(combination));
        page->setKeyNameMap(kKeyNames);
        handOver(*page, key);
        page->loadKeyFunction();
        page->resize(207, 522);
        focusCapturePage(page.get());
        auto* field = page->findChild<QLineEdit*>();
        ASSERT_TRUE(field->hasFocus());
        EXPECT_TRUE(field->text().isEmpty());
        // A blinking cursor draws one column, so more than 10 means prompt text is drawn while the
        // field has the focus.
        EXPECT_GT(drawnColumns(field), 10) << "a focused empty field shows its prompt";

        QSignalSpy notices(page.get(), &DKeyFunctionPageBase::sigNotice);
        clickOk(page.get());
        EXPECT_FALSE(item(key).present);
        ASSERT_EQ(notices.count(), 1);
        EXPECT_EQ(notices.first().at(0).toString(), QStringLiteral("Please enter a key"));

        // Once a key is captured the prompt goes and OK stores silently.
        notices.clear();
        // The combination page needs a modifier before its key, since a key on its own is not
        // taken; remap takes usage 4 alone.
        if (combination)
            page->recordKeyUsage(224);
        page->recordKeyUsage(4);
        EXPECT_FALSE(field->text().isEmpty());
        clickOk(page.get());
        EXPECT_TRUE(item(key).present);
        EXPECT_EQ(notices.count(), 0);
    }
}

} // namespace

// ---- Saves cut short -----------------------------------------------------------

namespace {

// The store refuses the n-th replace of a file from the moment one lives.
int g_refuseAt = 0;
// Counts every replace attempt made while the hook is installed, the refused one included.
int g_replaces = 0;

bool refuseNthReplace(const QString&)
{
    // Returns false only on the n-th call; with n = 1 the very first replace is refused.
    return ++g_replaces != g_refuseAt;
}

// Installs the hook and resets the counter on construction, and removes the hook when it goes out
// of scope, so later code writes normally.
struct RefusedReplace {
    explicit RefusedReplace(int n)
    {
        g_refuseAt = n;
        g_replaces = 0;
        xmlSetBeforeReplaceHook(&refuseNthReplace);
    }
    ~RefusedReplace() { xmlSetBeforeReplaceHook(nullptr); }
};

// A write of a page from the state its preparation leaves; run() says whether
// the page reported it saved.
struct PageWrite {
    // prepare seeds a freshly rebuilt file; run performs the write on a new page.
    const char* name;
    std::function<void(KeyFunctionFixture&)> prepare;
    std::function<bool(KeyFunctionFixture&)> run;
};

template <class Page>
bool okSaid(KeyFunctionFixture& f, int key = kKey)
{
    Page page;
    QSignalSpy saved(&page, &DKeyFunctionPageBase::sigCustomKeyInfoSaveSuccessful);
    QSignalSpy failed(&page, &DKeyFunctionPageBase::sigCustomKeyInfoSaveFailed);
    f.handOver(page, key);
    page.loadKeyFunction();
    clickOk(&page);
    // Every OK here must end in exactly one of the two signals.
    EXPECT_EQ(saved.count() + failed.count(), 1);
    return saved.count() == 1;
}

} // namespace

// However a write of a page ends, the profile file holds what it held or the
// whole change, and the page says which: a key never loses its function to a
// save that got half way.
TEST_F(KeyFunctionFixture, ASaveRefusedAtAnyStepLeavesTheOldFileOrTheWholeChange)
{
    const PageWrite writes[] = {
        {"a key's function",
         [](KeyFunctionFixture& f) { f.store(kKey, "3", "0"); },
         [](KeyFunctionFixture& f) { return okSaid<DKeyDisablePage>(f); }},
        {"a macro key with its copy",
         [](KeyFunctionFixture& f) {
             // A placeholder copy of macro 4 is already bound, so binding must replace it while
             // also storing the key item.
             f.addMacro(4, "Four", 3);
             f.store(kKey, "3", "0");
             QList<macroEventInfo> stale{macroEventInfo{}};
             ASSERT_TRUE(f.xml.InsertBindMacro(f.profilePath, "1", stale, "4", "Macro4"));
         },
         [](KeyFunctionFixture& f) { return okSaid<DMacroCmdPage>(f); }},
        {"the default of the last key of a macro",
         [](KeyFunctionFixture& f) {
             // kKey is the only key on macro 4, so Default must remove both the item and the copy.
             f.addMacro(4, "Four", 3);
             f.store(kKey, "1", "4");
             QList<macroEventInfo> copy;
             f.xml.SelectAll(f.macroPath, "4", "", copy);
             ASSERT_TRUE(f.xml.InsertBindMacro(f.profilePath, "1", copy, "4", "Macro4"));
         },
         [](KeyFunctionFixture& f) { return okSaid<DResetDefaultPage>(f); }},
    };
    // Rebuilds the profile with profile 1 and an empty macro library before each prepare, so every
    // run starts from identical bytes.
    const auto fresh = [this](const PageWrite& write) {
        ASSERT_TRUE(xml.CreateXmlFile(profilePath));
        ASSERT_TRUE(xml.InsertProFileNode(profilePath, "1", "Profile 1", "", ""));
        ASSERT_TRUE(xml.CreateXmlFile(macroPath));
        write.prepare(*this);
    };
    for (const PageWrite& write : writes) {
        fresh(write);
        const QByteArray before = fileBytes();
        // An unrefused run gives the bytes of the whole change, and it must differ from the old
        // file.
        ASSERT_TRUE(write.run(*this)) << write.name;
        const QByteArray after = fileBytes();
        ASSERT_NE(after, before) << write.name;
        // Refused at each replace the write makes, until one it no longer reaches.
        for (int refuseAt = 1;; ++refuseAt) {
            SCOPED_TRACE(std::string(write.name) + ", refused at replace " + std::to_string(refuseAt));
            // Bounds the loop, so a write that keeps making more replaces fails here and does not
            // run on forever.
            ASSERT_LT(refuseAt, 20);
            fresh(write);
            bool said = false;
            int replaces = 0;
            {
                RefusedReplace refused(refuseAt);
                said = write.run(*this);
                replaces = g_replaces;
            }
            // A page that says "saved" must leave the whole change in the file, and one that says
            // "failed" must leave the old bytes; nothing in between is accepted.
            EXPECT_TRUE(fileBytes() == (said ? after : before)) << (said ? "said saved" : "said failed");
            if (replaces < refuseAt)
                break;
        }
    }
}
