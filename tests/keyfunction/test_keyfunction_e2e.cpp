// End to end on the simulated keyboard: each kind of key function is set
// through its page on the real device page, the key is pressed on the
// keyboard and the answer the program writes back is checked; then the key
// is reset through the Default page and answers as a plain key again.

#include "../devicepage/devicePageFixture.h"

#include "DChangProfilePage.h"
#include "DChangeKeyPage.h"
#include "DHotKeyPage.h"
#include "DKeyCombinationPage.h"
#include "DKeyDisablePage.h"
#include "DMouseKeyPage.h"
#include "DMultimediaPage.h"
#include "DResetDefaultPage.h"
#include "hidReport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <atomic>
#include <memory>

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
     [](int, const DDevicePage& page) { return waitUntil([&] { return page.profileSession().profileIndex() == 2; }); }},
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
    hidsim::clearWritten(id);
    press(id);
    EXPECT_TRUE(sentExactly(id, keyAnswer(0, kA))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Functions, KeyFunctionEndToEnd, ::testing::ValuesIn(kFunctions),
                         [](const ::testing::TestParamInfo<FunctionCase>& info) { return std::string(info.param.name); });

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
