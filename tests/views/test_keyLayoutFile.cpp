// The caption rule, the reader's handling of odd files, and a check of the
// shipped layout files and pictures against the keyboards' grid and of the
// labels printed on the pictures' caps.
#include "keyCapLabel.h"
#include "keyLayoutFile.h"
#include "keyboardModels.h"
#include "modelManifest.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using KeyLayout::KeyEntry;
using KeyLayout::Layout;

namespace {

// ---- the caption rule -------------------------------------------------------

struct CaptionCase {
    // The key's usage number as read from the layout file.
    int dec;
    // The Character text exactly as it stands in the file, outer quotes and escapes included.
    const char* printed;
    const char* caption;
};

class CaptionRule : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionRule, GivesTheShownCaption)
{
    const CaptionCase& c = GetParam();
    EXPECT_EQ(KeyLayout::caption(c.dec, QString::fromUtf8(c.printed)), QString::fromUtf8(c.caption));
}

// Quotes are stripped from the printed text. For some numbers (52 and 504 here) the caption is
// fixed whatever the file prints, and -10 and 0 keep their printed text.
INSTANTIATE_TEST_SUITE_P(Table, CaptionRule,
    ::testing::Values(
        CaptionCase{41, "\"Esc\"", "Esc"},
        // the escape backslash of the quote survives the removal
        CaptionCase{49, "\"\\\"|\"", "\\|"},
        CaptionCase{52, "\"' \\\"\"", "' \""},
        CaptionCase{52, "\"\\\"\"", "' \""},
        CaptionCase{504, "\"x\"", "' \""},
        CaptionCase{145, "\"Hanja\"", "한자"},
        CaptionCase{144, "\"Han/Yeong\"", "한영"},
        CaptionCase{-10, "\"Fn\"", "Fn"},
        CaptionCase{0, "\"-\"", "-"}));

// ---- parsing ----------------------------------------------------------------

Layout parsed(const char* text)
{
    Layout layout;
    // This uses EXPECT rather than ASSERT, so a failed parse is reported while the caller still
    // gets the layout and carries on.
    EXPECT_TRUE(KeyLayout::parseLayout(QByteArray(text), &layout));
    return layout;
}

TEST(LayoutParsing, NumbersWithLeadingZerosReadAsDecimal)
{
    // Leading zeros are not valid JSON, yet the reader accepts them and reads them as decimal. For
    // example, 040 gives 40 rather than octal 32.
    const Layout l = parsed(R"({"Keyboard": {"sideLightHave": 0}, "EveryKeyInfo_Row01": [
        {"PosX": 029, "PosY": 007, "Width": 00, "Height": 040, "Dec": 00, "qtDec": 00, "Character": "-"}]})");
    // EveryKeyInfo_RowNN with NN of 01 or more fills rows[NN - 1], so Row01 is rows[0]. Row00
    // feeds the side LEDs instead.
    ASSERT_EQ(l.rows[0].size(), 1);
    EXPECT_EQ(l.rows[0][0].posX, 29);
    EXPECT_EQ(l.rows[0][0].posY, 7);
    EXPECT_EQ(l.rows[0][0].width, 0);
    EXPECT_EQ(l.rows[0][0].height, 40);
    EXPECT_EQ(l.rows[0][0].dec, 0);
}

TEST(LayoutParsing, EntryLackingAFieldIsAbsentButKeepsTheOtherColumns)
{
    // The second entry lacks Width, the third lacks Character and the fourth lacks qtDec. Only a
    // missing qtDec is tolerated.
    const Layout l = parsed(R"({"EveryKeyInfo_Row02": [
        {"PosX": 1, "PosY": 1, "Width": 2, "Height": 2, "Dec": 4, "qtDec": 65, "Character": "A"},
        {"PosX": 1, "PosY": 1, "Height": 2, "Dec": 5, "qtDec": 66, "Character": "B"},
        {"PosX": 1, "PosY": 1, "Width": 2, "Height": 2, "Dec": 6, "qtDec": 67},
        {"PosX": 1, "PosY": 1, "Width": 2, "Height": 2, "Dec": 7, "Character": "D"}]})");
    ASSERT_EQ(l.rows[1].size(), 2);
    // Column is the entry's place in the file array, so dropped entries still use up numbers. That
    // is why the kept fourth entry is column 3.
    EXPECT_EQ(l.rows[1][0].column, 0);
    EXPECT_EQ(l.rows[1][1].column, 3);
    EXPECT_EQ(l.rows[1][1].dec, 7);
    EXPECT_EQ(l.rows[1][1].qtDec, -1);  // only the macro page reads it
}

