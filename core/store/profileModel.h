#pragma once
// A profile file as the program reads it, built from one read of the file:
// its profiles with their key items, light items, custom colours, custom
// lights, game-mode switches and bound macros. Every reader of the current
// profile file (the device page, its key-function pages, the key engine's
// game-mode filter) asks this model rather than the file, so that a profile
// switch costs one read however many things it shows.
//
// Each answer is what the matching xmlInterface reader gives for the same
// file: the same element wins where the file holds several (the first of an
// index, the first item of a key code), and texts are cut where the records
// cut them. The model holds no TinyXML node; it is a plain value.

#include "colorInfoData.h"
#include "keyTable.h"
#include "profileRecords.h"
#include "storeRecords.h"
#include "xmlReadResult.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <array>
#include <optional>
#include <vector>

// Only the store builds a model from a document.
class TiXmlElement;

class ProfileModel
{
public:
    // One key of the key table as a profile sets it: the usage the listed
    // keyCode reads as, and the record it takes (the first item whose keyCode
    // is that usage in plain decimal; none when there is no such item, and
    // the key then stays without a function). In the order the file first
    // lists each usage; a usage listed again adds nothing.
    struct TableKey {
        int usage = 0;
        int record = -1; // index into keyRecords(), -1 for none
        int operateType = -1; // the record's kind of function, -1 for none
    };

    struct BoundMacro {
        QByteArray index;
        QByteArray name;
        QList<macroEventInfo> events; // as the file holds them
    };

    // The records the window reads (profileRecords.h), by their names here.
    static constexpr int kCustomLightRows = profileCustomLightRows;
    static constexpr int kCustomLightColumns = profileCustomLightColumns;
    using CustomLightCell = profileCustomLightCell;
    using CustomLightGrid = profileCustomLightGrid;
    using CustomLight = profileCustomLight;
    using Entry = profileEntry;
    // The grid of the items a light holds (or that were painted for it).
    static CustomLightGrid customLightGridOf(const QList<customLedItemInfo>& items);

    struct Profile {
        QByteArray index; // the index attribute whole; null when it is not there
        int number = 0;   // the index's numeric value, as the store reads it
        proFileInfo info;
        // Every item's keyCode text, in file order (what SelectAllKeyCodes gives).
        QList<QByteArray> keyCodes;
        // One record per distinct keyCode text, from its first item, with "-1"
        // in the text fields the item lacks (what SelectAllKeyItems gives).
        QList<customKeyInfo> keyRecords;
        // The same records read into numbers, one per record.
        QList<keyFunctionItem> keyItems;
        QHash<QByteArray, int> recordOfCode;
        // Which attributes each record's item carried: a per-key read keeps
        // the caller's fields where the item has none. Bits in the order
        // keyChar, operateType, repeatNum, mode, Value.
        QList<unsigned char> presentFields;
        std::vector<TableKey> table;
        // Light items per zone, each over a default record, with whether its
        // ledType attribute is there (an item without one is never found).
        struct Light {
            colorInfoData data;
            bool typed = false;
        };
        std::array<QList<Light>, 3> lights;
        QList<customColorInfo> customColors;
        QList<CustomLight> customLights;
        QHash<QByteArray, int> customLightOfIndex; // into customLights: the first light of each index
        bool hasFunctionSetting = false;
        std::array<QByteArray, 4> functionFeatures; // null: the attribute is not there
        QList<BoundMacro> boundMacros;
    };

    // Reads the file once. The model of a file that is missing or cannot be
    // read holds no profile, and read() says why. Without custom lights the
    // read leaves their items unbuilt (they are most of a large file): the
    // model then holds no custom light, and says so.
    enum class Parts { Whole, WithoutCustomLights };
    static ProfileModel load(const QByteArray& path, Parts parts = Parts::Whole);
    // The model of a document as it was just saved to path, whole, without
    // reading the file back.
    static ProfileModel fromDocument(const QByteArray& path, const TiXmlElement* root);
    bool hasCustomLights() const { return m_parts == Parts::Whole; }

    // The file it was read from.
    const QByteArray& path() const { return m_path; }
    const xmlReadResult& read() const { return m_read; }
    bool loaded() const { return m_read.status == xmlFileStatus::Loaded; }
    // (index, name) of every root element, the first of an index kept.
    const xmlNodeMap& nodes() const { return m_nodes; }
    // The same, in the same order, with each index's number.
    QList<Entry> entries() const;
    // The first profile whose index text is that key; null when none.
    const Profile* profile(const QByteArray& key) const;

    // The readers of xmlInterface, answered from the model.
    void keyItem(const QByteArray& profileKey, const QByteArray& keyCode, customKeyInfo* info) const;
    // The key's item read into numbers, as a page shows it: a field the item
    // lacks reads 0, as an empty text does. None when the key has no item.
    std::optional<keyFunctionItem> keyFunction(const QByteArray& profileKey, int keyCode) const;
    std::optional<colorInfoData> lightItem(const QByteArray& profileKey, int zone, int ledType) const;
    void functionSetting(const QByteArray& profileKey, functionSettingInfo* info) const;
    // Whether each game-mode switch (feature1 to feature4) blocks its keys;
    // one the profile has no value for does not.
    std::array<bool, 4> gameModeBlocks(const QByteArray& profileKey) const;
    // The keys of the profile's table that have an item, in table order.
    QList<profileKeyEntry> keyEntries(const QByteArray& profileKey) const;
    // The custom lights with their typed numbers.
    QList<CustomLight> customLightEntries(const QByteArray& profileKey) const;
    int usingCustomLight(const QByteArray& profileKey) const;
    QList<customLedInfo> customLights(const QByteArray& profileKey) const;
    // The keys of the first light whose index is lightKey; none painted
    // when the profile has no such light.
    CustomLightGrid customLightGrid(const QByteArray& profileKey, const QByteArray& lightKey) const;
    QList<customColorInfo> customColors(const QByteArray& profileKey) const;
    QList<macroEventInfo> boundMacroEvents(const QByteArray& profileKey, const QByteArray& macroKey) const;

private:
    void build(const TiXmlElement* root);

    QByteArray m_path;
    Parts m_parts = Parts::Whole;
    xmlReadResult m_read;
    xmlNodeMap m_nodes;
    std::vector<Profile> m_profiles;
};
