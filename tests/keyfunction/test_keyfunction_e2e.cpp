// End to end on the simulated keyboard: each kind of key function is set
// through its page on the real device page, the key is pressed on the
// keyboard and the answer the program writes back is checked; then the key
// is reset through the Default page and answers as a plain key again.

#include "devicePageFixture.h"

#include "DChangProfilePage.h"
#include "DChangeKeyPage.h"
#include "DHotKeyPage.h"
#include "DKeyCombinationPage.h"
#include "DKeyDisablePage.h"
#include "DMouseKeyPage.h"
#include "DMultimediaPage.h"
#include "DResetDefaultPage.h"
#include "DSoftKeyboardPage.h"
#include "WindowsHookInterface.h"
#include "fakeInputHookBackend.h"
#include "keyboardButCustom.h"
#include "hidReport.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

using namespace devicePageTest;

namespace {

constexpr uint8_t kA = 4;

hidReport::Frame keyAnswer(uint8_t modifiers, uint8_t usage)
{
    const unsigned char bytes[8] = {modifiers, 0, usage, 0, 0, 0, 0, 0};
    return hidReport::keyboardReport(bytes);
}

// The press reaches the engine through the GUI thread's event loop, so the
// wait runs the loop.
bool sent(int id, const std::function<bool(const hidsim::Report&)>& match, int timeoutMs = 5000)
{
    return waitUntil(
        [&] {
            for (const hidsim::Written& w : hidsim::written(id)) {
                if (match(w.data))
                    return true;
            }
            return false;
        },
        timeoutMs);
}

bool sentExactly(int id, const hidReport::Frame& frame)
{
    return sent(id, [&](const hidsim::Report& r) { return std::equal(frame.begin(), frame.end(), r.begin()); });
}

struct FunctionCase {
    const char* name;
    int functionId;
    std::function<void(DDevicePage&)> choose;
    std::function<bool(int, const DDevicePage&)> answered;   // the keyboard got the answer to a press of A
};

template <class Page>
std::function<void(DDevicePage&)> pickRadio(const char* name)
{
    return [name](DDevicePage& page) { page.findChild<Page*>()->template findChild<QRadioButton*>(QLatin1String(name))->click(); };
}

const FunctionCase kFunctions[] = {
    {"Remap", 2, [](DDevicePage& page) { page.findChild<DChangeKeyPage*>()->recordKeyUsage(41); },
     [](int id, const DDevicePage&) { return sentExactly(id, keyAnswer(0, 41)); }},
    {"Combination", 7,
     [](DDevicePage& page) {
         auto* combination = page.findChild<DKeyCombinationPage*>();
         combination->recordKeyUsage(224);
         combination->recordKeyUsage(5);
     },
     [](int id, const DDevicePage&) { return sentExactly(id, keyAnswer(0x01, 5)); }},
    {"Shortcut", 9, pickRadio<DHotKeyPage>("radioButton_Save"),
     [](int id, const DDevicePage&) { return sentExactly(id, keyAnswer(0x01, 22)); }},
    {"Mouse", 3, pickRadio<DMouseKeyPage>("radioButton_mouseRight"),
     [](int id, const DDevicePage&) {
         return sent(id, [](const hidsim::Report& r) { return r[1] == hidReport::CmdMouse && r[6] != 0; });
     }},
    {"Multimedia", 6, pickRadio<DMultimediaPage>("radioButton_mute"),
     [](int id, const DDevicePage&) {
         return sent(id, [](const hidsim::Report& r) {
             return r[1] == hidReport::CmdConsumer && (r[6] != 0 || r[7] != 0 || r[8] != 0);
         });
     }},
    {"Disable", 5, [](DDevicePage&) {},
     [](int id, const DDevicePage&) {
         // The press is answered, but never with the A key.
         return sentExactly(id, keyAnswer(0, 0))
                && !sent(id, [](const hidsim::Report& r) { return r[1] == 0x04 && r[8] == kA; }, 300);
     }},
    {"SwitchProfile", 10,
     [](DDevicePage& page) {
         auto* combo = page.findChild<DChangProfilePage*>()->findChild<QComboBox*>();
         combo->setCurrentIndex(combo->count() - 1);
     },
     [](int, const DDevicePage& page) { return waitUntil([&] { return controllerOf(page).profileSession().profileIndex() == 2; }); }},
};

class KeyFunctionEndToEnd : public DevicePageTest, public ::testing::WithParamInterface<FunctionCase>
{
protected:
    void press(int id)
    {
        hidsim::injectKeys(id, 0, {kA});
        hidsim::injectKeys(id, 0, {});
    }
    void ok(QWidget* functionPage) { functionPage->findChild<QPushButton*>(QStringLiteral("pushButton_OK"))->click(); }
};

TEST_P(KeyFunctionEndToEnd, SetPressResetPress)
{
    const FunctionCase& c = GetParam();
    const int id = addKeyboard(kSerialA);
    start({id});
    forgetWrites(id);
    if (c.functionId == 10) {   // a second profile to switch to
        ASSERT_TRUE(xml.InsertProFileNode(profileFile(kSerialA), "2", "Second", "", ""));
    }

    page->onKeyboardClicked(kA, QStringLiteral("A"));
    page->onCurIndexChanged_Key(c.functionId);
    DKeyFunctionPageBase* functionPage = page->keyFunctionPage(c.functionId);
    ASSERT_TRUE(functionPage);
    c.choose(*page);
    ok(functionPage);
    EXPECT_EQ(QStringLiteral("Operate successful"), probe->notice()->text());

    // The key is let go of before it is reset: its release is still on its way
    // from the transport when the press's answer is seen. The count is kept on
    // the reading thread, which hands the report to the page before counting.
    auto releases = std::make_shared<std::atomic<int>>(0);
    QObject::connect(
        currentHid(), &MainHidInterFace::sigHidDataArrived, currentHid(),
        [releases](const hidReport::Frame& data, int, int) {
            if (data[1] == hidReport::CmdKeyboard
                && std::all_of(data.begin() + hidReport::kPayloadOffset, data.begin() + hidReport::kPayloadOffset + 8,
                               [](uint8_t b) { return b == 0; }))
                ++*releases;
        },
        Qt::DirectConnection);
    press(id);
    EXPECT_TRUE(c.answered(id, *page)) << c.name;
    ASSERT_TRUE(waitUntil([&] { return *releases >= 1; })) << c.name;
    QCoreApplication::processEvents();

    // Back to the plain key: the Default page opens for the same key.
    page->onKeyboardClicked(kA, QStringLiteral("A"));
    page->onCurIndexChanged_Key(0);
    ok(page->keyFunctionPage(0));
    EXPECT_EQ(QStringLiteral("Operate successful"), probe->notice()->text());
    forgetWritesSoFar(id);
    press(id);
    EXPECT_TRUE(sentExactly(id, keyAnswer(0, kA))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Functions, KeyFunctionEndToEnd, ::testing::ValuesIn(kFunctions),
                         [](const ::testing::TestParamInfo<FunctionCase>& info) { return std::string(info.param.name); });

// ---- Choice pages: the exact answer of every choice ----------------------------

// A report as the keyboard receives it: the head bytes given, the rest zero.
hidsim::Report report(std::initializer_list<uint8_t> head)
{
    hidsim::Report r{};
    std::copy(head.begin(), head.end(), r.begin());
    return r;
}

hidsim::Report keyboardAnswer(uint8_t modifiers, uint8_t usage)
{
    return report({0x01, 0x04, 0, 0, 0, 9, modifiers, 0, usage});
}
hidsim::Report mouseAnswer(uint8_t buttons, uint8_t wheel)
{
    return report({0x01, 0x13, 0, 0, 0, 6, buttons, 0, 0, 0, 0, wheel});
}
hidsim::Report consumerAnswer(uint8_t media)
{
    return report({0x01, 0x06, 0, 0, 0, 3, media, 0, 0});
}

struct ChoiceAnswer {
    const char* button;
    hidsim::Report press;   // the answer to the key's press
    hidsim::Report release; // and to its release
};
struct ChoicePageCase {
    const char* name;
    int functionId;
    uint8_t command; // of the answers compared
    std::function<QWidget*(DDevicePage&)> page;
    std::vector<ChoiceAnswer> choices;
};

template <class Page>
std::function<QWidget*(DDevicePage&)> functionPage()
{
    return [](DDevicePage& page) -> QWidget* { return page.findChild<Page*>(); };
}

const ChoicePageCase kChoicePages[] = {
    {"Shortcut", 9, 0x04, functionPage<DHotKeyPage>(),
     {{"radioButton_CloseWindow", keyboardAnswer(0x04, 0x3D), keyboardAnswer(0, 0)},
      {"radioButton_ShowDesktop", keyboardAnswer(0x08, 0x07), keyboardAnswer(0, 0)},
      {"radioButton_OpenMyComputer", keyboardAnswer(0x08, 0x08), keyboardAnswer(0, 0)},
      {"radioButton_LockingComputer", keyboardAnswer(0x08, 0x0F), keyboardAnswer(0, 0)},
      {"radioButton_Copy", keyboardAnswer(0x01, 0x06), keyboardAnswer(0, 0)},
      {"radioButton_Cut", keyboardAnswer(0x01, 0x1B), keyboardAnswer(0, 0)},
      {"radioButton_Paste", keyboardAnswer(0x01, 0x19), keyboardAnswer(0, 0)},
      {"radioButton_Find", keyboardAnswer(0x01, 0x09), keyboardAnswer(0, 0)},
      {"radioButton_CreateNew", keyboardAnswer(0x01, 0x11), keyboardAnswer(0, 0)},
      {"radioButton_Print", keyboardAnswer(0x01, 0x13), keyboardAnswer(0, 0)},
      {"radioButton_Save", keyboardAnswer(0x01, 0x16), keyboardAnswer(0, 0)}}},
    {"Mouse", 3, 0x13, functionPage<DMouseKeyPage>(),
     {{"radioButton_mouseLeft", mouseAnswer(0x01, 0), mouseAnswer(0, 0)},
      {"radioButton_mouseCenter", mouseAnswer(0x04, 0), mouseAnswer(0, 0)},
      {"radioButton_mouseRight", mouseAnswer(0x02, 0), mouseAnswer(0, 0)},
      {"radioButton_mouseWheelUp", mouseAnswer(0, 0x01), mouseAnswer(0, 0)},
      {"radioButton_mouseWheelDown", mouseAnswer(0, 0xFF), mouseAnswer(0, 0)},
      {"radioButton_Going", mouseAnswer(0x08, 0), mouseAnswer(0, 0)},
      {"radioButton_Return", mouseAnswer(0x10, 0), mouseAnswer(0, 0)}}},
    {"Multimedia", 6, 0x06, functionPage<DMultimediaPage>(),
     {{"radioButton_volAdd", consumerAnswer(0x01), consumerAnswer(0)},
      {"radioButton_volLower", consumerAnswer(0x02), consumerAnswer(0)},
      {"radioButton_mute", consumerAnswer(0x04), consumerAnswer(0)},
      {"radioButton_playOrPause", consumerAnswer(0x08), consumerAnswer(0)},
      {"radioButton_next", consumerAnswer(0x10), consumerAnswer(0)},
      {"radioButton_previous", consumerAnswer(0x20), consumerAnswer(0)},
      {"radioButton_videoStop", consumerAnswer(0x40), consumerAnswer(0)}}},
};

class ChoiceEndToEnd : public DevicePageTest, public ::testing::WithParamInterface<ChoicePageCase>
{
};

TEST_P(ChoiceEndToEnd, EveryChoiceAnswersWithItsExactReports)
{
    const ChoicePageCase& c = GetParam();
    const int id = addKeyboard(kSerialA);
    start({id});
    forgetWrites(id);
    for (const ChoiceAnswer& choice : c.choices) {
        SCOPED_TRACE(choice.button);
        page->onKeyboardClicked(kA, QStringLiteral("A"));
        page->onCurIndexChanged_Key(c.functionId);
        QWidget* choicePage = c.page(*page);
        ASSERT_TRUE(choicePage);
        choicePage->findChild<QRadioButton*>(QLatin1String(choice.button))->click();
        choicePage->findChild<QPushButton*>(QStringLiteral("pushButton_OK"))->click();

        forgetWritesSoFar(id);
        hidsim::injectKeys(id, 0, {kA});
        hidsim::injectKeys(id, 0, {});
        ASSERT_TRUE(waitUntil([&] { return writtenWith(id, c.command).size() >= 2; }));
        const std::vector<hidsim::Report> expected{choice.press, choice.release};
        EXPECT_EQ(expected, writtenWith(id, c.command));
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ChoiceEndToEnd, ::testing::ValuesIn(kChoicePages),
                         [](const ::testing::TestParamInfo<ChoicePageCase>& info) { return std::string(info.param.name); });

// ---- Capture pages: which key reaches which field -----------------------------

class CaptureRouting : public DevicePageTest
{
protected:
    void SetUp() override
    {
        DevicePageTest::SetUp();
        WindowsHookInterface::setBackend(std::make_unique<FakeInputHookBackend>());
        id = addKeyboard(kSerialA);
        start({id});
        forgetWrites(id);
        page->show();
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        remapField = page->findChild<DChangeKeyPage*>()->findChild<QLineEdit*>(QStringLiteral("lineEdit_changForKey"));
        combinationField =
            page->findChild<DKeyCombinationPage*>()->findChild<QLineEdit*>(QStringLiteral("lineEdit_keyCombination"));
        ASSERT_TRUE(remapField && combinationField);
    }

    // Opens the page of a function for the A key, as a click on the key and
    // on the function's button do.
    void open(int functionId)
    {
        page->onKeyboardClicked(kA, QStringLiteral("A"));
        page->onCurIndexChanged_Key(functionId);
    }

    // A key of the real keyboard, pressed and let go of; waits until both
    // reports have been answered and the GUI thread has had both: it learns
    // of answered reports a little after the answers went out.
    void pressOnKeyboard(uint8_t modifiers, uint8_t usage)
    {
        const size_t before = hidsim::written(id).size();
        int seen = 0;
        QObject context;
        QObject::connect(currentHid(), &MainHidInterFace::sigHidDataArrived, &context,
                         [&seen](const hidReport::Frame& data, int, int) { seen += data[1] == hidReport::CmdKeyboard; });
        hidsim::injectKeys(id, modifiers, {usage});
        hidsim::injectKeys(id, 0, {});
        ASSERT_TRUE(waitUntil([&] { return hidsim::written(id).size() >= before + 2 && seen >= 2; }));
    }

    void clickSoftKey(int usage, const char* caption)
    {
        emit page->findChild<DSoftKeyboardPage*>()->sigSoftKeyboardClicked(usage, QString::fromLatin1(caption));
    }

    int id = 0;
    QLineEdit* remapField = nullptr;
    QLineEdit* combinationField = nullptr;
};

TEST_F(CaptureRouting, KeyboardReportsReachOnlyTheOpenCapturePage)
{
    open(2); // remap
    ASSERT_TRUE(waitUntil([&] { return remapField->hasFocus(); }));
    pressOnKeyboard(0, 41);
    EXPECT_EQ(QStringLiteral("Esc"), remapField->text());
    EXPECT_EQ(QString(), combinationField->text());

    open(7); // combination
    ASSERT_TRUE(waitUntil([&] { return combinationField->hasFocus(); }));
    pressOnKeyboard(0x01, 5);
    EXPECT_EQ(QStringLiteral("L_CTRL+B"), combinationField->text());
    EXPECT_EQ(QStringLiteral("Esc"), remapField->text());

    // A page that captures nothing: neither field follows the keyboard.
    open(3); // mouse
    pressOnKeyboard(0x02, 6);
    EXPECT_EQ(QStringLiteral("L_CTRL+B"), combinationField->text());
    EXPECT_EQ(QStringLiteral("Esc"), remapField->text());
}

TEST_F(CaptureRouting, SoftKeyboardFillsOnlyAFocusedField)
{
    open(2);
    ASSERT_TRUE(waitUntil([&] { return remapField->hasFocus(); }));
    clickSoftKey(41, "Esc");
    EXPECT_EQ(QStringLiteral("Esc"), remapField->text());

    // The field loses the focus: a click on the soft keyboard changes nothing.
    page->findChild<DChangeKeyPage*>()->findChild<QPushButton*>(QStringLiteral("pushButton_OK"))->setFocus();
    ASSERT_TRUE(waitUntil([&] { return !remapField->hasFocus(); }));
    clickSoftKey(5, "B");
    EXPECT_EQ(QStringLiteral("Esc"), remapField->text());

    // Back in the field, the soft keyboard counts again.
    remapField->setFocus();
    ASSERT_TRUE(waitUntil([&] { return remapField->hasFocus(); }));
    clickSoftKey(5, "B");
    EXPECT_EQ(QStringLiteral("B"), remapField->text());

    // The combination page alike.
    open(7);
    ASSERT_TRUE(waitUntil([&] { return combinationField->hasFocus(); }));
    clickSoftKey(224, "L_CTRL");
    clickSoftKey(5, "B");
    EXPECT_EQ(QStringLiteral("L_CTRL+B"), combinationField->text());
    combinationField->clearFocus();
    ASSERT_TRUE(waitUntil([&] { return !combinationField->hasFocus(); }));
    clickSoftKey(225, "L_SHIFT");
    EXPECT_EQ(QStringLiteral("L_CTRL+B"), combinationField->text());
}

// ---- Keyboard view: assigned keys are marked ---------------------------------

// The red of an assigned key's outline, in the key-function view.
int redPixels(QWidget* key)
{
    const QImage image = key->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 200 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}

TEST_F(DevicePageTest, AssignedKeysAreMarkedOnTheKeyboardView)
{
    constexpr int kB = 5;
    const int id = addKeyboard(kSerialA);
    start({id});
    forgetWrites(id);
    auto key = [&](int code) { return probe->keyboardView()->keyButtonMap().value(code); };
    ASSERT_TRUE(key(kA) && key(kB));
    EXPECT_EQ(0, redPixels(key(kA)));

    page->onKeyboardClicked(kA, QStringLiteral("A"));
    page->onCurIndexChanged_Key(5); // disable
    page->keyFunctionPage(5)->findChild<QPushButton*>(QStringLiteral("pushButton_OK"))->click();
    page->onKeyboardClicked(kB, QStringLiteral("B")); // A no longer selected
    EXPECT_GT(redPixels(key(kA)), 10);
    EXPECT_EQ(0, redPixels(key(kB)));

    // Marked again when the profile is loaded at the next start.
    restart({id});
    ASSERT_TRUE(waitUntil([&] { return probe->keyboardView() && key(kA); }));
    EXPECT_GT(redPixels(key(kA)), 10);
    EXPECT_EQ(0, redPixels(key(kB)));

    // Back to the default: the mark goes.
    page->onKeyboardClicked(kA, QStringLiteral("A"));
    page->onCurIndexChanged_Key(0);
    page->keyFunctionPage(0)->findChild<QPushButton*>(QStringLiteral("pushButton_OK"))->click();
    page->onKeyboardClicked(kB, QStringLiteral("B"));
    EXPECT_EQ(0, redPixels(key(kA)));
}

// The room a line edit has for its text, as it lays the text out.
QRect textRoom(QLineEdit* field)
{
    QStyleOptionFrame opt;
    opt.initFrom(field);
    opt.rect = field->rect();
    opt.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, field);
    opt.features = QStyleOptionFrame::None;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &opt, field)
                               .marginsRemoved(field->textMargins());
    // The line edit keeps two pixels free on either side of its text.
    return contents.adjusted(2, 0, -2, 0);
}

// The longest combination the page can collect, two modifiers and the key
// with the longest caption, shows whole in the field on the device page.
TEST_F(DevicePageTest, LongestCombinationShowsWholeInItsField)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    page->show();
    page->onKeyboardClicked(kA, QStringLiteral("A"));
    page->onCurIndexChanged_Key(7);
    auto* combination = page->findChild<DKeyCombinationPage*>();
    auto* field = combination->findChild<QLineEdit*>(QStringLiteral("lineEdit_keyCombination"));
    ASSERT_TRUE(field->isVisible());
    const int usualSize = QFontInfo(field->font()).pixelSize();
    for (int usage : {225, 229, 101})
        combination->recordKeyUsage(usage);
    ASSERT_EQ(QStringLiteral("L_SHIFT+R_SHIFT+Context Menu"), field->text());
    QCoreApplication::processEvents();
    const int needed = field->fontMetrics().horizontalAdvance(field->text());
    const QRect room = textRoom(field);
    EXPECT_LE(needed, room.width()) << "field " << field->width() << " px wide";
    EXPECT_LE(field->fontMetrics().height(), room.height());

    // A short one keeps the page's type.
    for (int usage : {224, 4})
        combination->recordKeyUsage(usage);
    ASSERT_EQ(QStringLiteral("L_CTRL+A"), field->text());
    EXPECT_EQ(usualSize, QFontInfo(field->font()).pixelSize());
}

} // namespace