TEST(LayoutParsing, RowsStopAtColumn21)
{
    // This builds 25 entries with Dec 4 to 28. Only columns 0 to 21 survive, so the last kept Dec
    // is 21 + 4 = 25.
    QByteArray text = R"({"EveryKeyInfo_Row03": [)";
    for (int i = 0; i < 25; ++i) {
        text += QByteArray(i ? "," : "") + R"({"PosX": 1, "PosY": 1, "Width": 2, "Height": 2, "Dec": )"
            + QByteArray::number(i + 4) + R"(, "qtDec": 0, "Character": "k"})";
    }
    text += "]}";
    Layout l;
    ASSERT_TRUE(KeyLayout::parseLayout(text, &l));
    ASSERT_EQ(l.rows[2].size(), 22);
    EXPECT_EQ(l.rows[2].last().dec, 25);
}

TEST(LayoutParsing, SideLedsOnlyWhenTheKeyboardSaysSo)
{
    const char* row00 = R"("EveryKeyInfo_Row00": [
        {"PosX": 2, "PosY": 3, "Width": 4, "Height": 12, "Index": 1, "validStatus": 1, "SidePosition": 1, "Mark": "0x01"}])";
    // Row00 becomes side LEDs only with sideLightHave 1. Setting it to 0, leaving it out of
    // Keyboard, or having no Keyboard at all all drop Row00.
    const Layout with = parsed(QByteArray(R"({"Keyboard": {"sideLightHave": 1}, )") + row00 + "}");
    EXPECT_TRUE(with.hasSideLight);
    ASSERT_EQ(with.sideLeds.size(), 1);
    EXPECT_EQ(with.sideLeds[0].height, 12);
    EXPECT_EQ(with.sideLeds[0].validStatus, 1);

    for (const char* keyboard : {R"({"Keyboard": {"sideLightHave": 0}, )", R"({"Keyboard": {"flag": "true"}, )", "{"}) {
        const Layout without = parsed(QByteArray(keyboard) + row00 + "}");
        EXPECT_FALSE(without.hasSideLight) << keyboard;
        EXPECT_TRUE(without.sideLeds.isEmpty()) << keyboard;
    }
}

// Side LED n is side cell n of the lighting engine: an entry missing a field
// (each field in turn) holds its place as a position without an LED.
TEST(LayoutParsing, IncompleteSideLedEntryKeepsItsPlace)
{
    // For each field in turn, the middle of three side entries is written without it.
    const char* fields[] = {"PosX", "PosY", "Width", "Height", "Index", "validStatus"};
    for (const char* missing : fields) {
        QByteArray row00 = R"({"Keyboard": {"sideLightHave": 1}, "EveryKeyInfo_Row00": [)";
        for (int i = 0; i < 3; ++i) {
            QByteArray entry = "{";
            // The values are PosX 2, PosY 40 / 60 / 80, Width 4, Height 12, Index i + 1 and
            // validStatus 1.
            const int values[] = {2, 40 + 20 * i, 4, 12, i + 1, 1};
            for (int f = 0; f < 6; ++f) {
                if (i == 1 && qstrcmp(fields[f], missing) == 0)
                    continue;
                entry += QByteArray("\"") + fields[f] + "\": " + QByteArray::number(values[f]) + ", ";
            }
            entry += R"("SidePosition": 1})";
            row00 += entry + (i < 2 ? "," : "");
        }
        const Layout l = parsed(row00 + "]}");
        // The incomplete entry still counts. It reads as invalid with posX -1 but keeps index 2
        // even when Index itself is the missing field. The entry after it is read normally.
        ASSERT_EQ(l.sideLeds.size(), 3) << missing;
        EXPECT_EQ(l.sideLeds[1].validStatus, 0) << missing;
        EXPECT_EQ(l.sideLeds[1].index, 2) << missing;
        EXPECT_EQ(l.sideLeds[1].posX, -1) << missing;
        EXPECT_EQ(l.sideLeds[2].posY, 80) << missing;
        EXPECT_EQ(l.sideLeds[2].index, 3) << missing;
        EXPECT_EQ(l.sideLeds[2].validStatus, 1) << missing;
    }
}

