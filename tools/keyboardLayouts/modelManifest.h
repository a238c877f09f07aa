// The model manifest (resources/models.txt): the one list of the keyboard
// models we know, read by the layout generator and the tests, and the checks
// that the built-in device list and the generated files agree with it.
// Build-time and test code only; the program itself reads hidList.xml.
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

struct Manifest {
    QVector<Entry> entries;  // in file order
    QStringList errors;      // "models.txt:<line>: <what>"; empty when sound
};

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
