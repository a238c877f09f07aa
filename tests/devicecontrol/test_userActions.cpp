// What the user does outside lighting, each one call to the device
// controller: a profile chosen in the list, added, renamed, deleted or reset,
// a key saved or reset by its page, the game-mode switches, a custom light
// renamed. The controller decides what follows and in which
// order; these tests read it from the keyboard, the files and the key table.

#include "deviceControllerTest.h"

#include "keyFunctionEngine.h"
#include "lightEffects.h"

#include <QList>
#include <QScopeGuard>
#include <QSignalSpy>

#include <algorithm>
#include <ostream>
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

    // A third profile whose music rhythm holds its switch's light step until
    // the keyboard, which does not answer, was asked for its light modes; the
    // switch to it is under way on return.
    void holdASwitchToAThirdProfile(int id)
    {
        int added = 0;
        ASSERT_EQ(controller->profileStore().addProfile(108, &added), ProfileStore::Outcome::Done);
        ASSERT_EQ(added, 3);
        hidsim::setReplyBehaviour(id, 0x0A, hidsim::ReplyBehaviour{0, true, -1, {}});
        ASSERT_TRUE(controller->profileStore().storeLightItem("3", 0, LedMusicalRhythm,
                                                              defaultLightRecord(0, LedMusicalRhythm)));
        controller->lighting().keepKeyboardLightType(LedMusicalRhythm);
        controller->switchProfile(3);
        ASSERT_TRUE(controller->keyboardLoader().isInquiring());
    }
    // Every wait for the light modes runs out, until no switch is left.
    void runOutTheSwitches()
    {
        for (int i = 0; i < 4 * KeyboardLoader::lightInquiryAttempts && controller->keyboardLoader().isSwitching(); ++i)
            clock->advanceBy(KeyboardLoader::lightInquiryWaitMs);
        ASSERT_FALSE(controller->keyboardLoader().isSwitching());
    }
    static QList<int> profilesOf(const QSignalSpy& switched)
    {
        QList<int> run;
        for (const QList<QVariant>& signal : switched)
            run << signal.at(0).toInt();
        return run;
    }
    void expectEndsOn(int profile)
    {
        EXPECT_EQ(controller->profileIndex(), profile);
        EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), profile);
        EXPECT_EQ(operateTypeOf(4), profile == 2 ? OperateDisable : OperateNone);
    }
};

// A click on a profile not in force switches to it and sends its lights once
// more; a click on the one in force only sends them again.
TEST_F(UserActionTest, AProfileChosenInTheListIsSwitchedToOnceAndItsLightsSentAgain)
{
    const int id = startWithTwoProfiles();
    QSignalSpy switched(controller.get(), &deviceController::profileSwitched);

    controller->chooseProfile(2);
    EXPECT_EQ(controller->profileIndex(), 2);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(operateTypeOf(4), OperateDisable);
    EXPECT_TRUE(waitUntil([&] { return effectReports(id) == 4; }));

    forgetWritesSoFar(id);
    controller->chooseProfile(2);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_TRUE(waitUntil([&] { return effectReports(id) == 2; }));
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 2);

    // A profile key switched away: the next click on 2 switches back.
    controller->switchProfile(1);
    ASSERT_EQ(switched.count(), 2);
    controller->chooseProfile(2);
    EXPECT_EQ(switched.count(), 3);
    EXPECT_EQ(controller->profileIndex(), 2);
    EXPECT_EQ(operateTypeOf(4), OperateDisable);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 2);
}

// While a switch waits for the keyboard's light modes, what a click does is
// decided from the profile the session will be on once the switches asked
// for have run: a profile key's switch still waiting counts, and the profile
// clicked last is the one the keyboard ends on.
struct QueuedClickCase {
    const char* name;
    // Run while the switch to profile 3 waits: 'k' followed by a digit is a
    // profile key to that profile, 'c' a click on its entry.
    const char* steps;
    int endsOn;
    // The switches run, the held one to 3 included.
    QList<int> switched;
};

