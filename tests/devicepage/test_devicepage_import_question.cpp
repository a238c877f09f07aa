// The import's question about keys that start programs, offscreen: a crafted
// file's paths show every character that draws nothing or looks like a plain
// space as its code, and the question stays on the screen with its answers
// and says how many keys it lists however many a file brings.

#include "DProfilePanel.h"
#include "importLaunchKeysQuestion.h"
#include "visibleText.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// ---- Escaping ------------------------------------------------------------------

struct Escape {
    const char* name;
    QString text;
    QString shown;
};

void PrintTo(const Escape& e, std::ostream* os)
{
    *os << e.name;
}

// Not QString::fromUcs4, which drops a leading byte order mark.
QString ucs4(uint c)
{
    if (!QChar::requiresSurrogates(c))
        return QString(QChar(c));
    return QString(QChar(QChar::highSurrogate(c))).append(QChar(QChar::lowSurrogate(c)));
}

class EscapeTable : public ::testing::TestWithParam<Escape>
{
};

TEST_P(EscapeTable, ShowsEveryCharacterThatDrawsNothingAsItsCode)
{
    EXPECT_EQ(visibleText::escaped(GetParam().text), GetParam().shown);
}

const Escape kEscapes[] = {
    // Characters that draw nothing, each shown as its code.
    {"Hangul filler", QStringLiteral("a") + ucs4(0x3164) + QStringLiteral("b"), QStringLiteral("a\\u3164b")},
    {"Hangul choseong filler", ucs4(0x115F), QStringLiteral("\\u115F")},
    {"Hangul jungseong filler", ucs4(0x1160), QStringLiteral("\\u1160")},
    {"halfwidth Hangul filler", ucs4(0xFFA0), QStringLiteral("\\uFFA0")},
    {"combining grapheme joiner", ucs4(0x034F), QStringLiteral("\\u034F")},
    {"variation selector 16", ucs4(0xFE0F), QStringLiteral("\\uFE0F")},
    {"variation selector 1", ucs4(0xFE00), QStringLiteral("\\uFE00")},
    {"soft hyphen", ucs4(0x00AD), QStringLiteral("\\u00AD")},
    {"Arabic letter mark", ucs4(0x061C), QStringLiteral("\\u061C")},
    {"Khmer inherent vowels", ucs4(0x17B4) + ucs4(0x17B5), QStringLiteral("\\u17B4\\u17B5")},
    {"Mongolian free variation selectors", ucs4(0x180B) + ucs4(0x180D) + ucs4(0x180E) + ucs4(0x180F),
     QStringLiteral("\\u180B\\u180D\\u180E\\u180F")},
    {"zero width space, joiners and marks", ucs4(0x200B) + ucs4(0x200C) + ucs4(0x200D) + ucs4(0x200F),
     QStringLiteral("\\u200B\\u200C\\u200D\\u200F")},
    {"right-to-left override", ucs4(0x202E), QStringLiteral("\\u202E")},
    {"word joiner to nominal digit shapes", ucs4(0x2060) + ucs4(0x2065) + ucs4(0x206F),
     QStringLiteral("\\u2060\\u2065\\u206F")},
    {"byte order mark", ucs4(0xFEFF), QStringLiteral("\\uFEFF")},
    {"reserved specials", ucs4(0xFFF0) + ucs4(0xFFF8), QStringLiteral("\\uFFF0\\uFFF8")},
    {"interlinear annotation marks", ucs4(0xFFF9) + ucs4(0xFFFA) + ucs4(0xFFFB),
     QStringLiteral("\\uFFF9\\uFFFA\\uFFFB")},
    {"object replacement character, in a path that reads as ~/ab/x.sh",
     QStringLiteral("~/a") + ucs4(0xFFFC) + QStringLiteral("b/x.sh"), QStringLiteral("~/a\\uFFFCb/x.sh")},
    {"shorthand format controls", ucs4(0x1BCA0) + ucs4(0x1BCA3), QStringLiteral("\\U0001BCA0\\U0001BCA3")},
    {"musical format controls", ucs4(0x1D173) + ucs4(0x1D17A), QStringLiteral("\\U0001D173\\U0001D17A")},
    {"tags", ucs4(0xE0001) + ucs4(0xE0041), QStringLiteral("\\U000E0001\\U000E0041")},
    {"variation selector 17", ucs4(0xE0100), QStringLiteral("\\U000E0100")},
    {"end of the tag block", ucs4(0xE0FFF), QStringLiteral("\\U000E0FFF")},
    {"a path that reads as abcd",
     QStringLiteral("a") + ucs4(0x3164) + ucs4(0x115F) + QStringLiteral("b") + ucs4(0x034F) + QStringLiteral("c")
         + ucs4(0xFE0F) + QStringLiteral("d"),
     QStringLiteral("a\\u3164\\u115Fb\\u034Fc\\uFE0Fd")},
    // Characters that look like a plain space, each shown as its code.
    {"no-break space", ucs4(0x00A0), QStringLiteral("\\u00A0")},
    {"em space", ucs4(0x2003), QStringLiteral("\\u2003")},
    {"ideographic space", ucs4(0x3000), QStringLiteral("\\u3000")},
    {"blank braille pattern", ucs4(0x2800), QStringLiteral("\\u2800")},
    {"null notehead", ucs4(0x1D159), QStringLiteral("\\U0001D159")},
    {"a path that reads as one with plain spaces",
     QStringLiteral("/home/me/my") + ucs4(0x00A0) + QStringLiteral("tools/run") + ucs4(0x2800)
         + QStringLiteral("me.sh"),
     QStringLiteral("/home/me/my\\u00A0tools/run\\u2800me.sh")},
    // Escaped as before.
    {"tab and line feed", QStringLiteral("a\tb\nc"), QStringLiteral("a\\u0009b\\u000Ac")},
    {"line separator", ucs4(0x2028), QStringLiteral("\\u2028")},
    // What shows as itself stays as it is.
    {"plain path", QStringLiteral("/home/me/bin/run me.sh"), QStringLiteral("/home/me/bin/run me.sh")},
    {"accents, composed and combining", QStringLiteral("caf") + ucs4(0xE9) + QStringLiteral(" cafe") + ucs4(0x0301),
     QStringLiteral("caf") + ucs4(0xE9) + QStringLiteral(" cafe") + ucs4(0x0301)},
    {"Hangul syllables and Han", ucs4(0xD55C) + ucs4(0xAE00) + ucs4(0x65E5),
     ucs4(0xD55C) + ucs4(0xAE00) + ucs4(0x65E5)},
    {"emoji", ucs4(0x1F600), ucs4(0x1F600)},
    {"Arabic letters", ucs4(0x0628) + ucs4(0x064A), ucs4(0x0628) + ucs4(0x064A)},
    {"replacement character", ucs4(0xFFFD), ucs4(0xFFFD)},
};

