// The model manifest and the copies of the model list that must agree with
// it: the reader's verdict on faulty manifests, the checks' verdict on faulty
// device lists and file sets, and then the real files of this tree.

#include "keyLayoutFile.h"
#include "modelManifest.h"
#include "storeRecords.h"
#include "xmlInterface.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using modelManifest::DeviceListItem;
using modelManifest::Layout;
using modelManifest::Manifest;

namespace {

const QByteArray kManifest = "# model  type keys alias listed layout\n"
                             "\n"
                             "Board22   keyboard 104 -     no  no-media-keys\n"
                             "Board25   keyboard 87  ZQ87  yes tenkeyless\n"
                             "Board26\tkeyboard 108 ZQ108 yes full\n"
                             "gameMouse mouse    6   -     yes -\n";

// Joins messages one per line for failure output.
QString joined(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

// ---- reading ---------------------------------------------------------------

TEST(ModelManifest, ReadsEveryFieldInFileOrder)
{
    // Entries keep file order, and an unlisted model (listed no) is still read.
    const Manifest m = modelManifest::parse(kManifest);
    ASSERT_TRUE(m.errors.isEmpty()) << joined(m.errors).toStdString();
    ASSERT_EQ(m.entries.size(), 4);
    EXPECT_EQ(m.entries[0].name, "Board22");
    EXPECT_FALSE(m.entries[0].listed);
    EXPECT_EQ(m.entries[0].layout, Layout::NoMediaKeys);
    EXPECT_EQ(m.entries[1].alias, "ZQ87");
    EXPECT_EQ(m.entries[1].layout, Layout::Tenkeyless);
    EXPECT_EQ(m.entries[2].keys, 108);
    EXPECT_EQ(m.entries[2].layout, Layout::Full);
    EXPECT_EQ(m.entries[3].type, "mouse");
    // A dash in the alias field is read as an empty alias.
    EXPECT_TRUE(m.entries[3].alias.isEmpty());
    // A dash in the layout field is Layout::None.
    EXPECT_EQ(m.entries[3].layout, Layout::None);
    // layoutModels gives the models that have a layout, in file order. The unlisted Board22 is
    // included, and the mouse with its dash is not.
    EXPECT_EQ(modelManifest::layoutModels(m), (QStringList{"Board22", "Board25", "Board26"}));
}

// A line that must be refused, and a fragment of the message it must produce.
struct BadLine {
    const char* line;
    const char* error;  // part of the message
};

class ManifestBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(ManifestBadLine, IsReportedWithItsLineAndLeftOut)
{
    const BadLine& c = GetParam();
    const Manifest m = modelManifest::parse(kManifest + c.line + "\n");
    ASSERT_EQ(m.errors.size(), 1);
    EXPECT_TRUE(m.errors[0].startsWith("models.txt:7: ")) << m.errors[0].toStdString();
    EXPECT_TRUE(m.errors[0].contains(QLatin1String(c.error))) << m.errors[0].toStdString();
    EXPECT_EQ(m.entries.size(), 4);
}

// Each value covers one check: a repeated model name, the field count of each line kind, the type,
// key count, listed flag and layout words of a model line, and the number fields and .xml file of
// a lighting line. From the cases, the LED count runs from 1 to 132, the tables field needs light
// tables of its own, and 18 music columns pass where 23 and 0 do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestBadLine,
    ::testing::Values(BadLine{"Board26 keyboard 104 ZQ104 no full", "listed twice"},
                      BadLine{"Board27 keyboard 104 ZQ104 no", "expected 6 fields, found 5"},
                      BadLine{"Board27 keyboard 104 ZQ 104 no full", "expected 6 fields, found 7"},
                      BadLine{"Board27 keypad 104 - no full", "neither keyboard nor mouse"},
                      BadLine{"Board27 keyboard 10x4 - no full", "not a positive number"},
                      BadLine{"Board27 keyboard 0 - no full", "not a positive number"},
                      BadLine{"Board27 keyboard 104 - maybe full", "neither yes nor no"},
                      BadLine{"Board27 keyboard 104 - no ful", "unknown layout"},
                      BadLine{"lighting 87 107 87 18", "expected 6 fields in a lighting line, found 5"},
                      BadLine{"lighting 87 133 87 18 c.xml", "LED count \"133\" is not a number from 1 to 132"},
                      BadLine{"lighting 87 107 100 18 c.xml", "no light tables for \"100\""},
                      BadLine{"lighting 87 107 87 23 c.xml", "music columns \"23\" is not a number"},
                      BadLine{"lighting 87 107 87 0 c.xml", "music columns \"0\" is not a number"},
                      BadLine{"lighting 8x7 107 87 18 c.xml", "key count \"8x7\" is not a number"},
                      BadLine{"lighting 87 107 87 18 c.ini", "is not an .xml file"},
                      BadLine{"side Board16", "expected 3 fields in a side line, found 2"},
                      BadLine{"side Board16 top", "unknown side layout"}));

// Lighting and side lines: every field read, and a second line for the same
// key count or model refused.
TEST(ModelManifest, ReadsLightingAndSideLines)
{
    const Manifest m = modelManifest::parse(kManifest + "lighting 87 107 87 18 custom.xml\n"
                                                        "lighting 61 74 61 15 custom61.xml\n"
                                                        "lighting 87 100 87 18 other.xml\n"
                                                        "side Board16 left-right\nside Board15 bottom\n"
                                                        "side Board15 left-right\n");
    EXPECT_EQ(m.errors, (QStringList{"models.txt:9: key count 87 has a second lighting line",
                                     "models.txt:12: model Board15 has a second side line"}));
    ASSERT_EQ(m.lighting.size(), 2);
    // lightingFor looks up a lighting line by key count. Here 104 keys have no lighting line, so
    // it returns null.
    const modelManifest::Lighting* l = modelManifest::lightingFor(m, 87);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->leds, 107);
    EXPECT_EQ(l->tables, 87);
    EXPECT_EQ(l->musicColumns, 18);
    EXPECT_EQ(l->customLight, "custom.xml");
    EXPECT_EQ(modelManifest::lightingFor(m, 104), nullptr);
    ASSERT_NE(modelManifest::sideLightFor(m, "Board15"), nullptr);
    EXPECT_EQ(modelManifest::sideLightFor(m, "Board15")->layout, modelManifest::SideLayout::Bottom);
    EXPECT_EQ(modelManifest::sideLightFor(m, "Board16")->layout, modelManifest::SideLayout::LeftRight);
    EXPECT_EQ(modelManifest::sideLightFor(m, "Board26"), nullptr);
    // Refused lighting and side lines leave the model entries alone.
    EXPECT_EQ(m.entries.size(), 4);
}

