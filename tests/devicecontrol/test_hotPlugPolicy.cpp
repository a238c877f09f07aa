// The decision after a plug or unplug: what is closed, opened and made
// current, from the enumeration and the open keyboards alone.

#include "hotPlugPolicy.h"
#include "testSupport.h"

#include <gtest/gtest.h>

namespace {

using hotPlugPolicy::Actions;
using hotPlugPolicy::OpenKeyboard;
using hotPlugPolicy::Situation;

struct Case {
    const char* name;
    bool inserted;
    QStringList enumerated;
    QVector<OpenKeyboard> open;
    QString current;
    QStringList close;
    QStringList opened;
    QString makeCurrent;
    bool showNoKeyboard;
};

const QString A = QStringLiteral("/dev/hidraw1");
const QString B = QStringLiteral("/dev/hidraw2");
const QString C = QStringLiteral("/dev/hidraw3");

class HotPlugPolicyTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(HotPlugPolicyTest, Decides)
{
    const Case& c = GetParam();
    Situation s;
    s.inserted = c.inserted;
    s.enumerated = c.enumerated;
    s.open = c.open;
    s.currentPath = c.current;
    const Actions a = hotPlugPolicy::decide(s);
    EXPECT_EQ(a.close, c.close);
    EXPECT_EQ(a.open, c.opened);
    EXPECT_EQ(a.makeCurrent, c.makeCurrent);
    EXPECT_EQ(a.showNoKeyboard, c.showNoKeyboard);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HotPlugPolicyTest,
    ::testing::Values(
        // name, inserted, enumerated, open, current -> close, open, make current, tip
        Case{"FirstKeyboardArrives", true, {A}, {}, {}, {}, {A}, A, false},
        Case{"SecondArrivesCurrentStays", true, {A, B}, {{A, false}}, A, {}, {B}, {}, false},
        // The only keyboard that is already current is not loaded again.
        Case{"ArrivalOfTheCurrentOneAloneChangesNothing", true, {A}, {{A, false}}, A, {}, {}, {}, false},
        Case{"ArrivalWithNoCurrentTakesTheFirstListed", true, {B, A}, {{A, false}}, {}, {}, {B}, B, false},
        // Pulled out and back before the removal was handled: closed, reopened, current again.
        Case{"FailedCurrentIsReopenedAndMadeCurrent", true, {A, B}, {{A, true}, {B, false}}, A, {A}, {A}, A, false},
        Case{"FailedOtherIsReopenedCurrentStays", true, {A, B}, {{A, false}, {B, true}}, A, {B}, {B}, {}, false},
        // A failed handle no longer listed is closed by the removal, not reopened.
        Case{"FailedAndGoneIsOnlyClosed", false, {A}, {{A, false}, {B, true}}, A, {B}, {}, {}, false},
        Case{"OtherUnpluggedCurrentStays", false, {A}, {{A, false}, {B, false}}, A, {B}, {}, {}, false},
        Case{"CurrentUnpluggedFirstRemainingBecomesCurrent", false, {B, C}, {{A, false}, {B, false}, {C, false}}, A,
             {A}, {}, B, false},
        Case{"LastUnpluggedShowsTheTip", false, {}, {{A, false}}, A, {A}, {}, {}, true},
        Case{"RemovalWithNothingOpenShowsTheTip", false, {}, {}, {}, {}, {}, {}, true},
        // A removal notice still opens what the enumeration lists and is not open.
        Case{"RemovalOpensAKeyboardThatCameMeanwhile", false, {A, C}, {{A, false}, {B, false}}, A, {B}, {C}, {}, false},
        Case{"RemovalWithNoCurrentMakesTheFirstCurrent", false, {A}, {{A, false}}, {}, {}, {}, A, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