INSTANTIATE_TEST_SUITE_P(Characters, EscapeTable, ::testing::ValuesIn(kEscapes),
                         [](const ::testing::TestParamInfo<Escape>& info) { return std::to_string(info.index); });

// Every space character Unicode knows, however Qt's tables grow, is shown as
// its code; the plain space alone stays.
TEST(Escape, EverySpaceButThePlainOneIsShownAsItsCode)
{
    QStringList bare;
    for (uint c = 0; c <= 0x10FFFF; ++c) {
        if (QChar::category(c) != QChar::Separator_Space)
            continue;
        const QString shown = visibleText::escaped(ucs4(c));
        if (c == 0x20 ? shown != QStringLiteral(" ") : !shown.startsWith(QLatin1Char('\\')))
            bare << QString::number(c, 16);
    }
    EXPECT_EQ(bare.join(QLatin1Char(' ')).toStdString(), "");
}

// ---- The question ----------------------------------------------------------------

// 80 launch keys, the last ones unlike the rest, as a crafted file would have them.
QStringList manyLaunchKeys(int count = 80)
{
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys << QStringLiteral("F%1: /home/me/.local/bin/helper-%2.sh").arg(i % 24 + 1).arg(i);
    keys.last() = QStringLiteral("Enter: /tmp/payload/run-everything.sh");
    return keys;
}

bool inside(const QRect& outer, const QRect& inner)
{
    return outer.contains(inner.topLeft()) && outer.contains(inner.bottomRight());
}

QRect onScreen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The open question, looked at and answered by `act` from inside its own loop.
bool askWhile(const QStringList& keys, const std::function<void(QWidget* question)>& act)
{
    bool acted = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || acted || !modal->isVisible())
            return;
        acted = true;
        act(modal);
        // A failed look leaves the question open: it is answered No then.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    });
    poll.start(10);
    const bool answer = DProfilePanel::defaultDialogs().confirmImportLaunchKeys(nullptr, keys);
    EXPECT_TRUE(acted);
    return answer;
}

QPushButton* button(QWidget* question, const char* text)
{
    for (QPushButton* b : question->findChildren<QPushButton*>()) {
        if (b->text() == QLatin1String(text))
            return b;
    }
    return nullptr;
}