// A keyboard model whose key count has no lighting line, and a custom light
// that is not built in, are found; the mouse needs no geometry.
TEST(ModelManifest, KeyboardsWithoutGeometryAreFound)
{
    // Lighting exists for 104 and 108 keys, which covers Board22 and Board26 but not Board25 with
    // 87 keys. The mouse is not checked. The second argument is the set of built-in custom light
    // files: without b.xml, the 108-key line's custom light is reported too, after the missing
    // geometry.
    const Manifest m = modelManifest::parse(kManifest + "lighting 104 131 104 22 a.xml\n"
                                                        "lighting 108 131 108 22 b.xml\n");
    EXPECT_EQ(modelManifest::checkLighting(m, {"a.xml", "b.xml"}),
              (QStringList{"model Board25 has 87 keys, for which there is no lighting line"}));
    EXPECT_EQ(modelManifest::checkLighting(m, {"a.xml"}),
              (QStringList{"model Board25 has 87 keys, for which there is no lighting line",
                           "the custom light b.xml of 108 keys is not built in"}));
}

TEST(ModelManifest, AnUnreadableFileIsAnError)
{
    // A file that cannot be read gives no entries and exactly one error.
    const Manifest m = modelManifest::read(QStringLiteral("/nonexistent/models.txt"));
    EXPECT_TRUE(m.entries.isEmpty());
    EXPECT_EQ(m.errors.size(), 1);
}