TEST(LayoutParsing, PrintedCharacterKeepsQuotesAndEscapes)
{
    const Layout l = parsed(R"({"EveryKeyInfo_Row01": [
        {"PosX": 1, "PosY": 1, "Width": 2, "Height": 2, "Dec": 49, "qtDec": 220, "Character": "\"|"}]})");
    ASSERT_EQ(l.rows[0].size(), 1);
    // The JSON string "\"|" is stored as its raw source text, outer quotes and backslash included,
    // not as the decoded two characters.
    EXPECT_EQ(l.rows[0][0].printed, QStringLiteral("\"\\\"|\""));
}

TEST(LayoutParsing, TextThatIsNotJsonFails)
{
    Layout l;
    // Truncated text and empty text both make parseLayout return false.
    EXPECT_FALSE(KeyLayout::parseLayout("{\"Keyboard\": ", &l));
    EXPECT_FALSE(KeyLayout::parseLayout("", &l));
}

TEST(LayoutParsing, MissingResourceIsNotOpened)
{
    Layout l;
    // A name with no matching resource is reported as NotOpened, which sets it apart from a file
    // that opens but fails to parse.
    EXPECT_EQ(KeyLayout::readLayout(QStringLiteral("KeyInfo_NoSuchModel.config"), &l), KeyLayout::ReadResult::NotOpened);
}

// ---- the shipped files ---------------------------------------------------------

// The grid of the 108-key model (0 gap, -10 Fn).
const int kBoard26Grid[6][22] = {
    {41, 0, 58, 59, 60, 61, 0, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 215, 129, 128, 127},
    {53, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 45, 46, 0, 42, 73, 74, 75, 83, 84, 85, 86},
    {43, 20, 26, 8, 21, 23, 28, 24, 12, 18, 19, 47, 48, 0, 49, 76, 77, 78, 95, 96, 97, 87},
    {57, 0, 4, 22, 7, 9, 10, 11, 13, 14, 15, 51, 52, 0, 40, 0, 0, 0, 92, 93, 94, 0},
    {225, 0, 29, 27, 6, 25, 5, 17, 16, 54, 55, 56, 0, 0, 229, 0, 82, 0, 89, 90, 91, 88},
    {224, 227, 226, 0, 0, 0, 44, 0, 0, 0, 230, -10, 101, 228, 0, 80, 81, 79, 98, 0, 99, 0},
};

int expectedUsage(const QString& model, int row, int column)
{
    // Board25 has usage 0 in columns 18 to 21 of every row, while Board22 has it only in row 0.
    // Every other cell follows the Board26 grid.
    if (column >= 18 && (model == QLatin1String("Board25") || (model == QLatin1String("Board22") && row == 0)))
        return 0;
    return kBoard26Grid[row][column];
}

