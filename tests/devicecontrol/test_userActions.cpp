// What the user does outside lighting, each one call to the device
// controller: a profile chosen in the list, deleted or reset, and a key saved
// or reset by its page. The controller decides what follows and in which
// order; these tests read it from the keyboard, the files and the key table.

#include "deviceControllerTest.h"

#include "keyFunctionEngine.h"

#include <QSignalSpy>

#include <algorithm>
#include <initializer_list>

namespace devicecontroltest {
namespace {

int reportsWith(const std::vector<hidsim::Written>& writes, std::initializer_list<uint8_t> commands)
{
    return int(std::count_if(writes.begin(), writes.end(), [&](const hidsim::Written& w) {
        return w.data[0] == 0x01 && std::find(commands.begin(), commands.end(), w.data[1]) != commands.end();
    }));
}

int effectReports(int id)
{
    return reportsWith(hidsim::written(id), {0x07, 0x08});
}

class UserActionTest : public DeviceControllerTest
{
protected:
    // The keyboard's first profile and a second one whose A is disabled.
    int startWithTwoProfiles()
    {
        const int id = addKeyboard(kSerialA);
        start({id});
        const QByteArray file = controller->profileXmlPath();
        EXPECT_TRUE(xml.InsertProFileNode(file, "2", "Second", "", ""));
        EXPECT_TRUE(xml.InsertKeyItem(file, "2", "4", "A", "5", "1", "1", "-1"));
        EXPECT_TRUE(controller->profileStore().addDefaultLightRecords(2));
        EXPECT_TRUE(waitUntil([&] { return effectReports(id) >= 2; }));
        forgetWritesSoFar(id);
        return id;
    }
    int operateTypeOf(int key) const { return controller->keyFunctions()->keyTable().key(key)->operateType; }
};

// A click on another profile switches to it and sends its lights once more;
// a click on the one chosen already only sends them again.
TEST_F(UserActionTest, AProfileChosenInTheListIsSwitchedToOnceAndItsLightsSentAgain)
{
    const int id = startWithTwoProfiles();
    QSignalSpy switched(controller.get(), &deviceController::profileSwitched);

    controller->chooseProfile(2, false);
    EXPECT_EQ(controller->profileIndex(), 2);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(operateTypeOf(4), OperateDisable);
    EXPECT_TRUE(waitUntil([&] { return effectReports(id) == 4; }));

    forgetWritesSoFar(id);
    controller->chooseProfile(2, true);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_TRUE(waitUntil([&] { return effectReports(id) == 2; }));
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 2);
}

TEST_F(UserActionTest, DeletingAProfileChoosesTheNextOnlyWhenItWasCurrent)
{
    startWithTwoProfiles();
    ASSERT_TRUE(xml.InsertProFileNode(controller->profileXmlPath(), "3", "Third", "", ""));

    const deviceView::profileDeletion other = controller->deleteProfile("3");
    EXPECT_EQ(other.outcome, profileEdits::Outcome::Done);
    EXPECT_EQ(other.nowCurrent, -1);
    EXPECT_EQ(controller->profileIndex(), 1);

    // The current one goes: the smallest remaining number is applied whole.
    const deviceView::profileDeletion current = controller->deleteProfile("1");
    EXPECT_EQ(current.outcome, profileEdits::Outcome::Done);
    EXPECT_EQ(current.nowCurrent, 2);
    EXPECT_EQ(controller->profileIndex(), 2);
    EXPECT_EQ(operateTypeOf(4), OperateDisable);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 2);

    // The last one stays.
    const deviceView::profileDeletion last = controller->deleteProfile("2");
    EXPECT_EQ(last.outcome, profileEdits::Outcome::Refused);
    EXPECT_EQ(last.nowCurrent, -1);
}

// The reset is stored and switched to before the window hears of it, and the
// keyboard is told last.
TEST_F(UserActionTest, AResetIsStoredSwitchedToSaidThenSentToTheKeyboard)
{
    const int id = startWithTwoProfiles();
    controller->switchProfile(2);
    ASSERT_EQ(operateTypeOf(4), OperateDisable);
    forgetWritesSoFar(id);

    bool storedWhenSaid = false;
    bool keyboardToldWhenSaid = true;
    QObject::connect(controller.get(), &deviceController::profileReset, controller.get(), [&] {
        storedWhenSaid = operateTypeOf(4) == OperateNone;
        keyboardToldWhenSaid = reportsWith(hidsim::written(id), {0x14}) > 0;
    });
    EXPECT_TRUE(controller->resetProfile());
    EXPECT_TRUE(storedWhenSaid);
    EXPECT_FALSE(keyboardToldWhenSaid);
    EXPECT_TRUE(hidsim::waitWritten(
        id, [](const std::vector<hidsim::Written>& w) { return reportsWith(w, {0x14}) == 1; }, 5000));
}

TEST_F(UserActionTest, AResetTheStoreRefusesChangesNothingAndSaysNothing)
{
    create();   // no keyboard, so no profile file
    QSignalSpy said(controller.get(), &deviceController::profileReset);
    EXPECT_FALSE(controller->resetProfile());
    EXPECT_EQ(said.count(), 0);
}

// Every key the keyboard reports follows what its page saved, whatever the
// window draws: 104 has no button on a 108-key layout.
TEST_F(UserActionTest, ASavedKeyIsFollowedInTheKeyTable)
{
    startWithTwoProfiles();
    for (const int key : {4, 104}) {
        SCOPED_TRACE(key);
        const QByteArray code = QByteArray::number(key);
        ASSERT_TRUE(controller->keys().saveKey("1", {code, "K", "5", "1", "1", "-1"}));
        EXPECT_EQ(operateTypeOf(key), OperateDisable);
        EXPECT_TRUE(controller->assignedKeys().contains(key));

        ASSERT_TRUE(controller->keys().resetKey("1", key));
        EXPECT_EQ(operateTypeOf(key), OperateNone);
        EXPECT_FALSE(controller->assignedKeys().contains(key));
    }
}

// A save the file did not take leaves the key as the file holds it.
TEST_F(UserActionTest, AKeySaveTheFileRefusesLeavesTheKeyAsTheFileHoldsIt)
{
    startWithTwoProfiles();
    ASSERT_TRUE(controller->keys().saveKey("1", {"4", "K", "5", "1", "1", "-1"}));
    EXPECT_FALSE(controller->keys().saveKey("99", {"4", "K", "0", "1", "1", "5"}));
    EXPECT_EQ(operateTypeOf(4), OperateDisable);
    EXPECT_FALSE(controller->keys().resetKey("99", 4));
    EXPECT_EQ(operateTypeOf(4), OperateDisable);
}

} // namespace
} // namespace devicecontroltest