// ---- the device list ---------------------------------------------------------

QVector<DeviceListItem> agreeingList()
{
    // The fields are, in order: type, name, key count, product name, alias. Only listed models
    // appear, in manifest order, so Board22 is absent, and each alias matches the manifest's.
    return {{"keyboard", "Board25", 87, "", "ZQ87"},
            {"keyboard", "Board26", 108, "", "ZQ108"},
            {"mouse", "gameMouse", 6, "", ""}};
}

// name becomes the test's suffix, and change spoils the agreeing list in one way.
struct ListFault {
    const char* name;
    std::function<void(QVector<DeviceListItem>&)> change;
    const char* problem;  // part of the one message expected
};

class DeviceListFault : public ::testing::TestWithParam<ListFault> {};

TEST_P(DeviceListFault, IsFound)
{
    // Each fault is applied to a fresh agreeing list, so it alone can cause the problems found.
    QVector<DeviceListItem> items = agreeingList();
    GetParam().change(items);
    const QStringList problems = modelManifest::compareWithDeviceList(modelManifest::parse(kManifest), items);
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(joined(problems).contains(QLatin1String(GetParam().problem))) << joined(problems).toStdString();
}

// An unlisted model counts the same as an unknown one. Positions count only the listed models,
// from 1: Board26 is second among them, so swapping the first two items puts it at item 1. Faults
// in the key count, alias, type and product name all produce the same "describes" message.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceListFault,
    ::testing::Values(
        ListFault{"UnknownModel", [](auto& l) { l.append({"keyboard", "Board27", 61, "", ""}); },
                  "names Board27, which the manifest does not list"},
        ListFault{"UnlistedModel", [](auto& l) { l.append({"keyboard", "Board22", 104, "", ""}); },
                  "names Board22, which the manifest does not list"},
        ListFault{"MissingModel", [](auto& l) { l.removeAt(1); }, "the manifest lists Board26, which hidList.xml"},
        ListFault{"Duplicate", [](auto& l) { l.append(l[0]); }, "names Board25 twice"},
        ListFault{"Order", [](auto& l) { std::swap(l[0], l[1]); }, "has Board26 at item 1, the manifest at 2"},
        ListFault{"KeyCount", [](auto& l) { l[0].keys = 88; }, "describes Board25 as keyboard/88"},
        ListFault{"Alias", [](auto& l) { l[1].alias = "ZQ"; }, "describes Board26"},
        ListFault{"Type", [](auto& l) { l[2].type = "keyboard"; }, "describes gameMouse"},
        ListFault{"ProductName", [](auto& l) { l[2].productName = "x"; }, "describes gameMouse"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelManifest, AnAgreeingDeviceListHasNoProblem)
{
    // The unchanged list matches the manifest with no message at all.
    EXPECT_TRUE(modelManifest::compareWithDeviceList(modelManifest::parse(kManifest), agreeingList()).isEmpty());
}

// ---- layout files and pictures --------------------------------------------------

TEST(ModelManifest, LayoutNamesMissingExtraOrTwiceAreFound)
{
    const Manifest m = modelManifest::parse(kManifest);
    // what names the kind of file in each message.
    const QString what = QStringLiteral("layout file");
    // The order of the names does not matter.
    EXPECT_TRUE(modelManifest::compareWithLayoutNames(m, {"Board26", "Board22", "Board25"}, what).isEmpty());
    EXPECT_EQ(modelManifest::compareWithLayoutNames(m, {"Board22", "Board26"}, what),
              QStringList{"model Board25 has no layout file"});
    // A file for the mouse, a model without a layout, is reported as extra.
    EXPECT_EQ(modelManifest::compareWithLayoutNames(m, {"Board22", "Board25", "Board26", "gameMouse"}, what),
              QStringList{"layout file of gameMouse, a model without a layout in the manifest"});
    // A name that appears twice is reported once as found twice, with no missing or extra message.
    EXPECT_EQ(modelManifest::compareWithLayoutNames(m, {"Board22", "Board25", "Board26", "Board25"}, what),
              QStringList{"layout file of Board25 found twice"});
}

// ---- the files of this tree ----------------------------------------------------

class ProjectFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reads this tree's models.txt. Any error in it fails every test of the fixture before the
        // test body runs.
        manifest = modelManifest::readProjectManifest();
        ASSERT_TRUE(manifest.errors.isEmpty()) << joined(manifest.errors).toStdString();
    }

    // The model names of the files in folder whose names match pattern's one capture.
    static QStringList modelsOfFiles(const QString& folder, const QString& pattern)
    {
        // The pattern must match the whole file name, and its first capture is the model:
        // KeyInfo_Board25.config gives Board25. Files are listed sorted by name, and files that do
        // not match are skipped.
        const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
        QStringList models;
        for (const QString& file : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            const QRegularExpressionMatch match = re.match(file);
            if (match.hasMatch())
                models.append(match.captured(1));
        }
        return models;
    }

    Manifest manifest;
};

