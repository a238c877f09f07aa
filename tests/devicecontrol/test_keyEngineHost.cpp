// The key-function engine's host is a plain object: what the engine tells it
// (a key report to capture from, a key press to light, a profile to switch
// to) reaches whoever subscribed, and what it asks (profile, light state,
// where a key sits) comes from the session and from what was set.

#include "keyEngineHost.h"
#include "MainHidInterFace.h"
#include "keyEngineTestSupport.h"
#include "lightEffects.h"
#include "profileSession.h"
#include "profileStore.h"
#include "xmlFileIo.h"
#include "xmlInterface.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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

// A library macro edited: the engine's refresh of the profile's copy goes
// through the store of the session's file, whose model then holds it; a
// profile file that is not the session's is left to the engine.
TEST(KeyEngineHost, BoundCopiesAreRefreshedThroughTheStore)
{
    QTemporaryDir dir;
    ProfileSession session;
    session.setProfileXmlPath(QFile::encodeName(dir.filePath(QStringLiteral("profile.xml"))));
    xmlInterface xml;
    ProfileStore store(session);
    store.setXml(&xml);
    ASSERT_TRUE(store.createProfileFile(108));
    const QByteArray path = session.profileXmlPath();
    const QByteArray library = QFile::encodeName(dir.filePath(QStringLiteral("macros.xml")));
    ASSERT_TRUE(xml.CreateXmlFile(library));
    ASSERT_TRUE(xml.InsertMacroNode(library, "7", "Seven"));
    ASSERT_TRUE(xml.InsertItems(library, {macroEventInfo{}, macroEventInfo{}, macroEventInfo{}}, "7"));
    ASSERT_TRUE(xml.InsertKeyItem(path, "1", "4", "A", "1", "1", "1", "7"));
    ASSERT_TRUE(xml.InsertBindMacro(path, "1", {macroEventInfo{}}, "7", "Macro7"));

    keyEngineHost host(session);
    host.setProfileStore(&store);
    keyFunctionEngine engine(&host);
    engine.setXmlInterface(&xml);
    ASSERT_EQ(store.model().boundMacroEvents("1", "7").size(), 1);
    const unsigned long long saves = xmlSaveCount();
    ASSERT_TRUE(engine.onMacroListHaveChangedSendToDevice(path, "1", library, QStringLiteral("7"), QStringLiteral("Seven")));
    EXPECT_EQ(xmlSaveCount() - saves, 1u);
    const unsigned long long opens = xmlOpenCount();
    EXPECT_EQ(store.model().boundMacroEvents("1", "7").size(), 3);
    EXPECT_EQ(xmlOpenCount(), opens);

    EXPECT_FALSE(host.refreshBoundMacro(path + ".other", "1", "7", "Seven", {}).has_value());
}

} // namespace
