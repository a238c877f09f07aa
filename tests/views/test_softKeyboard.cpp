// The soft keyboard built from its layout file: keys, captions, glyph keys,
// and which clicks leave a key highlighted.
#include "DSoftKeyboardPage.h"

#include "SoftKeyboardButCustom.h"
#include "viewsTestSupport.h"

#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Style sheet the tests expect on a key that is neither hovered nor selected.
const char* const kNormal = "color:#c3c3c3; border-bottom: 1px solid #7F8386; border-radius:3px;background-color:#4b4b4b;";
// Style sheet a key carries while the mouse is over it, and afterwards when the click selected it.
const char* const kHighlighted = "color:#FF3135; border-bottom: 1px solid #FF3135; border-radius:3px;background-color:#4b4b4b;";

// Each test gets a fresh page with its layout already loaded, so no selection or mode leaks
// between tests.
class SoftKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = std::make_unique<DSoftKeyboardPage>();
        // The spy must exist before loadKeyboardInfo runs, since the load signal is expected to be
        // emitted during that call.
        QSignalSpy loaded(page.get(), &DSoftKeyboardPage::sigSoftKeyboardAlreadyLoad);
        page->loadKeyboardInfo();
        // A fatal assertion in SetUp skips the test body, so no test runs against a page that did
        // not load.
        ASSERT_EQ(loaded.count(), 1);
        // Created only after loading, so the spy counts just the clicks made by the test itself.
        clicked = std::make_unique<QSignalSpy>(page.get(), &DSoftKeyboardPage::sigSoftKeyboardClicked);
    }
    // Searches every button below the page for the one whose keyDec matches the usage; it returns
    // the first match, or nullptr when no button has it.
    SoftKeyboardButCustom* key(int usage) const
    {
        for (SoftKeyboardButCustom* k : page->findChildren<SoftKeyboardButCustom*>()) {
            if (k->keyDec() == usage)
                return k;
        }
        return nullptr;
    }
    std::unique_ptr<DSoftKeyboardPage> page;
    std::unique_ptr<QSignalSpy> clicked;
};

TEST_F(SoftKeyboard, Has103KeysAndAMapEntryForEach)
{
    EXPECT_EQ(page->size(), QSize(700, 150));
    const QList<SoftKeyboardButCustom*> keys = page->findChildren<SoftKeyboardButCustom*>();
    EXPECT_EQ(keys.size(), 103);
    QSet<int> usages;
    for (const SoftKeyboardButCustom* k : keys) {
        usages.insert(k->keyDec());
        EXPECT_EQ(k->parentWidget(), page.get());
    }
    // A set as large as the button list proves no two buttons share a usage, which key() depends
    // on to find exactly one.
    EXPECT_EQ(usages.size(), 103);
    const QMap<int, QString> map = page->keyNameMap();
    EXPECT_EQ(map.size(), 103);
    EXPECT_FALSE(map.contains(231));  // right Windows is not on the soft keyboard
    EXPECT_EQ(map.value(41), QStringLiteral("Esc"));
    EXPECT_EQ(map.value(53), QStringLiteral("`~"));
    EXPECT_EQ(map.value(88), QStringLiteral("Ent"));
}

TEST_F(SoftKeyboard, KeysSitWhereTheFileSays)
{
    // Num + (87) is 45 pixels high, spanning two rows, while the single-row keys here are 21 high.
    EXPECT_EQ(key(41)->geometry(), QRect(15, 2, 23, 21));
    EXPECT_EQ(key(44)->geometry(), QRect(124, 127, 234, 21));
    EXPECT_EQ(key(87)->geometry(), QRect(665, 55, 23, 45));
    EXPECT_EQ(key(229)->geometry(), QRect(384, 103, 79, 21));
}

TEST_F(SoftKeyboard, BackslashAndQuoteCaptions)
{
    // In C++ source these literals are a backslash followed by a bar, and a quote, a space and a
    // double quote; the button text and the map entry must both match.
    EXPECT_EQ(key(49)->text(), QStringLiteral("\\|"));
    EXPECT_EQ(page->keyNameMap().value(49), QStringLiteral("\\|"));
    EXPECT_EQ(key(52)->text(), QStringLiteral("' \""));
    EXPECT_EQ(page->keyNameMap().value(52), QStringLiteral("' \""));
}

