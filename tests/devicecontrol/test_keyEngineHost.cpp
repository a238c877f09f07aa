// The key-function engine's host is a plain object: what the engine tells it
// (a key report to capture from, a key press to light, a profile to switch
// to) reaches whoever subscribed, and what it asks (profile, light state,
// where a key sits) comes from the session and from what was set.

#include "keyEngineHost.h"
#include "MainHidInterFace.h"
#include "keyEngineTestSupport.h"
#include "lightEffects.h"
#include "macroLibraryStore.h"
#include "profileSession.h"
#include "profileStore.h"
#include "xmlFileIo.h"
#include "xmlInterface.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace keyenginetest;

namespace {


keyFunctionItem functionOf(int code, const char* operateType, const char* value)
{
    customKeyInfo info = unassignedKeyRecord(code);
    copyRecordText(info.operateType, operateType);
    copyRecordText(info.Value, value);
    return keyFunctionItem::of(info);
}

TEST(KeyEngineHost, WhatTheEngineTellsReachesTheSubscribers)
{
    ProfileSession session;
    session.setProfileXmlPath("/profiles/board.xml");
    session.setProfileIndex(3);
    keyEngineHost host(session);
    host.setKeyboardLightType(LedReactive);   // a key-press effect that lights the pressed key's cell
    host.setLightInfoLoading(true);
    host.setKeyGrid([](int code, int* row, int* column) {
        if (code != A)
            return false;
        *row = 3;
        *column = 5;
        return true;
    });
    std::vector<int> offered;
    std::vector<std::pair<int, int>> lit;
    std::vector<int> switched;
    QObject::connect(&host, &keyEngineHost::keyReportOffered,
                     [&](const unsigned char* report, int) { offered.push_back(report[1]); });
    QObject::connect(&host, &keyEngineHost::keyPressLit, [&](int row, int column) { lit.emplace_back(row, column); });
    QObject::connect(&host, &keyEngineHost::profileSwitchRequested, [&](int profile) { switched.push_back(profile); });

    keyFunctionEngine engine(&host);
    engine.updateKeyFunction(F2, functionOf(F2, "7", "2"));   // F2 switches to profile 2
    for (const Report& r : {keyInput(0, {A}), keyInput(0, {}), keyInput(0, {F2}), keyInput(0, {})})
        engine.onHidDataArrived(r.data(), int(r.size()));

    EXPECT_EQ((std::vector<int>(4, hidReport::CmdKeyboard)), offered);
    // Only the press of a key the view shows is lit.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 5}}), lit);
    EXPECT_EQ(std::vector<int>{2}, switched);
    EXPECT_EQ(QByteArray("/profiles/board.xml"), host.profileXmlPath());
    EXPECT_EQ(3, host.profileIndex());
}

// A library macro edited: the profile store refreshes the profile's copy
// from the library's store, in one save, and its model then holds it without
// a read; a macro no macro key plays leaves the file unread and unwritten.
// A profile file of one profile made through its store, in a folder of its own.
struct StoredProfile {
    StoredProfile()
    {
        session.setProfileXmlPath(QFile::encodeName(dir.filePath(QStringLiteral("profile.xml"))));
        store.setXml(&xml);
    }
    QTemporaryDir dir;
    ProfileSession session;
    xmlInterface xml;
    ProfileStore store{session};
};

TEST(KeyEngineHost, BoundCopiesAreRefreshedThroughTheStore)
{
    StoredProfile profile;
    QTemporaryDir& dir = profile.dir;
    xmlInterface& xml = profile.xml;
    ProfileStore& store = profile.store;
    ASSERT_TRUE(store.createProfileFile(108));
    const QByteArray path = profile.session.profileXmlPath();
    const QByteArray libraryPath = QFile::encodeName(dir.filePath(QStringLiteral("macros.xml")));
    ASSERT_TRUE(xml.CreateXmlFile(libraryPath));
    ASSERT_TRUE(xml.InsertMacroNode(libraryPath, "7", "Seven"));
    ASSERT_TRUE(xml.InsertItems(libraryPath, {macroEventInfo{}, macroEventInfo{}, macroEventInfo{}}, "7"));
    ASSERT_TRUE(xml.InsertMacroNode(libraryPath, "8", "Eight"));
    ASSERT_TRUE(xml.InsertKeyItem(path, "1", "4", "A", "1", "1", "1", "7"));
    ASSERT_TRUE(xml.InsertBindMacro(path, "1", {macroEventInfo{}}, "7", "Macro7"));
    MacroLibraryStore library(libraryPath);

    ASSERT_EQ(store.model().boundMacroEvents("1", "7").size(), 1);
    unsigned long long saves = xmlSaveCount();
    ASSERT_TRUE(store.refreshBoundCopy("1", QStringLiteral("7"), QStringLiteral("Seven"), &library));
    EXPECT_EQ(xmlSaveCount() - saves, 1u);
    const unsigned long long opens = xmlOpenCount();
    EXPECT_EQ(store.model().boundMacroEvents("1", "7").size(), 3);
    EXPECT_EQ(xmlOpenCount(), opens);

    saves = xmlSaveCount();
    ASSERT_TRUE(store.refreshBoundCopy("1", QStringLiteral("8"), QStringLiteral("Eight"), &library));
    EXPECT_EQ(xmlSaveCount(), saves);
}

// As the engine's profile source, the host names the copy of the profile
// current when a play starts, and a play reads it from the file at every
// pass: a copy refreshed meanwhile is played, another profile made current
// is not.
TEST(KeyEngineHost, ThePlayedMacroIsTheCopyOfTheProfileCurrentAtItsStart)
{
    StoredProfile profile;
    ProfileSession& session = profile.session;
    xmlInterface& xml = profile.xml;
    ASSERT_TRUE(profile.store.createProfileFile(108));
    const QByteArray path = session.profileXmlPath();
    ASSERT_TRUE(xml.InsertProFileNode(path, "2", "Profile2", "", ""));
    ASSERT_TRUE(xml.InsertBindMacro(path, "1", {keyDown(A)}, "7", "Macro7"));
    ASSERT_TRUE(xml.InsertBindMacro(path, "2", {keyDown(B), keyUp(B)}, "7", "Macro7"));

    keyEngineHost host(session);
    EXPECT_EQ(host.boundMacro(7), nullptr);   // no store yet
    host.setProfileStore(&profile.store);
    session.setProfileIndex(1);
    const std::shared_ptr<const playedMacro> played = host.boundMacro(7);
    ASSERT_NE(played, nullptr);
    session.setProfileIndex(2);
    ASSERT_EQ(played->events().size(), 1);
    EXPECT_STREQ(played->events()[0].keyCode, "4");

    ASSERT_TRUE(xml.DeleteBindMacro(path, "1", "7", ""));
    ASSERT_TRUE(xml.InsertBindMacro(path, "1", {keyDown(C), keyUp(C), keyDown(D)}, "7", "Macro7"));
    EXPECT_EQ(played->events().size(), 3);
    EXPECT_EQ(host.boundMacro(7)->events().size(), 2);   // profile 2's, for a play started now
    EXPECT_TRUE(host.boundMacro(9)->events().isEmpty());
}

} // namespace
