// The lighting commands without a widget: the lighting switch says whether
// the store took it and the report was queued, and takes the store back when
// the report could not be (a take-back the file did not take is said); OK's notice has one outcome whichever of its two
// signals comes first.

#include "lightEffectConfirmation.h"
#include "lightingCommands.h"
#include "openKeyboardRegistry.h"
#include "profileSession.h"
#include "profileStore.h"

#include "dailyLogTestSupport.h"
#include "xmlFileIo.h"
#include "xmlInterface.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// A profile file of one profile with the default lights, and the commands
// on it without a keyboard.
class LightSwitch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.open(dir.path(), QStringLiteral("Board26"),
                                 QStringLiteral("SerialNumberOfKeyboardA000000001")));
        store.setXml(&xml);
        ASSERT_TRUE(store.createProfileFile(108));
    }

    QTemporaryDir dir;
    ProfileSession session;
    xmlInterface xml;
    ProfileStore store{session};
    OpenKeyboardRegistry keyboards;
    LightingCommands commands{keyboards, store};
};

TEST_F(LightSwitch, SwitchWithoutAKeyboardTakesTheStoreBack)
{
    colorInfoData item = *store.lightItem("1", 0, 2);
    const LightingCommands::Result result = commands.switchLight(2, true, &item);
    EXPECT_FALSE(result.queued);
    EXPECT_FALSE(result.done());
    EXPECT_EQ(item.ledOpenOrClose, 0);
    EXPECT_EQ(store.lightItem("1", 0, 2)->ledOpenOrClose, 0);
    EXPECT_FALSE(commands.sendKeyboardEffect(item));
    EXPECT_FALSE(commands.setLightSync(true));
}

// The switch was stored but could not be sent, and the file did not take it
// back either: the file holds a light the keyboard was never told, and the
// daily log says so.
TEST_F(LightSwitch, ATakeBackTheFileDidNotTakeIsSaid)
{
    colorInfoData item = *store.lightItem("1", 0, 2);
    static int saves;
    saves = 0;
    const dailyLogTest::Mark logged = dailyLogTest::mark();
    xmlSetBeforeReplaceHook([](const QString&) { return ++saves == 1; });
    const LightingCommands::Result result = commands.switchLight(2, true, &item);
    xmlSetBeforeReplaceHook(nullptr);
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(result.done());
    EXPECT_EQ(item.ledOpenOrClose, 0);
    EXPECT_EQ(store.lightItem("1", 0, 2)->ledOpenOrClose, 1);
    const QStringList lines = dailyLogTest::textsSince(logged).filter(QStringLiteral("did not take it back"));
    ASSERT_EQ(lines.size(), 1) << dailyLogTest::textsSince(logged).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("the light off"))) << lines.first().toStdString();
}

TEST(LightingCommands, LightModeListsCountOnlyAsAnswers)
{
    ProfileSession session;
    ProfileStore store(session);
    OpenKeyboardRegistry keyboards;
    LightingCommands commands(keyboards, store);
    hidReport::Frame keyboardList{};
    keyboardList[1] = hidReport::CmdLightModeList;
    hidReport::Frame sideList{};
    sideList[1] = hidReport::CmdSideLightModeList;
    hidReport::Frame other{};
    other[1] = 0x04;
    EXPECT_TRUE(commands.acceptLightModeList(other));
    // Not asked: neither list is taken.
    EXPECT_FALSE(commands.acceptLightModeList(keyboardList));
    EXPECT_FALSE(commands.acceptLightModeList(sideList));
}

struct Order {
    const char* name;
    bool sendFirst;
    bool done;
};

class LightEffectConfirmationTest : public ::testing::TestWithParam<Order>
{
};

TEST_P(LightEffectConfirmationTest, OneOutcomeInEitherOrder)
{
    const Order& o = GetParam();
    LightEffectConfirmation confirmation;
    // Twice in a row: nothing of the first OK is left for the second.
    for (int round = 0; round < 2; ++round) {
        const bool done = round == 0 ? o.done : !o.done;
        const std::optional<bool> first = o.sendFirst ? confirmation.sent(done) : confirmation.asked();
        EXPECT_FALSE(first.has_value());
        const std::optional<bool> second = o.sendFirst ? confirmation.asked() : confirmation.sent(done);
        ASSERT_TRUE(second.has_value());
        EXPECT_EQ(*second, done);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, LightEffectConfirmationTest,
                         ::testing::Values(Order{"SendThenAskDone", true, true}, Order{"SendThenAskFailed", true, false},
                                           Order{"AskThenSendDone", false, true},
                                           Order{"AskThenSendFailed", false, false}),
                         [](const ::testing::TestParamInfo<Order>& info) { return std::string(info.param.name); });

} // namespace
