// The table of key-function kinds and the table of lighting effects against
// what they name elsewhere: every effect's button is in the device page's
// form, every row's icon (normal and selected) is compiled in, its caption is
// translated in every language the program ships, and the numbers profile
// files and reports carry stay with the button they always went with.
#include "CustomButton.h"
#include "keyFunctionKinds.h"
#include "lightEffects.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The object names of the device page form's painted buttons.
QSet<QString> formButtons()
{
    QFile form(QStringLiteral(QUORIX_SOURCE_DIR "/ui/mainwidget/devicePage/DDevicePage.ui"));
    EXPECT_TRUE(form.open(QIODevice::ReadOnly));
    QSet<QString> names;
    QXmlStreamReader xml(&form);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("widget")
            && xml.attributes().value(QStringLiteral("class")) == QLatin1String("CustomButton"))
            names.insert(xml.attributes().value(QStringLiteral("name")).toString());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return names;
}

struct language {
    QString file;
    std::unique_ptr<QTranslator> translator;
};

// Every catalogue built from translation/*.ts.
std::vector<language> languages()
{
    const QStringList sources =
        QDir(QStringLiteral(QUORIX_SOURCE_DIR "/translation")).entryList({QStringLiteral("*.ts")}, QDir::Files);
    std::vector<language> out;
    for (const QString& ts : sources) {
        language l{QString(ts).replace(QLatin1String(".ts"), QLatin1String(".qm")), std::make_unique<QTranslator>()};
        EXPECT_TRUE(l.translator->load(l.file, QStringLiteral(QUORIX_QM_DIR))) << l.file.toStdString();
        out.push_back(std::move(l));
    }
    EXPECT_GE(out.size(), 8u);
    return out;
}

void expectIconsAndCaption(const std::vector<language>& langs, const char* context, const char* icon,
                           const char* caption)
{
    const QString normal = QString::fromLatin1(icon);
    EXPECT_TRUE(QFile::exists(normal)) << normal.toStdString();
    EXPECT_TRUE(QFile::exists(CustomButton::selectedIconPath(normal))) << CustomButton::selectedIconPath(normal).toStdString();
    ASSERT_NE(caption, nullptr);
    for (const language& l : langs)
        EXPECT_FALSE(l.translator->translate(context, caption).isEmpty()) << l.file.toStdString() << ": " << caption;
}

void expectButtonIconAndCaption(const QSet<QString>& buttons, const std::vector<language>& langs,
                                const char* context, const char* buttonName, const char* icon, const char* caption)
{
    SCOPED_TRACE(buttonName);
    EXPECT_TRUE(buttons.contains(QLatin1String(buttonName)));
    expectIconsAndCaption(langs, context, icon, caption);
}

// A kind's button is made by the key-function column when the form has none
// (the device page's tests check that it is there and opens its page); its
// icon pair and caption come from the table alone.
TEST(KeyFunctionKinds, EveryKindHasItsIconsAndTranslatedCaption)
{
    const std::vector<language> langs = languages();
    for (const keyFunctionKind& kind : kKeyFunctionKinds) {
        SCOPED_TRACE(kind.buttonName);
        expectIconsAndCaption(langs, kKeyFunctionCaptionContext, kind.icon, kind.caption);
    }
}

// The stored number is what users' profile files hold; the page code is what
// the key path reads to feed the two capture pages. A kind added later takes
// numbers none of these has (keyFunctionNumbersAreUnique()).
TEST(KeyFunctionKinds, StoredNumbersStayWithTheirButtons)
{
    struct Case {
        const char* button;
        int operateType;
        int pageCode;
        bool guiThread;
    };
    const Case cases[] = {
        {"toolButton_Default", -1, 10, false},      {"toolButton_Macro", 1, 0, true},
        {"toolButton_RemapKey", 0, 1, false},       {"toolButton_Mouse", 4, 4, false},
        {"toolButton_Text", 6, 6, true},            {"toolButton_Disable", 5, 5, false},
        {"toolButton_Multimedia", 3, 3, false},     {"toolButton_CombinationKey", 2, 2, false},
        {"toolButton_OpenApp", 8, 8, true},         {"toolButton_Shortcuts", 9, 9, false},
        {"toolButton_SwitchProfile", 7, 7, true},
    };
    ASSERT_LE(int(std::size(cases)), kKeyFunctionKindCount);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const keyFunctionKind* kind = keyFunctionKindOfType(c.operateType);
        ASSERT_NE(kind, nullptr);
        EXPECT_STREQ(kind->buttonName, c.button);
        EXPECT_EQ(kind->pageCode, c.pageCode);
        EXPECT_EQ(kind->runsOnGuiThread, c.guiThread);
        EXPECT_EQ(keyFunctionKindOfButton(kind->buttonId), kind);
        EXPECT_EQ(keyFunctionKindOfPage(c.pageCode), kind);
    }
    EXPECT_EQ(kRemapKind.softKeyboard, SoftKeyboardSingle);
    EXPECT_EQ(kCombinationKind.softKeyboard, SoftKeyboardMulti);
}