QMap<int, QString> expectedCaptions()
{
    QMap<int, QString> m;
    // Usages 4 to 29 are the letters, so 4 gives A and 29 gives Z. Digits, F keys and keypad
    // digits follow the same offset pattern.
    for (int u = 4; u <= 29; ++u)
        m[u] = QString(QChar('A' + u - 4));
    const char* digits[] = {"1!", "2@", "3#", "4$", "5%", "6^", "7&", "8*", "9(", "0)"};
    for (int i = 0; i < 10; ++i)
        m[30 + i] = QString::fromLatin1(digits[i]);
    for (int i = 0; i < 12; ++i)
        m[58 + i] = QStringLiteral("F%1").arg(i + 1);
    for (int i = 0; i < 9; ++i)
        m[89 + i] = QStringLiteral("Num %1").arg(i + 1);
    const QMap<int, const char*> named = {
        {40, "Enter"}, {41, "Esc"}, {42, "Backspace"}, {43, "Tab"}, {44, "Space"}, {45, "-_"}, {46, "=+"},
        {47, "[{"}, {48, "]}"}, {49, "\\|"}, {51, "; :"}, {52, "' \""}, {53, "`~"}, {54, ",<"}, {55, ".>"},
        {56, "/?"}, {57, "Caps Lock"}, {70, "PrtSc"}, {71, "ScrLk"}, {72, "Pause"}, {73, "Insert"},
        {74, "Home"}, {75, "Page Up"}, {76, "Delete"}, {77, "End"}, {78, "Page Down"}, {79, "Right"},
        {80, "Left"}, {81, "Down"}, {82, "Up"}, {83, "Num Lock"}, {84, "Num /"}, {85, "Num *"},
        {86, "Num -"}, {87, "Num +"}, {88, "Num Enter"}, {98, "Num 0"}, {99, "Num .Del"},
        {101, "Context Menu"}, {127, "Mute"}, {128, "Volume+"}, {129, "Volume-"}, {215, "Calculator"},
        {224, "Left Ctrl"}, {225, "Left Shift"}, {226, "Left Alt"}, {227, "Left Win"}, {228, "Right Ctrl"},
        {229, "Right Shift"}, {230, "Right Alt"}, {-10, "Fn"}};
    // The named keys are added last. None of them collides with the ranges filled above.
    for (auto it = named.begin(); it != named.end(); ++it)
        m[it.key()] = QString::fromUtf8(it.value());
    return m;
}

// Windows virtual-key codes the Part names.
const QMap<int, int> kVirtualKeys = {
    {41, 27}, {58, 112}, {69, 123}, {225, 160}, {229, 161}, {224, 162}, {228, 163}, {226, 164},
    {230, 165}, {227, 91}, {101, 93}, {98, 96}, {89, 97}, {97, 105}, {127, 173}, {129, 174},
    {128, 175}, {215, 183}, {-10, -1}, {4, 65}, {30, 49}, {39, 48}, {40, 13}};

class ShippedLayout : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        model = QString::fromStdString(GetParam());
        // ensureResources runs before the resource is opened directly. The raw bytes are kept for
        // the file-format test, and readLayout takes the bare file name.
        KeyLayout::ensureResources();
        QFile file(QStringLiteral(":/images/configDir/KeyInfo_%1.config").arg(model));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        raw = file.readAll();
        ASSERT_EQ(KeyLayout::readLayout(QStringLiteral("KeyInfo_%1.config").arg(model), &layout), KeyLayout::ReadResult::Ok);
    }
    QString model;
    QByteArray raw;
    Layout layout;
};

TEST_P(ShippedLayout, EveryRowHas22EntriesAndTheGridIsTheKeyboards)
{
    // Every shipped layout lacks side lighting. Rows 0 to 5 must have 22 entries each, with column
    // equal to position, so no entry was dropped.
    EXPECT_FALSE(layout.hasSideLight);
    for (int r = 0; r < 6; ++r) {
        ASSERT_EQ(layout.rows[r].size(), 22) << "row " << r;
        for (int c = 0; c < 22; ++c) {
            EXPECT_EQ(layout.rows[r][c].column, c);
            EXPECT_EQ(layout.rows[r][c].dec, expectedUsage(model, r, c)) << "row " << r << " column " << c;
        }
    }
}

