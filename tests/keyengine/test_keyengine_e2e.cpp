// The real path of a key answer: the simulated keyboard reports, the transport
// thread reads and hands the report over, the engine answers into the
// transport's command queue and the transport writes it to the keyboard. The
// engine's behaviour itself is tested against a recording sink; these cases
// only make sure the pieces still meet.

#include "keyEngineTestSupport.h"

#include "MainHidInterFace.h"
#include "hidsim.h"
#include "transportTestSupport.h"

using namespace keyenginetest;
using transporttest::waitUntil;

namespace {

constexpr uint64_t kMs = 1000000;   // time stamps are in ns

TEST_F(TransportEngineTest, KeyPressIsAnsweredOnTheKeyboard)
{
    assign(A, "0", "5");   // A types B
    std::vector<Sent> answer = keys(0, {A, C});
    ASSERT_EQ(1u, answer.size());
    EXPECT_EQ(hidReport::keyboardReport(keyReport(0, {B, C}).data()), answer[0].data);
    answer = keys(0, {});
    ASSERT_EQ(1u, answer.size());
    EXPECT_EQ(kEmpty, keyBytes(answer[0]));
}

TEST_F(TransportEngineTest, ConsumerKeyPassesOnAndAnAssignedOneIsWithheld)
{
    assign(129, "0", "4");   // Volume- (Media bit 1) types A
    std::vector<Sent> answer = consumer(0x04, 0x10, 0x80);
    ASSERT_EQ(1u, answer.size());
    EXPECT_EQ(report(hidReport::CmdConsumer, {3, 0x04, 0x10, 0x80}), answer[0].data);

    answer = consumer(0x06);
    ASSERT_EQ(2u, answer.size());
    EXPECT_EQ(keyReport(0, {A}), keyBytes(answer[0]));
    EXPECT_EQ(report(hidReport::CmdConsumer, {3, 0x04}), answer[1].data);
}

TEST_F(TransportEngineTest, MacroIsPlayedOntoTheKeyboard)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 30), keyDown(Two, 0), keyUp(Two, 0)});
    bindKey(F2, 7, 1);
    const uint64_t start = hidsim::nowNs();
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitUntil([this] { return edges(Two).size() == 2; }));
    const auto one = edges(One);
    ASSERT_EQ(2u, one.size());
    // Written no sooner than the sleeps before it: 10, 30.
    EXPECT_GE(one[1].second, start + 40 * kMs);
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

TEST_F(TransportEngineTest, KeyboardLightModeReplyAsksForTheSideList)
{
    hidsim::KeyboardConfig config;
    std::vector<QList<int>> keyboardModes;
    std::vector<QList<int>> sideModes;
    // The device controller answers the keyboard's list with the side inquiry.
    QObject::connect(engine.get(), &keyFunctionEngine::sigKeyboardLightModeReply,
                     [&](QList<int> m, int, int, bool answer) {
                         keyboardModes.push_back(m);
                         if (answer) {
                             const hidReport::Frame side = hidReport::sideLightModeInquiry();
                             hid->queueReport(side.data(), int(side.size()));
                         }
                     });
    QObject::connect(engine.get(), &keyFunctionEngine::sigSideLightModeReply,
                     [&](QList<int> m, int, int) { sideModes.push_back(m); });

    const hidReport::Frame inquiry = hidReport::lightModeInquiry();
    ASSERT_EQ(0, hid->queueReport(inquiry.data(), 64));
    ASSERT_TRUE(waitUntil([&] { return !sideModes.empty(); }));

    ASSERT_EQ(1u, keyboardModes.size());
    QList<int> expectedModes;
    for (uint8_t m : config.keyboardModes)
        expectedModes << m;
    EXPECT_EQ(expectedModes, keyboardModes[0]);
    EXPECT_EQ((QList<int>{0, 1, 2, 3, 4}), sideModes[0]);

    // The side inquiry went out after the keyboard list came back.
    const std::vector<Sent> side = writtenWith(hidReport::CmdSideLightModeList);
    const std::vector<Sent> keyboardInquiry = writtenWith(hidReport::CmdLightModeList);
    ASSERT_EQ(1u, side.size());
    ASSERT_EQ(1u, keyboardInquiry.size());
    EXPECT_GT(side[0].timeNs, keyboardInquiry[0].timeNs);
}

} // namespace