// Past the table's numbers on either side: a hand-written or later
// operateType, a button id without a button, a page never opened.
TEST(KeyFunctionKinds, NumbersNoKindHasFindNothing)
{
    int lastType = OperateNone;
    int lastPage = -1;
    for (const keyFunctionKind& kind : kKeyFunctionKinds) {
        lastType = std::max(lastType, kind.operateType);
        lastPage = std::max(lastPage, kind.pageCode);
    }
    for (int n : {OperateNone - 1, lastType + 1, lastType + 2, 255})
        EXPECT_EQ(keyFunctionKindOfType(n), nullptr) << n;
    for (int n : {-1, kKeyFunctionKindCount})
        EXPECT_EQ(keyFunctionKindOfButton(n), nullptr) << n;
    for (int n : {-1, lastPage + 1})
        EXPECT_EQ(keyFunctionKindOfPage(n), nullptr) << n;
}

TEST(LightEffects, EveryEffectHasItsButtonIconsAndTranslatedCaption)
{
    const QSet<QString> buttons = formButtons();
    const std::vector<language> langs = languages();
    for (const lightEffect& effect : kLightEffects)
        expectButtonIconAndCaption(buttons, langs, kLightEffectCaptionContext, effect.buttonName, effect.icon,
                                   effect.caption);
}

// The stored type goes into light items and the 0x07/0x08 reports; the
// button id is what the page remembers as the chosen mode.
TEST(LightEffects, StoredTypesStayWithTheirButtons)
{
    struct Case {
        int zone;
        const char* button;
        int ledType;
        int buttonId;
    };
    const Case cases[] = {
        {0, "toolButton_Static", 0, 0},          {0, "toolButton_Neon", 3, 1},
        {0, "toolButton_Breath", 1, 2},          {0, "toolButton_Wave", 2, 3},
        {0, "toolButton_Twinkle", 9, 4},         {0, "toolButton_Snack", 5, 5},
        {0, "toolButton_Radar", 4, 6},           {0, "toolButton_Aurora", 7, 7},
        {0, "toolButton_Ripple", 8, 8},          {0, "toolButton_SpeedRespond", 12, 9},
        {0, "toolButton_Reactive", 6, 10},       {0, "toolButton_CustomLed", 10, 11},
        {0, "toolButton_Cross", 11, 12},         {0, "toolButton_MusicalRhythm", 20, 14},
        {1, "toolButton_SideStatic", 0, 0},      {1, "toolButton_SideNeon", 4, 1},
        {1, "toolButton_SideBreath", 1, 2},      {1, "toolButton_SideWave", 2, 3},
        {1, "toolButton_SideCollision", 3, 4},
    };
    ASSERT_EQ(int(std::size(cases)), kLightEffectCount);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const lightEffect* effect = lightEffectOf(c.zone, c.ledType);
        ASSERT_NE(effect, nullptr);
        EXPECT_STREQ(effect->buttonName, c.button);
        EXPECT_EQ(effect->buttonId, c.buttonId);
        EXPECT_EQ(lightEffectOfButton(c.zone, c.buttonId), effect);
    }
    // Id 13 has no button; the side numbers its effects on its own.
    EXPECT_EQ(lightEffectOfButton(LightZoneKeyboard, 13), nullptr);
    EXPECT_EQ(lightEffectOf(LightZoneSide, LedSnack), nullptr);
    EXPECT_EQ(lightEffectOf(LightZoneKeyboard, 13), nullptr);
}

} // namespace