TEST_P(ShippedLayout, CaptionsAndVirtualKeysAreTheStandardOnes)
{
    const QMap<int, QString> captions = expectedCaptions();
    for (int r = 0; r < 6; ++r) {
        for (const KeyEntry& k : layout.rows[r]) {
            const QString caption = KeyLayout::caption(k.dec, k.printed);
            // A gap (usage 0) must caption as "-", carry qtDec 0, and read posX as -1.
            if (k.dec == 0) {
                EXPECT_EQ(caption, QStringLiteral("-"));
                EXPECT_EQ(k.qtDec, 0);
                EXPECT_EQ(k.posX, -1);
                continue;
            }
            ASSERT_TRUE(captions.contains(k.dec)) << k.dec;
            EXPECT_EQ(caption, captions[k.dec]) << "usage " << k.dec;
            // Only the usages listed in kVirtualKeys have their qtDec checked. Any other usage may
            // carry any value.
            if (kVirtualKeys.contains(k.dec)) {
                EXPECT_EQ(k.qtDec, kVirtualKeys[k.dec]) << "usage " << k.dec;
            }
        }
    }
}

TEST_P(ShippedLayout, OtherNationalKeysAreListedBelowThePicture)
{
    // The seventh list (rows[6]) holds nine extra keys in this order. They sit at y 238, below the
    // 210-pixel-tall picture, and the last one is 30 wide where the others are 40.
    const int usages[] = {137, 50, 100, 135, 139, 145, 144, 138, 136};
    ASSERT_EQ(layout.rows[6].size(), 9);
    for (int i = 0; i < 9; ++i) {
        const KeyEntry& k = layout.rows[6][i];
        EXPECT_EQ(k.dec, usages[i]);
        EXPECT_EQ(k.posX, 0);
        EXPECT_EQ(k.posY, 238);
        EXPECT_EQ(k.width, i == 8 ? 30 : 40);
        EXPECT_EQ(k.height, 33);
        EXPECT_FALSE(KeyLayout::caption(k.dec, k.printed).isEmpty());
    }
    EXPECT_EQ(layout.rows[6][5].qtDec, -1);  // Hanja has no virtual key
}

TEST_P(ShippedLayout, FileUsesCrLfAndGapsWriteZeroAsDoubleZero)
{
    // The byte checks cover CRLF line endings, no brace followed by a bare LF, and gaps written
    // with double zeros.
    EXPECT_TRUE(raw.contains("\r\n"));
    EXPECT_FALSE(raw.contains("}\n"));
    EXPECT_TRUE(raw.contains(R"("Width": 00, "Height": 00, "Dec": 00, "qtDec": 00, "Character": "-")"));
}

TEST_P(ShippedLayout, KeysLieOnThePictureWithoutOverlapping)
{
    const QImage picture(QStringLiteral(QUORIX_PICTURE_DIR "/Keyboard_%1.png").arg(model));
    ASSERT_FALSE(picture.isNull());
    // The view shows the picture in its 700 x 210 frame, one picture pixel per
    // screen pixel, so layout coordinates are picture coordinates.
    EXPECT_EQ(picture.size(), QSize(700, 210));
    // Each new key's rectangle is compared with every key already kept, so any overlapping pair is
    // reported once, under the later key.
    QVector<QRect> keys;
    for (int r = 0; r < 6; ++r) {
        for (const KeyEntry& k : layout.rows[r]) {
            if (k.dec == 0)
                continue;
            const QRect rect(k.posX, k.posY, k.width, k.height);
            EXPECT_GT(k.width, 0);
            EXPECT_GT(k.height, 0);
            EXPECT_TRUE(picture.rect().contains(rect)) << "usage " << k.dec;
            // the picture draws a keycap where the file puts the key
            EXPECT_EQ(qAlpha(picture.pixel(rect.center())), 255) << "usage " << k.dec;
            for (const QRect& other : keys)
                EXPECT_FALSE(rect.intersects(other)) << "usage " << k.dec;
            keys.append(rect);
        }
    }
    // and nothing but the body where no key is: the corners are clear
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
}