// What the program asks with: the whole question, its answers and its count
// inside the screen's available geometry, every entry in it.
TEST(ImportQuestion, WithEightyKeysStaysOnTheScreenAndSaysTheCount)
{
    const QStringList keys = manyLaunchKeys();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const bool answer = askWhile(keys, [&](QWidget* question) {
        QApplication::processEvents();
        EXPECT_TRUE(inside(available, question->frameGeometry()))
            << "question " << question->frameGeometry().height() << " high on a screen of " << available.height();
        for (const char* text : {"Yes", "No"}) {
            QPushButton* b = button(question, text);
            ASSERT_TRUE(b) << text;
            EXPECT_TRUE(inside(available, onScreen(b))) << text;
        }
        bool counted = false;
        for (const QLabel* label : question->findChildren<QLabel*>())
            counted = counted || label->text() == ImportLaunchKeysQuestion::countText(80);
        EXPECT_TRUE(counted) << "no label says how many keys are listed";
        auto* list = question->findChild<QListWidget*>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 80);
        EXPECT_EQ(list->item(79)->text(), keys.last());
        QTest::keyClick(question, Qt::Key_Return);
    });
    EXPECT_FALSE(answer) << "No is the default answer";
}

struct Answer {
    const char* name;
    std::function<void(QWidget*)> act;
    bool yes;
};

void PrintTo(const Answer& a, std::ostream* os)
{
    *os << a.name;
}

class AnswerTable : public ::testing::TestWithParam<Answer>
{
};

TEST_P(AnswerTable, OnlyYesImportsTheKeys)
{
    EXPECT_EQ(askWhile(manyLaunchKeys(3), GetParam().act), GetParam().yes);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTable,
    ::testing::Values(Answer{"Yes", [](QWidget* q) { button(q, "Yes")->click(); }, true},
                      Answer{"No", [](QWidget* q) { button(q, "No")->click(); }, false},
                      Answer{"Enter", [](QWidget* q) { QTest::keyClick(q, Qt::Key_Return); }, false},
                      Answer{"Escape", [](QWidget* q) { QTest::keyClick(q, Qt::Key_Escape); }, false},
                      Answer{"Close", [](QWidget* q) { q->close(); }, false}),
    [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

struct Screen {
    const char* name;
    QRect available;
    int keys;
};

void PrintTo(const Screen& s, std::ostream* os)
{
    *os << s.name;
}

class ScreenTable : public ::testing::TestWithParam<Screen>
{
};

// Sized for the screen it is asked on, with room for a window frame: the
// answers inside it, the list scrolled when it cannot show every entry.
TEST_P(ScreenTable, QuestionFitsTheAvailableGeometry)
{
    const Screen s = GetParam();
    QStringList keys = manyLaunchKeys(s.keys);
    // A long path scrolls sideways; it does not widen the question off the screen.
    keys.first() = QStringLiteral("F1: /") + QString(600, QLatin1Char('x'));
    ImportLaunchKeysQuestion question(keys);
    question.fitInto(s.available);
    question.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
    EXPECT_TRUE(inside(s.available, question.frameGeometry()));
    EXPECT_TRUE(inside(s.available, question.geometry())) 
        << question.geometry().x() << "," << question.geometry().y() << " " << question.geometry().width() << "x"
        << question.geometry().height();
    for (QPushButton* b : {question.yesButton(), question.noButton()}) {
        EXPECT_TRUE(inside(question.geometry(), onScreen(b)));
        EXPECT_TRUE(b->isVisible());
    }
    EXPECT_TRUE(question.noButton()->isDefault());
    EXPECT_EQ(question.countLabel()->text(), ImportLaunchKeysQuestion::countText(s.keys));
    EXPECT_TRUE(question.countLabel()->text().contains(QString::number(s.keys)));
    QListWidget* list = question.entryList();
    ASSERT_EQ(list->count(), s.keys);
    // At least a few entries show, and the list scrolls to the rest.
    EXPECT_GE(list->viewport()->height(), 3 * list->sizeHintForRow(0));
    const int shown = list->viewport()->height() / list->sizeHintForRow(0);
    if (shown < s.keys) {
        EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    }
    // The long entry is laid out whole, never cut short with an ellipsis.
    EXPECT_GE(list->visualItemRect(list->item(0)).width(), list->fontMetrics().horizontalAdvance(keys.first()));
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
    list->scrollToBottom();
    const QRect last = list->visualItemRect(list->item(s.keys - 1));
    EXPECT_TRUE(last.top() >= 0 && last.bottom() < list->viewport()->height())
        << last.y() << "+" << last.height() << " in " << list->viewport()->height();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTable,
                         ::testing::Values(Screen{"FullHd", QRect(0, 0, 1920, 1080), 80},
                                           Screen{"FullHdWithTaskBar", QRect(0, 0, 1920, 1040), 80},
                                           Screen{"FullHdWithTopPanel", QRect(0, 24, 1920, 1056), 80},
                                           Screen{"SecondScreen", QRect(1920, 0, 1280, 1024), 80},
                                           Screen{"Small", QRect(0, 0, 800, 600), 80},
                                           Screen{"ThousandKeys", QRect(0, 0, 1920, 1080), 1000},
                                           Screen{"OneKey", QRect(0, 0, 1920, 1080), 1}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

} // namespace