TEST_F(SoftKeyboard, GlyphKeysShowIconsButReportTheirCaptions)
{
    // The button text is a single FontAwesome code point, yet the click signal below carries the
    // word caption from the map.
    EXPECT_EQ(key(227)->text(), QString(QChar(0xF17A)));
    EXPECT_EQ(key(101)->text(), QString(QChar(0xF15C)));
    EXPECT_EQ(key(227)->font().family(), QStringLiteral("FontAwesome"));
    key(227)->click();
    key(101)->click();
    // A fatal assertion, so at(0) and at(1) are never read when fewer signals arrived.
    ASSERT_EQ(clicked->count(), 2);
    EXPECT_EQ(clicked->at(0), (QList<QVariant>{227, QStringLiteral("Win")}));
    EXPECT_EQ(clicked->at(1), (QList<QVariant>{101, QStringLiteral("Context Menu")}));
}

// One row of the mode table: the mode and the multi-select flag set before the click, and whether
// key A is still highlighted after the mouse leaves.
struct SelectCase {
    int selectMode;
    bool multiSelect;
    bool staysHighlighted;
};

class SoftKeyboardSelect : public SoftKeyboard, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SoftKeyboardSelect, ClickHighlightsOnlyInCombinationMultiSelect)
{
    const SelectCase& c = GetParam();
    page->setSelectMode(c.selectMode);
    page->setMultiSelect(c.multiSelect);
    // Usage 4 is the A key, as the expected signal shows.
    SoftKeyboardButCustom* a = key(4);
    viewsTest::enter(a);
    EXPECT_EQ(a->styleSheet(), QLatin1String(kHighlighted));
    a->click();
    viewsTest::leave(a);
    ASSERT_EQ(clicked->count(), 1);  // every mode reports the click
    EXPECT_EQ(clicked->at(0), (QList<QVariant>{4, QStringLiteral("A")}));
    // According to the table, only select mode 1 with multi-select keeps the highlight once the
    // mouse has left.
    EXPECT_EQ(a->styleSheet(), QLatin1String(c.staysHighlighted ? kHighlighted : kNormal));

    // the highlight outlives mode changes until the selection is cleared
    page->setSelectMode(2);
    // Mode 2 without multi-select never keeps a highlight on its own, so any highlight left after
    // this fresh hover comes from the earlier click.
    page->setMultiSelect(false);
    viewsTest::enter(a);
    viewsTest::leave(a);
    EXPECT_EQ(a->styleSheet(), QLatin1String(c.staysHighlighted ? kHighlighted : kNormal));
    page->clearSelection();
    EXPECT_EQ(a->styleSheet(), QLatin1String(kNormal));
    // After clearing, a new hover and leave must also end in the normal style, so the cleared key
    // keeps no selection.
    viewsTest::enter(a);
    viewsTest::leave(a);
    EXPECT_EQ(a->styleSheet(), QLatin1String(kNormal));
}

// Seven cases; only {1, true} expects the key to stay highlighted.
INSTANTIATE_TEST_SUITE_P(Table, SoftKeyboardSelect,
    ::testing::Values(SelectCase{-1, false, false}, SelectCase{0, false, false}, SelectCase{0, true, false},
                      SelectCase{1, false, false}, SelectCase{1, true, true}, SelectCase{2, false, false},
                      SelectCase{2, true, false}));

TEST_F(SoftKeyboard, ClearSelectionReturnsEverySelectedKey)
{
    page->setSelectMode(1);
    page->setMultiSelect(true);
    // These keys are clicked without a hover first, so any highlight they show comes from the
    // selection alone.
    for (int usage : {224, 226, 4})
        key(usage)->click();
    for (int usage : {224, 226, 4})
        EXPECT_EQ(key(usage)->styleSheet(), QLatin1String(kHighlighted)) << usage;
    // Clearing resets every selected key, not only the last one clicked.
    page->clearSelection();
    for (int usage : {224, 226, 4})
        EXPECT_EQ(key(usage)->styleSheet(), QLatin1String(kNormal)) << usage;
}

}  // namespace