// The copy compiled into the program is this tree's file, and every keyboard
// model of it has its lighting geometry and a built-in custom light.
TEST_F(ProjectFiles, EveryKeyboardHasItsLightingGeometry)
{
    // builtIn() is the manifest compiled into the program. Equal counts of lighting lines, and
    // equal LED counts line by line, tie it to this tree's file.
    const Manifest& builtIn = modelManifest::builtIn();
    EXPECT_TRUE(builtIn.errors.isEmpty()) << joined(builtIn.errors).toStdString();
    ASSERT_EQ(builtIn.lighting.size(), manifest.lighting.size());
    for (int i = 0; i < manifest.lighting.size(); ++i)
        EXPECT_EQ(builtIn.lighting[i].leds, manifest.lighting[i].leds) << "line " << i;
    // The files of the config folder are taken as the built-in custom lights that checkLighting
    // looks for.
    const QStringList files = QDir(QStringLiteral(QUORIX_CONFIG_DIR)).entryList(QDir::Files);
    const QStringList problems = modelManifest::checkLighting(manifest, files);
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
}

TEST_F(ProjectFiles, TheBuiltInDeviceListAgreesWithTheManifest)
{
    QList<hidListItem> records;
    // Reads the device list from the program's resources. An empty read fails at once, so the
    // comparison cannot pass on nothing.
    xmlInterface().SelectHidList(":/images/configDir/hidList.xml", records);
    ASSERT_FALSE(records.isEmpty());
    QVector<DeviceListItem> items;
    // Each record's fields are mapped into the order compareWithDeviceList expects.
    for (const hidListItem& r : records)
        items.append({QString::fromLatin1(r.hidType), QString::fromLatin1(r.hidName), r.keyNum,
                      QString::fromLatin1(r.productName), QString::fromLatin1(r.likeName)});
    const QStringList problems = modelManifest::compareWithDeviceList(manifest, items);
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
}

TEST_F(ProjectFiles, EveryModelWithALayoutHasItsLayoutFileAndPicture)
{
    // ensureResources() runs before the resource folder is listed. Layout files are then looked
    // for among the resources, and pictures in the picture folder, and both are held to the
    // manifest's models that have a layout.
    KeyLayout::ensureResources();
    const QStringList layouts =
        modelManifest::compareWithLayoutNames(manifest,
                                              modelsOfFiles(QStringLiteral(":/images/configDir"),
                                                            QStringLiteral("KeyInfo_(.+)\\.config")),
                                              QStringLiteral("layout file"));
    EXPECT_TRUE(layouts.isEmpty()) << joined(layouts).toStdString();
    const QStringList pictures =
        modelManifest::compareWithLayoutNames(manifest,
                                              modelsOfFiles(QStringLiteral(QUORIX_PICTURE_DIR),
                                                            QStringLiteral("Keyboard_(.+)\\.png")),
                                              QStringLiteral("picture"));
    EXPECT_TRUE(pictures.isEmpty()) << joined(pictures).toStdString();
}

}  // namespace