void PrintTo(const QueuedClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueuedClickTest : public UserActionTest, public ::testing::WithParamInterface<QueuedClickCase>
{
};

TEST_P(QueuedClickTest, TheClickIsDecidedFromWhatTheQueuedSwitchesLeave)
{
    const QueuedClickCase& c = GetParam();
    const int id = startWithTwoProfiles();
    QSignalSpy switched(controller.get(), &deviceController::profileSwitched);
    holdASwitchToAThirdProfile(id);

    for (const char* step = c.steps; step[0] && step[1]; step += 2) {
        const int profile = step[1] - '0';
        if (step[0] == 'k')
            controller->switchProfile(profile);
        else
            controller->chooseProfile(profile);
    }
    runOutTheSwitches();
    EXPECT_EQ(profilesOf(switched), c.switched);
    expectEndsOn(c.endsOn);
}

INSTANTIATE_TEST_SUITE_P(
    WhileASwitchWaits, QueuedClickTest,
    ::testing::Values(
        // The profile of the switch under way: its lights only.
        QueuedClickCase{"TheProfileBeingSwitchedTo", "c3", 3, {3}},
        QueuedClickCase{"AnotherProfile", "c2", 2, {3, 2}},
        QueuedClickCase{"TheProfileAClickQueued", "c2c2", 2, {3, 2}},
        QueuedClickCase{"TheProfileAKeyQueued", "k1c1", 1, {3, 1}},
        // The key's switch would leave 3: the click on 3 keeps the session there.
        QueuedClickCase{"TheProfileBeingSwitchedToAfterAKey", "k1c3", 3, {3, 3}},
        QueuedClickCase{"TheProfileClickedBeforeAKey", "c2k1c2", 2, {3, 2}}),
    [](const ::testing::TestParamInfo<QueuedClickCase>& info) { return std::string(info.param.name); });

// A profile key's switch waits for the one to profile 3: deleting the
// profile it goes to chooses the smallest remaining one, never a profile no
// longer in the file; deleting profile 3, which is being left, changes nothing.
struct DeleteWhileWaitingCase {
    const char* name;
    const char* deleted;
    int nowCurrent;
    QList<int> switched;
};

void PrintTo(const DeleteWhileWaitingCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeleteWhileASwitchWaitsTest : public UserActionTest, public ::testing::WithParamInterface<DeleteWhileWaitingCase>
{
};

TEST_P(DeleteWhileASwitchWaitsTest, TheProfileInForceIsTheOneTheWaitingSwitchGoesTo)
{
    const DeleteWhileWaitingCase& c = GetParam();
    const int id = startWithTwoProfiles();
    QSignalSpy switched(controller.get(), &deviceController::profileSwitched);
    holdASwitchToAThirdProfile(id);
    controller->switchProfile(2);

    const deviceView::profileDeletion deletion = controller->deleteProfile(c.deleted);
    EXPECT_EQ(deletion.outcome, profileView::Outcome::Done);
    EXPECT_EQ(deletion.nowCurrent, c.nowCurrent);
    runOutTheSwitches();
    EXPECT_EQ(profilesOf(switched), c.switched);
    expectEndsOn(c.switched.last());
}

INSTANTIATE_TEST_SUITE_P(
    Deleted, DeleteWhileASwitchWaitsTest,
    ::testing::Values(DeleteWhileWaitingCase{"TheProfileTheWaitingSwitchGoesTo", "2", 1, {3, 1}},
                      DeleteWhileWaitingCase{"TheProfileBeingLeft", "3", -1, {3, 2}}),
    [](const ::testing::TestParamInfo<DeleteWhileWaitingCase>& info) { return std::string(info.param.name); });

TEST_F(UserActionTest, DeletingAProfileChoosesTheNextOnlyWhenItWasCurrent)
{
    startWithTwoProfiles();
    ASSERT_TRUE(xml.InsertProFileNode(controller->profileXmlPath(), "3", "Third", "", ""));

    const deviceView::profileDeletion other = controller->deleteProfile("3");
    EXPECT_EQ(other.outcome, profileView::Outcome::Done);
    EXPECT_EQ(other.nowCurrent, -1);
    EXPECT_EQ(controller->profileIndex(), 1);

    // The current one goes: the smallest remaining number is applied whole.
    const deviceView::profileDeletion current = controller->deleteProfile("1");
    EXPECT_EQ(current.outcome, profileView::Outcome::Done);
    EXPECT_EQ(current.nowCurrent, 2);
    EXPECT_EQ(controller->profileIndex(), 2);
    EXPECT_EQ(operateTypeOf(4), OperateDisable);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 2);

    // The last one stays.
    const deviceView::profileDeletion last = controller->deleteProfile("2");
    EXPECT_EQ(last.outcome, profileView::Outcome::Refused);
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

// What the window writes of the profile file it asks of the view, one call
// each, and reads back only through the read-only profile view.
TEST_F(UserActionTest, TheWindowsProfileWritesGoThroughTheViewAndReadBackAsRecords)
{
    startWithTwoProfiles();
    deviceView& view = *controller;
    const profileView& file = view.profileFile();

    int added = 0;
    ASSERT_EQ(view.addProfile(&added), profileView::Outcome::Done);
    EXPECT_EQ(added, 3);
    ASSERT_TRUE(view.renameProfile("3", QStringLiteral("Third"), QString()));
    QStringList names;
    for (const profileEntry& entry : file.profileEntries())
        names << QStringLiteral("%1 %2").arg(entry.number).arg(QString::fromUtf8(entry.name));
    EXPECT_EQ(names, (QStringList{"1 Profile1", "2 Second", "3 Third"}));

    ASSERT_TRUE(view.keys().saveGameModeSettings("1", {"1", "0", "0", "1"}));
    EXPECT_EQ(file.gameModeBlocks("1"), (std::array<bool, 4>{true, false, false, true}));

    const QList<profileCustomLight> lights = file.customLightEntries();
    ASSERT_FALSE(lights.isEmpty());
    const QByteArray light = recordText(lights.first().info.index);
    ASSERT_TRUE(view.renameCustomLight("1", light, "Grün"));
    EXPECT_EQ(QString::fromUtf8(recordText(file.customLightEntries().first().info.name)), QStringLiteral("Grün"));

    // The assigned keys the list shows: profile 2's disabled A.
    const std::optional<QList<profileKeyEntry>> keys = file.keyEntries("2");
    ASSERT_TRUE(keys.has_value());
    ASSERT_EQ(keys->size(), 1);
    EXPECT_EQ(keys->first().usage, 4);
    EXPECT_EQ(keys->first().item.operateType, OperateDisable);

    // Nothing was refused meanwhile; a profile the file lacks is.
    EXPECT_FALSE(view.renameProfile("99", QStringLiteral("None"), QString()));
    EXPECT_FALSE(view.keys().saveGameModeSettings("99", {"1", "1", "1", "1"}));
}

// The supported models as the built-in device list names them, which the
// window shows through the view.
TEST_F(UserActionTest, TheViewNamesTheSupportedModels)
{
    DDataManager* data = DDataManager::instance();
    const auto restore = qScopeGuard([data, was = data->likeNameMap()] { data->setLikeNameMap(was); });
    data->setLikeNameMap({{QStringLiteral("Board26"), QStringLiteral("ZQ108")}, {QStringLiteral("Board25"), QString()}});
    create();
    const deviceView& view = *controller;
    const struct {
        const char* model;
        const char* shown;
        int keys;
    } cases[] = {{"Board26", "ZQ108", 108}, {"Board25", "Board25", 0}, {"Board99", "Board99", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(view.modelDisplayName(QLatin1String(c.model)), QLatin1String(c.shown));
        EXPECT_EQ(view.modelKeyCount(QLatin1String(c.model)), c.keys);
    }
}

} // namespace
} // namespace devicecontroltest