// Every model the manifest gives a layout.
std::vector<std::string> layoutModels()
{
    // Only models the manifest gives a layout are tested, so a model without one is silently
    // absent from the suite.
    std::vector<std::string> names;
    for (const QString& name : modelManifest::layoutModels(modelManifest::readProjectManifest()))
        names.push_back(name.toStdString());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Models, ShippedLayout, ::testing::ValuesIn(layoutModels()));

TEST(ShippedSoftKeyboard, Has103KeysWithoutRepeatedUsage)
{
    Layout l;
    // All 103 entries in rows 0 to 5 have distinct usages, and every one lies within a 700 x 150
    // area. Usage 231 must be absent.
    ASSERT_EQ(KeyLayout::readLayout(QStringLiteral("softKeyInfoNormalUS.config"), &l), KeyLayout::ReadResult::Ok);
    QSet<int> usages;
    int count = 0;
    for (int r = 0; r < 6; ++r) {
        for (const KeyEntry& k : l.rows[r]) {
            ++count;
            usages.insert(k.dec);
            EXPECT_TRUE(QRect(0, 0, 700, 150).contains(QRect(k.posX, k.posY, k.width, k.height))) << k.dec;
        }
    }
    EXPECT_EQ(count, 103);
    EXPECT_EQ(usages.size(), 103);
    EXPECT_FALSE(usages.contains(231));
}

// ---- the labels printed on the pictures' caps ------------------------------------

// The measure itself: a label wider or taller than its room does not fit.
TEST(KeyCapLabel, FitsOnlyInsideItsRoom)
{
    const struct {
        const char* label;
        QRect key;
        bool fits;
    } cases[] = {
        {"A", QRect(0, 0, 26, 26), true},
        {"Backspace", QRect(0, 0, 26, 26), false},
        {"Backspace", QRect(0, 0, 120, 26), true},
        {"Caps Lock", QRect(0, 0, 120, 4), false},
    };
    // This is the usual font, 8 pixels and bold. The later test counts labels that keep this size
    // unstretched.
    QFont usual(QStringLiteral("DejaVu Sans"));
    usual.setPixelSize(8);
    usual.setBold(true);
    for (const auto& c : cases)
        EXPECT_EQ(keyCapLabel::fits(QString::fromUtf8(c.label), usual, keyCapLabel::room(c.key)), c.fits) << c.label;
}

// Every key of every shipped picture shows its whole label on its cap, and a
// label that fits the usual font keeps it.
TEST(KeyCapLabel, EveryShippedLabelFitsItsCap)
{
    int keptUsual = 0;
    for (const keyboardModels::Model& m : keyboardModels::shippedModels(modelManifest::readProjectManifest())) {
        for (const keyboardModels::PlacedKey& k : m.grid) {
            if (k.usage == 0)
                continue;
            // fontFor picks a font for the label's room. The label must fit in it, and the font
            // must not drop below 6 pixels.
            const QRectF room = keyCapLabel::room(QRect(k.posX, k.posY, k.width, k.height));
            const QFont font = keyCapLabel::fontFor(k.label, room);
            EXPECT_TRUE(keyCapLabel::fits(k.label, font, room))
                << m.name.toStdString() << " " << k.label.toStdString() << " in " << room.width() << " px";
            EXPECT_GE(font.pixelSize(), 6) << m.name.toStdString() << " " << k.label.toStdString();
            // This counts keys whose chosen font stays at the usual 8 pixels without stretching.
            if (font.pixelSize() == 8 && font.stretch() == QFont::Unstretched)
                ++keptUsual;
        }
    }
    // The letters, digits and F keys need nothing narrower.
    EXPECT_GT(keptUsual, 0);
    // A 26 x 26 letter key with "A" needs neither a smaller size nor a narrower stretch.
    const QRectF letter = keyCapLabel::room(QRect(0, 0, 26, 26));
    const QFont a = keyCapLabel::fontFor(QStringLiteral("A"), letter);
    EXPECT_EQ(a.pixelSize(), 8);
    EXPECT_EQ(a.stretch(), int(QFont::Unstretched));
}

}  // namespace
