// The model manifest (resources/models.txt): the one list of the keyboard
// models we know, read by the layout generator and the tests, and the checks
// that the built-in device list and the generated files agree with it. The
// program reads its lighting geometry from the copy compiled in (builtIn());
// the list of supported models it takes from hidList.xml.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace modelManifest {

// The key grid the generator writes for a model.
enum class Layout { None, Full, NoMediaKeys, Tenkeyless };

struct Entry {
    QString name;
    QString type;    // "keyboard" or "mouse"
    int keys = 0;
    QString alias;   // empty for none
    bool listed = false;
    Layout layout = Layout::None;
};

// The light tables, LED count and music columns of the keyboards with one key
// count, and the custom light a new profile of them starts from.
struct Lighting {
    int keys = 0;
    int leds = 0;            // LEDs the path effects walk, at most the 132 grid cells
    int tables = 0;          // the key count whose colour tables are used
    int musicColumns = 0;    // grid columns the music bands share out, 1-22
    QString customLight;     // file name in the built-in configDir
};

// How a model's side LEDs run, which picks the side Wave's tables.
enum class SideLayout { LeftRight, Bottom };

struct SideLight {
    QString model;
    SideLayout layout = SideLayout::LeftRight;
};

struct Manifest {
    QVector<Entry> entries;  // in file order
    QVector<Lighting> lighting;
    QVector<SideLight> sideLights;
    QStringList errors;      // "models.txt:<line>: <what>"; empty when sound
};

// The key counts the light tables are drawn for.
const QVector<int>& lightTableSets();

// One item of the device list, as its reader gives it.
struct DeviceListItem {
    QString type;
    QString name;
    int keys = 0;
    QString productName;
    QString alias;
};

// Reads the manifest text; a line that does not parse, or names a model a
// second time, is reported in errors and left out.
Manifest parse(const QByteArray& text);

// Reads the manifest file; an unreadable file is an error.
Manifest read(const QString& path);

// The manifest of this source tree.
Manifest readProjectManifest();

// The manifest compiled into the program, read once.
const Manifest& builtIn();

// The lighting line of a key count; null when the manifest has none.
const Lighting* lightingFor(const Manifest& manifest, int keys);
// The side layout of a model; null when it has no side-light line.
const SideLight* sideLightFor(const Manifest& manifest, const QString& model);

// Keyboard models whose key count has no lighting line, and custom lights
// that are not among `customLightFiles` (the built-in file names); empty when
// every keyboard model has its geometry.
QStringList checkLighting(const Manifest& manifest, const QStringList& customLightFiles);

// Models with a layout, in manifest order.
QStringList layoutModels(const Manifest& manifest);

// Where the device list differs from the manifest's listed models (same
// models in the same order, each with its type, key count and alias, and an
// empty product name); empty when they agree.
QStringList compareWithDeviceList(const Manifest& manifest, const QVector<DeviceListItem>& items);

// Where the names found (of layout files, of pictures) differ from the models
// with a layout: missing ones, ones no model has, ones found twice. `what`
// names the kind of file in the messages.
QStringList compareWithLayoutNames(const Manifest& manifest, const QStringList& found, const QString& what);

}  // namespace modelManifest
