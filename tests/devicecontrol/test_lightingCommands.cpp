// The lighting commands without a widget: the lighting switch says whether
// the store took it and the report was queued, and takes the store back when
// the report could not be; OK's notice has one outcome whichever of its two
// signals comes first.

#include "lightingCommands.h"
#include "openKeyboardRegistry.h"
#include "profileSession.h"
#include "profileStore.h"

#include "xmlInterface.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(LightingCommands, SwitchWithoutAKeyboardTakesTheStoreBack)
{
    QTemporaryDir dir;
    ProfileSession session;
    ASSERT_TRUE(session.open(dir.path(), QStringLiteral("Board26"), QStringLiteral("SerialNumberOfKeyboardA000000001")));
    xmlInterface xml;
    ProfileStore store(session);
    store.setXml(&xml);
    store.setDefaultLight([](int zone, int ledType) {
        colorInfoData item;
        item.ledKeyboardOrSide = zone;
        item.ledType = ledType;
        return item;
    });
    ASSERT_TRUE(store.createProfileFile(108));
    OpenKeyboardRegistry keyboards;
    LightingCommands commands(keyboards, store);

    colorInfoData item = *store.lightItem("1", 0, 2);
    const LightingCommands::Result result = commands.switchLight(2, true, &item);
    EXPECT_FALSE(result.queued);
    EXPECT_FALSE(result.done());
    EXPECT_EQ(item.ledOpenOrClose, 0);
    EXPECT_EQ(store.lightItem("1", 0, 2)->ledOpenOrClose, 0);
    EXPECT_FALSE(commands.sendKeyboardEffect(item));
    EXPECT_FALSE(commands.setLightSync(true));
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
