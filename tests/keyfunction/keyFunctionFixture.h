#pragma once
// What the key-function page tests share: a temporary profile file with two
// profiles, a macro library, the real store with the profile store over it,
// the device side's key writes over that, and readers of what the file holds
// for a key.

#include "profileSession.h"
#include "keyTableEdits.h"
#include "profileStore.h"
#include "storeRecords.h"
#include "testSupport.h"
#include "xmlInterface.h"
#include "macroLibraryStore.h"

#include <memory>

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace keyfunctiontest {

constexpr int kKey = 4;   // the A key is the key being edited
inline const QMap<int, QString> kKeyNames = {{4, QStringLiteral("A")},     {5, QStringLiteral("B")},
                                             {41, QStringLiteral("Esc")},  {52, QStringLiteral("' \"")},
                                             {224, QStringLiteral("Ctrl")}, {225, QStringLiteral("Shift")},
                                             {226, QStringLiteral("Alt")},  {228, QStringLiteral("Ctrl")}};

struct StoredItem {
    bool present = false;
    QByteArray keyChar, operateType, repeatNum, mode, value;
};

class KeyFunctionFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        profilePath = QFile::encodeName(dir.filePath(QStringLiteral("quorixProFile.xml")));
        macroPath = QFile::encodeName(dir.filePath(QStringLiteral("quorixMacro.xml")));
        ASSERT_TRUE(xml.CreateXmlFile(profilePath));
        ASSERT_TRUE(xml.InsertProFileNode(profilePath, "1", "Profile 1", "", ""));
        ASSERT_TRUE(xml.InsertProFileNode(profilePath, "2", "Profile 2", "", ""));
        ASSERT_TRUE(xml.CreateXmlFile(macroPath));
        session.setProfileXmlPath(profilePath);
        profiles.setXml(&xml);
        macros = std::make_unique<MacroLibraryStore>(macroPath);
    }

    // A page as the device page opens it for the key.
    template <class Page>
    void handOver(Page& page, int key = kKey, const QString& caption = QStringLiteral("A"), int profile = 1)
    {
        page.setProfileIndex(profile);
        page.setProfileStore(&profiles);
        page.setKeyEdits(&keys);
        page.setMacroLibrary(macros.get());
        page.setCurrentKey(key, caption);
    }

    StoredItem item(int key = kKey, int profile = 1)
    {
        customKeyInfo info;
        copyRecordText(info.keyCode, "-1");
        xml.SelectKeyItem(profilePath, QByteArray::number(profile), QByteArray::number(key), &info);
        StoredItem stored;
        stored.present = xmlReadNumber(info.keyCode) != -1;
        stored.keyChar = recordText(info.keyChar);
        stored.operateType = recordText(info.operateType);
        stored.repeatNum = recordText(info.repeatNum);
        stored.mode = recordText(info.mode);
        stored.value = recordText(info.Value);
        return stored;
    }

    int itemCount(int key = kKey, int profile = 1)
    {
        QList<QByteArray> codes;
        xml.SelectAllKeyCodes(profilePath, QByteArray::number(profile), codes);
        return int(codes.count(QByteArray::number(key)));
    }

    void store(int key, const char* operateType, const QByteArray& value, const char* repeat = "1",
               const char* mode = "1", int profile = 1)
    {
        const QByteArray p = QByteArray::number(profile);
        ASSERT_TRUE(xml.DeleteKeyItem(profilePath, p, QByteArray::number(key)));
        ASSERT_TRUE(xml.InsertKeyItem(profilePath, p, QByteArray::number(key), "K", operateType, repeat, mode, value));
    }

    void addMacro(int index, const QByteArray& name, int events)
    {
        ASSERT_TRUE(xml.InsertMacroNode(macroPath, QByteArray::number(index), name));
        QList<macroEventInfo> list;
        for (int i = 0; i < events; ++i) {
            macroEventInfo e;
            copyRecordText(e.mark, QByteArray::number(index * 100 + i));
            copyRecordText(e.keyCode, QByteArray::number(4 + i));
            list.append(e);
        }
        ASSERT_TRUE(xml.InsertItems(macroPath, list, QByteArray::number(index)));
    }

    // The bound copies of the profile: index to number of events.
    QMap<int, int> boundMacros(int profile = 1)
    {
        QMap<int, int> copies;
        std::unique_ptr<TiXmlElement> config = xml.SelectNode(profilePath, QByteArray::number(profile));
        if (!config)
            return copies;
        TiXmlElement* bind = config->FirstChildElement("bindMacro");
        for (TiXmlElement* m = bind ? bind->FirstChildElement("macro") : nullptr; m; m = m->NextSiblingElement()) {
            int events = 0;
            for (TiXmlElement* e = m->FirstChildElement("item"); e; e = e->NextSiblingElement())
                ++events;
            copies[xmlReadNumber(m->Attribute("index"))] = events;
            EXPECT_EQ(QStringLiteral("Macro%1").arg(m->Attribute("index")), QString::fromUtf8(m->Attribute("name")));
        }
        return copies;
    }

    // Takes one element (`macro`, `function`, `bindMacro`) out of a profile,
    // as a hand-edited or older file may lack it.
    void removeFromProfile(const char* element, int profile = 1)
    {
        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile(profilePath.constData()));
        const QByteArray index = QByteArray::number(profile);
        for (TiXmlElement* c = doc.RootElement()->FirstChildElement(); c; c = c->NextSiblingElement()) {
            if (index == c->Attribute("index")) {
                TiXmlElement* e = c->FirstChildElement(element);
                ASSERT_NE(nullptr, e) << element;
                c->RemoveChild(e);
            }
        }
        ASSERT_TRUE(doc.SaveFile(profilePath.constData()));
    }

    // The bound copies of the profile as stored: index, name and number of
    // events, in file order.
    QStringList boundCopies(int profile = 1)
    {
        QStringList copies;
        std::unique_ptr<TiXmlElement> config = xml.SelectNode(profilePath, QByteArray::number(profile));
        TiXmlElement* bind = config ? config->FirstChildElement("bindMacro") : nullptr;
        for (TiXmlElement* m = bind ? bind->FirstChildElement("macro") : nullptr; m; m = m->NextSiblingElement()) {
            int events = 0;
            for (TiXmlElement* e = m->FirstChildElement("item"); e; e = e->NextSiblingElement())
                ++events;
            copies << QStringLiteral("%1 %2 %3").arg(m->Attribute("index"), QString::fromUtf8(m->Attribute("name")))
                          .arg(events);
        }
        return copies;
    }

    QByteArray fileBytes()
    {
        QFile f(QFile::decodeName(profilePath));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    xmlInterface xml;
    QByteArray profilePath;
    QByteArray macroPath;
    ProfileSession session;
    ProfileStore profiles{session};
    // The device side's key table is not here: the pages' saves are read
    // from the file.
    KeyTableEdits keys{profiles, [](int) {}};
    std::unique_ptr<MacroLibraryStore> macros;
};

} // namespace keyfunctiontest
