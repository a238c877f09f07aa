// The key-name tables of the macro page. See macroLibraryRules.h.

#include "macroLibraryRules.h"

#include "keyLayoutFile.h"
#include "inputHookTypes.h"

#include <QFile>

namespace macroLibrary {

namespace {

constexpr int keypadEnterUsage = 88;

} // namespace

bool parseKeyTables(const QByteArray& layoutText, KeyTables* tables)
{
    KeyLayout::Layout layout;
    if (!KeyLayout::parseLayout(layoutText, &layout))
        return false;
    for (int row = 0; row < KeyLayout::gridRows; ++row) {
        for (const KeyLayout::KeyEntry& key : layout.rows[row]) {
            if (key.dec == KeyLayout::fnUsage)
                continue;
            QString caption = key.printed;
            caption.remove(QLatin1Char('"'));
            if (key.dec == 52)
                caption = QStringLiteral("' \"");
            // The layout gives both Enter keys the code 13; the hooks tell the
            // keypad's apart.
            const int code = key.dec == keypadEnterUsage ? VkKeypadEnter : key.qtDec;
            tables->captions.insert(code, caption);
            tables->usages.insert(code, key.dec);
        }
    }
    return true;
}

LoadResult loadKeyTables(KeyTables* tables)
{
    KeyLayout::ensureResources();
    // The resource is read in place: no copy in a shared temporary folder.
    QFile file(QStringLiteral(":/images/configDir/KeyInfo_Board22.config"));
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::NotOpened;
    return parseKeyTables(file.readAll(), tables) ? LoadResult::Ok : LoadResult::NotParsed;
}

} // namespace macroLibrary
