#include "keyLayoutFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

#include <cjson/cJSON.h>

#include <memory>

static void initKeyLayoutResources()
{
    // Declared outside any namespace, as the resource's init function is.
    Q_INIT_RESOURCE(keyboardLayouts);
}

namespace KeyLayout {

const char* const notOpenedMessage =
    "------------------------ loadKeyboardInfo => fp == NULL -------------------------";

namespace {

struct JsonDeleter {
    void operator()(cJSON* j) const { cJSON_Delete(j); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDeleter>;

bool intField(const cJSON* entry, const char* name, int* out)
{
    const cJSON* item = cJSON_GetObjectItem(entry, name);
    if (!cJSON_IsNumber(item))
        return false;
    *out = item->valueint;
    return true;
}

// "Character" as cJSON prints it: a string keeps its quotes and escapes.
bool printedField(const cJSON* entry, const char* name, QString* out)
{
    const cJSON* item = cJSON_GetObjectItem(entry, name);
    if (!item)
        return false;
    char* printed = cJSON_Print(item);
    if (!printed)
        return false;
    // Our layout files are UTF-8 (ASCII in practice); cJSON prints other bytes unchanged.
    *out = QString::fromUtf8(printed);
    cJSON_free(printed);
    return true;
}

bool readKeyEntry(const cJSON* entry, int column, KeyEntry* key)
{
    key->column = column;
    if (!intField(entry, "PosX", &key->posX) || !intField(entry, "PosY", &key->posY)
        || !intField(entry, "Width", &key->width) || !intField(entry, "Height", &key->height)
        || !intField(entry, "Dec", &key->dec) || !printedField(entry, "Character", &key->printed))
        return false;
    if (!intField(entry, "qtDec", &key->qtDec))
        key->qtDec = -1;
    return true;
}

bool readSideLedEntry(const cJSON* entry, SideLedEntry* led)
{
    return intField(entry, "PosX", &led->posX) && intField(entry, "PosY", &led->posY)
        && intField(entry, "Width", &led->width) && intField(entry, "Height", &led->height)
        && intField(entry, "Index", &led->index) && intField(entry, "validStatus", &led->validStatus);
}

// How the files write a position without an LED.
SideLedEntry absentSideLed(int position)
{
    SideLedEntry led;
    led.posX = -1;
    led.posY = 60;
    led.width = 10;
    led.height = 10;
    led.index = position + 1;
    led.validStatus = 0;
    return led;
}

}  // namespace

void ensureResources()
{
    static const bool registered = (initKeyLayoutResources(), true);
    Q_UNUSED(registered);
}

bool readResourceText(const QString& resourcePath, QByteArray* text)
{
    ensureResources();
    // Read in place: a copy in the temporary folder would outlive a kill.
    QFile f(resourcePath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    *text = f.readAll();
    return true;
}

bool parseLayout(const QByteArray& text, Layout* layout)
{
    *layout = Layout();
    JsonPtr root(cJSON_Parse(text.constData()));
    if (!root)
        return false;

    const cJSON* keyboard = cJSON_GetObjectItem(root.get(), "Keyboard");
    int sideLightHave = 0;
    layout->hasSideLight = keyboard && intField(keyboard, "sideLightHave", &sideLightHave) && sideLightHave == 1;

    for (int row = layout->hasSideLight ? 0 : 1; row <= 7; ++row) {
        const QByteArray name = "EveryKeyInfo_Row0" + QByteArray::number(row);
        const cJSON* array = cJSON_GetObjectItem(root.get(), name.constData());
        if (!cJSON_IsArray(array))
            continue;
        const int count = cJSON_GetArraySize(array);
        if (row == 0) {
            for (int i = 0; i < count; ++i) {
                SideLedEntry led;
                // An incomplete entry still holds its place, as a position
                // without an LED: entry n must stay side cell n.
                if (!readSideLedEntry(cJSON_GetArrayItem(array, i), &led))
                    led = absentSideLed(i);
                layout->sideLeds.append(led);
            }
            continue;
        }
        const int limit = row <= gridRows ? qMin(count, gridColumns) : count;
        for (int c = 0; c < limit; ++c) {
            KeyEntry key;
            if (readKeyEntry(cJSON_GetArrayItem(array, c), c, &key))
                layout->rows[row - 1].append(key);
        }
    }
    return true;
}

ReadResult readLayout(const QString& fileName, Layout* layout)
{
    QByteArray text;
    if (!readResourceText(QStringLiteral(":/images/configDir/") + fileName, &text))
        return ReadResult::NotOpened;
    return parseLayout(text, layout) ? ReadResult::Ok : ReadResult::NotParsed;
}

QString modelLayoutFile(const QString& model)
{
    return QStringLiteral("KeyInfo_") + model + QStringLiteral(".config");
}

QString caption(int dec, const QString& printed)
{
    switch (dec) {
    case 52:
    case 504:
        return QStringLiteral("' \"");
    case 145:
        return QCoreApplication::translate("keyboardPage", "한자");
    case 144:
        return QCoreApplication::translate("keyboardPage", "한영");
    default:
        break;
    }
    QString text = printed;
    return text.remove(QLatin1Char('"'));
}

}  // namespace KeyLayout
