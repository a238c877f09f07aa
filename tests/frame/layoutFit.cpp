#include "layoutFit.h"

#include "CustomButton.h"
#include "wrappingRadioButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace layoutfit {

namespace {

// Antialiased ink a pixel past its room (the marks above and below Arabic
// letters) reads the same; more is a cut.
const int kInkTolerance = 1;

QString pathOf(const QWidget* w)
{
    QStringList names;
    for (const QObject* o = w; o; o = o->parent())
        names.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
    return names.join(QLatin1Char('/'));
}

QString fault(const QWidget* w, const QString& text, const QSize& needed, const QSize& room)
{
    return QStringLiteral("%1: \"%2\" needs %3 x %4, has %5 x %6")
        .arg(pathOf(w), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// Shown on screen, as far as the widget tree can tell.
bool shown(const QWidget* w)
{
    return w->isVisible() && w->width() > 0 && w->height() > 0;
}

// The size the text takes on one line per line break, without elision. A
// single line is as high as its ink: a line box a pixel or two taller than
// its room (as in the tall CJK fonts) cuts nothing.
QSize plainTextSize(const QString& text, const QFont& font, int flags = 0)
{
    const QFontMetrics metrics(font);
    QSize size = metrics.size(flags, text);
    // Letters from a fallback font may ink past the widget font's own line
    // (Arabic marks); a layout can only go by that line.
    if (!text.contains(QLatin1Char('\n')))
        size.setHeight(qMin(metrics.height(),
                            metrics.tightBoundingRect(QString(text).remove(QLatin1Char('&'))).height()));
    return size;
}

void checkLabel(QLabel* label, QStringList& faults)
{
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || label->movie())
        return;
    const int m = label->margin();
    QRect room = label->contentsRect().adjusted(m, m, -m, -m);
    if (label->indent() > 0)
        room.adjust(label->indent(), 0, 0, 0);
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QSize needed;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (label->wordWrap())
            doc.setTextWidth(room.width());
        needed = QSize(qCeil(label->wordWrap() ? doc.size().width() : doc.idealWidth()), qCeil(doc.size().height()));
    } else if (label->wordWrap()) {
        needed = QFontMetrics(label->font())
                     .boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap | Qt::AlignLeft, text)
                     .size();
    } else {
        needed = plainTextSize(text, label->font());
        if (!rich && !text.contains(QLatin1Char('\n')) && !fitsWidth(text, label->font(), room.width()))
            needed.setWidth(qMax(needed.width(), room.width() + 1));
    }
    if (needed.width() > room.width() || needed.height() > room.height() + kInkTolerance)
        faults << fault(label, text, needed, room.size());
}

void checkTextRoom(QWidget* w, const QString& text, const QFont& font, const QRect& room, QStringList& faults)
{
    if (text.isEmpty())
        return;
    const QSize needed = plainTextSize(text, font, Qt::TextShowMnemonic);
    if (needed.width() > room.width() || needed.height() > room.height() + kInkTolerance
        || !fitsWidth(QString(text).remove(QLatin1Char('&')), font, room.width()))
        faults << fault(w, text, needed, room.size());
}

// How wide the caption the button paints is, from its pixels: the button is
// drawn wide enough to show the caption whole, and the caption is what
// differs from the background right of its icon. The font's metrics alone
// can miss what the widget's own screen draws wider.
int paintedCaptionWidth(CustomButton* button)
{
    const QSize size = button->size();
    button->resize(size.width() + 1000, size.height());
    const QImage wide = button->grab().toImage();
    button->resize(size);
    const qreal ratio = wide.devicePixelRatio();
    const QRgb background = wide.pixel(wide.width() - 1, wide.height() / 2);
    QRect ink;
    for (int y = 0; y < wide.height(); ++y) {
        for (int x = qRound(button->captionRect().left() * ratio); x < wide.width(); ++x) {
            if (wide.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return qCeil(ink.width() / ratio);
}

void checkButton(QAbstractButton* button, QStringList& faults)
{
    if (auto* custom = qobject_cast<CustomButton*>(button)) {
        const QRect room = custom->captionRect().intersected(custom->rect());
        checkTextRoom(custom, custom->caption(), CustomButton::captionFont(), room, faults);
        const int painted = paintedCaptionWidth(custom);
        if (painted > room.width())
            faults << fault(custom, custom->caption(), QSize(painted, room.height()), room.size());
        return;
    }
    const QString text = button->text();
    if (text.isEmpty())
        return;
    if (auto* wrapping = qobject_cast<WrappingRadioButton*>(button)) {
        const QStringList lines = wrapping->captionLines(wrapping->width());
        const int needed = wrapping->heightForWidth(wrapping->width());
        if (needed > wrapping->height())
            faults << fault(wrapping, text, QSize(wrapping->width(), needed), wrapping->size());
        QStyleOptionButton opt;
        opt.initFrom(wrapping);
        const int room = wrapping->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, wrapping).width();
        for (const QString& line : lines)
            checkTextRoom(wrapping, line, wrapping->font(), QRect(0, 0, room, wrapping->height()), faults);
        return;
    }
    if (qobject_cast<QToolButton*>(button)) {
        // A tool button draws its text over its whole width (a key of the
        // soft keyboard): a pixel of room on each side.
        if (button->icon().isNull())
            checkTextRoom(button, text, button->font(), button->rect().adjusted(1, 0, -1, 0), faults);
        return;
    }
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = text;
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    QStyle::SubElement contents;
    if (qobject_cast<QPushButton*>(button))
        contents = QStyle::SE_PushButtonContents;
    else if (qobject_cast<QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else
        return;
    QRect room = button->style()->subElementRect(contents, &opt, button);
    if (!opt.icon.isNull() && contents == QStyle::SE_PushButtonContents)
        room.adjust(opt.iconSize.width() + 4, 0, 0, 0);
    checkTextRoom(button, text, button->font(), room, faults);
}

void checkCombo(QComboBox* combo, QStringList& faults)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.currentText = combo->currentText();
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    // Every entry, not only the current one: each is shown there once chosen.
    for (int i = 0; i < combo->count(); ++i)
        checkTextRoom(combo, combo->itemText(i), combo->font(), room, faults);
}

} // namespace

bool fitsWidth(const QString& text, const QFont& font, int width)
{
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width) == text;
}

QStringList cutTexts(QWidget* root)
{
    QStringList faults;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        if (!shown(w))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label, faults);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            checkButton(button, faults);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            checkCombo(combo, faults);
    }
    return faults;
}

namespace {

// Room between a box's border and what is drawn in it; less reads as touching.
const int kBorderGap = 3;

// The framed box w sits in directly, or nullptr.
QFrame* framedBoxOf(QWidget* w)
{
    auto* box = qobject_cast<QFrame*>(w->parentWidget());
    if (!box || box->frameShape() == QFrame::NoFrame || box->frameWidth() == 0)
        return nullptr;
    return box;
}

QString borderFault(QWidget* w, const QString& what, const QRect& drawn, const QFrame* box)
{
    const QRect inside = box->contentsRect();
    return QStringLiteral("%1: %2 at %3,%4 %5 x %6 is not %7 px inside its box's border (%8,%9 %10 x %11)")
        .arg(pathOf(w), what)
        .arg(drawn.x())
        .arg(drawn.y())
        .arg(drawn.width())
        .arg(drawn.height())
        .arg(kBorderGap)
        .arg(inside.x())
        .arg(inside.y())
        .arg(inside.width())
        .arg(inside.height());
}

} // namespace

QStringList titlesOnBorders(QWidget* root)
{
    QStringList faults;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        QFrame* box = framedBoxOf(label);
        if (!box || !shown(label) || label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
            continue;
        const int m = label->margin();
        const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
        const QSize text = plainTextSize(label->text(), label->font()).boundedTo(room.size());
        const QRect drawn =
            QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, room).translated(label->pos());
        if (!box->contentsRect().adjusted(kBorderGap, kBorderGap, -kBorderGap, -kBorderGap).contains(drawn))
            faults << borderFault(label, QStringLiteral("\"%1\"").arg(label->text()), drawn, box);
    }
    return faults;
}

QStringList wrappedHeadings(QWidget* root)
{
    QStringList faults;
    QList<QLabel*> labels = root->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        const QString text = label->text();
        if (!shown(label) || !label->wordWrap() || text.isEmpty() || Qt::mightBeRichText(text)
            || QFontInfo(label->font()).pixelSize() <= QFontInfo(QApplication::font(label)).pixelSize())
            continue;
        const QFontMetrics metrics(label->font());
        const int width = label->contentsRect().width() - 2 * label->margin();
        const int lines = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height()
                          / metrics.lineSpacing();
        if (lines > 1)
            faults << QStringLiteral("%1: \"%2\" wraps onto %3 lines in %4 px").arg(pathOf(label), text).arg(lines).arg(width);
    }
    return faults;
}

QStringList indicatorsOnBorders(QWidget* root)
{
    QStringList faults;
    QList<QAbstractButton*> buttons = root->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        if ((!radio && !qobject_cast<QCheckBox*>(button)) || !shown(button))
            continue;
        QFrame* box = framedBoxOf(button);
        if (!box)
            continue;
        QStyleOptionButton opt;
        opt.initFrom(button);
        const QRect indicator =
            button->style()
                ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, button)
                .translated(button->pos());
        if (!box->contentsRect().adjusted(kBorderGap, kBorderGap, -kBorderGap, -kBorderGap).contains(indicator))
            faults << borderFault(button, QStringLiteral("indicator"), indicator, box);
    }
    return faults;
}

namespace {

// The bounding box of the pixels in which two drawings of the same size
// differ, in device-independent pixels: what one drew that the other did not.
QRect inkBetween(const QImage& with, const QImage& without)
{
    QRect ink;
    if (with.size() != without.size())
        return ink;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
        }
    }
    if (ink.isEmpty())
        return ink;
    const qreal ratio = with.devicePixelRatio();
    return QRect(qFloor(ink.x() / ratio), qFloor(ink.y() / ratio), qCeil(ink.width() / ratio),
                 qCeil(ink.height() / ratio));
}

// Where the style draws the button's label, in the button's coordinates:
// the same button drawn without its text, what differs is the text. Its
// icon, placed with the text, is drawn blank in both. The drawing without
// the text goes to empty, when asked for.
QRect labelInk(QPushButton* button, QImage* empty = nullptr)
{
    const QString text = button->text();
    const QIcon icon = button->icon();
    if (!icon.isNull()) {
        QPixmap blank(icon.actualSize(button->iconSize()));
        blank.fill(Qt::transparent);
        button->setIcon(QIcon(blank));
    }
    const QImage with = button->grab().toImage();
    button->setText(QString());
    const QImage without = button->grab().toImage();
    button->setText(text);
    button->setIcon(icon);
    if (empty)
        *empty = without;
    return inkBetween(with, without);
}

QList<QPushButton*> pushButtonsUnder(QWidget* root)
{
    QList<QPushButton*> buttons = root->findChildren<QPushButton*>();
    if (auto* self = qobject_cast<QPushButton*>(root))
        buttons.prepend(self);
    return buttons;
}

// The combo box drawn as its paint event draws it, showing text.
QImage drawnCombo(QComboBox* combo, const QString& text)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.iconSize = combo->iconSize();
    opt.currentText = text;
    QImage image(combo->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // As a painter opened on the widget: the text is aligned by the
    // painter's direction.
    painter.setLayoutDirection(combo->layoutDirection());
    painter.setFont(combo->font());
    painter.setPen(combo->palette().color(QPalette::Text));
    combo->style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &painter, combo);
    combo->style()->drawControl(QStyle::CE_ComboBoxLabel, &opt, &painter, combo);
    return image;
}

// The inner edges of the border drawn around an empty box, on row y: from
// each side inwards, the first pixel of the colour the box has at its middle.
std::pair<int, int> innerEdgesOnRow(const QImage& image, int y)
{
    const QRgb inside = image.pixel(image.width() / 2, y);
    int left = 0;
    while (left < image.width() / 2 && image.pixel(left, y) != inside)
        ++left;
    int right = image.width() - 1;
    while (right > image.width() / 2 && image.pixel(right, y) != inside)
        --right;
    return {left, right};
}

} // namespace

QStringList clippedButtonLabels(QWidget* root)
{
    QStringList faults;
    for (QPushButton* button : pushButtonsUnder(root)) {
        const QString text = button->text();
        if (!shown(button) || text.isEmpty())
            continue;
        QImage empty;
        const QRect ink = labelInk(button, &empty);
        if (ink.isEmpty())
            continue;
        // The edges the user sees: the inner side of the border the style
        // draws around the label. A button that draws none there (a link,
        // a tab of a strip) has no edge for its label to keep room from.
        const qreal ratio = empty.devicePixelRatio();
        const auto edges = innerEdgesOnRow(empty, qRound(ink.center().y() * ratio));
        const int left = qCeil(edges.first / ratio);
        const int right = qFloor(edges.second / ratio);
        if (left == 0 && right == button->width() - 1)
            continue;
        const int spare = qMin(ink.left() - left, right - ink.right());
        if (spare < kLabelSpare)
            faults << QStringLiteral("%1: \"%2\" drawn over %3..%4 inside the border's %5..%6, %7 px to spare")
                          .arg(pathOf(button), text)
                          .arg(ink.left())
                          .arg(ink.right())
                          .arg(left)
                          .arg(right)
                          .arg(spare);
    }
    return faults;
}

QStringList crampedComboTexts(QWidget* root)
{
    QStringList faults;
    QList<QComboBox*> combos = root->findChildren<QComboBox*>();
    if (auto* self = qobject_cast<QComboBox*>(root))
        combos.prepend(self);
    for (QComboBox* combo : combos) {
        // An editable box shows its text in a line edit of its own.
        if (!shown(combo) || combo->isEditable())
            continue;
        const QImage empty = drawnCombo(combo, QString());
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.frame = combo->hasFrame();
        const QRect arrow =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo);
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            const QRect ink = inkBetween(drawnCombo(combo, text), empty);
            if (ink.isEmpty())
                continue;
            const auto edges = innerEdgesOnRow(empty, ink.center().y());
            const int spare = qMin(ink.left() - edges.first, edges.second - ink.right());
            if (spare < kComboTextSpare || ink.intersects(arrow))
                faults << QStringLiteral("%1: \"%2\" drawn over %3..%4 inside the border's %5..%6, the arrow at "
                                         "%7..%8, %9 px to spare")
                              .arg(pathOf(combo), text)
                              .arg(ink.left())
                              .arg(ink.right())
                              .arg(edges.first)
                              .arg(edges.second)
                              .arg(arrow.left())
                              .arg(arrow.right())
                              .arg(spare);
        }
    }
    return faults;
}

namespace {

// A break inside a word: between two characters that are neither blanks nor
// of a script that breaks between its letters.
bool splitsAWord(const QString& text, int at)
{
    if (at <= 0 || at >= text.size())
        return false;
    auto joins = [](QChar c) {
        const QChar::Script script = c.script();
        return !c.isSpace() && script != QChar::Script_Han && script != QChar::Script_Hiragana
               && script != QChar::Script_Katakana && script != QChar::Script_Hangul
               && c.decompositionTag() != QChar::Wide && c.decompositionTag() != QChar::Narrow;
    };
    return joins(text.at(at - 1)) && joins(text.at(at)) && text.at(at - 1).direction() != QChar::DirPDI
           && text.at(at).direction() != QChar::DirLRI;
}

template <typename Edit>
void checkPlaceholder(Edit* edit, QStringList& faults)
{
    const QString text = edit->placeholderText();
    if (!shown(edit) || text.isEmpty() || !edit->document()->isEmpty())
        return;
    const QImage with = edit->grab().toImage();
    edit->setPlaceholderText(QString());
    const QImage without = edit->grab().toImage();
    edit->setPlaceholderText(text);
    const QRect ink = inkBetween(with, without);
    if (ink.isEmpty())
        return;
    const qreal ratio = without.devicePixelRatio();
    const auto edges = innerEdgesOnRow(without, qRound(ink.center().y() * ratio));
    const int spare = qMin(qFloor(ink.left() - edges.first / ratio), qFloor(edges.second / ratio - ink.right()));
    // The room the box gives what is typed in it, on either side: a
    // placeholder closer to the border than the text that replaces it sits
    // on the line (right-to-left, where the box keeps no margin for it).
    const int margin = int(edit->document()->documentMargin());
    const int room = qMax(kComboTextSpare, margin);
    if (spare < room)
        faults << QStringLiteral("%1: placeholder \"%2\" drawn over %3..%4 inside the border's %5..%6, %7 px to "
                                 "spare of the %8 the box keeps")
                      .arg(pathOf(edit), text)
                      .arg(ink.left())
                      .arg(ink.right())
                      .arg(edges.first)
                      .arg(edges.second)
                      .arg(spare)
                      .arg(room);
    // Laid out as the edit draws it: wrapped at words in its viewport.
    QTextLayout layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), edit->font());
    QTextOption option(Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(edit->viewport()->width() - 2 * margin);
        const int end = line.textStart() + line.textLength();
        if (splitsAWord(text, end))
            faults << QStringLiteral("%1: placeholder \"%2\" split after \"%3\"").arg(pathOf(edit), text, text.left(end));
    }
    layout.endLayout();
}

} // namespace

QStringList crampedPlaceholders(QWidget* root)
{
    QStringList faults;
    for (QPlainTextEdit* edit : root->findChildren<QPlainTextEdit*>())
        checkPlaceholder(edit, faults);
    for (QTextEdit* edit : root->findChildren<QTextEdit*>())
        checkPlaceholder(edit, faults);
    return faults;
}

namespace {

// The shown tabs of each strip under root: checkable push buttons of one
// exclusive group, each with a label.
QList<QList<QPushButton*>> tabStrips(QWidget* root)
{
    QHash<QButtonGroup*, QList<QPushButton*>> strips;
    for (QPushButton* button : pushButtonsUnder(root)) {
        QButtonGroup* group = button->group();
        if (shown(button) && button->isCheckable() && group && group->exclusive() && !button->text().isEmpty())
            strips[group] << button;
    }
    return strips.values();
}

} // namespace

QStringList crampedTabs(QWidget* root)
{
    QStringList faults;
    for (const QList<QPushButton*>& tabs : tabStrips(root)) {
        QWidget* window = tabs.first()->window();
        const QImage shot = window->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        for (QPushButton* tab : tabs) {
            const QRect ink = labelInk(tab);
            if (ink.isEmpty())
                continue;
            // Beside the label on its middle row, the first pixel of another
            // colour than the tab's, in the tab or past its edge, is the
            // nearest line the label is read against: a border, a
            // highlight's edge, a neighbour's text.
            const QPoint origin = tab->mapTo(window, QPoint(0, 0)) * ratio;
            const int row = origin.y() + qRound(ink.center().y() * ratio);
            auto room = [&](int from, int step) {
                if (from < 0 || from >= shot.width() || row < 0 || row >= shot.height())
                    return kLabelSpare; // the label ends at the window's edge
                const QRgb ground = shot.pixel(from, row);
                int spare = 0;
                for (int x = from; x >= 0 && x < shot.width(); x += step, ++spare) {
                    if (shot.pixel(x, row) != ground)
                        return qFloor(spare / ratio);
                }
                return kLabelSpare; // nothing drawn up to the window's edge
            };
            const int left = room(origin.x() + qRound(ink.left() * ratio) - 1, -1);
            const int right = room(origin.x() + qRound((ink.right() + 1) * ratio), 1);
            if (qMin(left, right) < kLabelSpare)
                faults << QStringLiteral("%1: \"%2\" has %3 px to its left and %4 px to its right before the "
                                         "next line drawn beside it")
                              .arg(pathOf(tab), tab->text())
                              .arg(left)
                              .arg(right);
        }
    }
    return faults;
}

QStringList touchingTabs(QWidget* root)
{
    QStringList faults;
    for (QList<QPushButton*> tabs : tabStrips(root)) {
        QWidget* window = tabs.first()->window();
        std::sort(tabs.begin(), tabs.end(), [window](QWidget* a, QWidget* b) {
            return a->mapTo(window, QPoint(0, 0)).x() < b->mapTo(window, QPoint(0, 0)).x();
        });
        QList<QRect> inks;
        for (QPushButton* tab : tabs)
            inks << labelInk(tab).translated(tab->mapTo(window, QPoint(0, 0)));
        for (int i = 0; i + 1 < tabs.size(); ++i) {
            const QRect& a = inks[i];
            const QRect& b = inks[i + 1];
            // Tabs one above the other are not neighbours in a strip.
            if (a.isEmpty() || b.isEmpty() || a.bottom() < b.top() || b.bottom() < a.top())
                continue;
            const int gap = b.left() - a.right() - 1;
            if (gap < kTabGap)
                faults << QStringLiteral("%1: \"%2\" and \"%3\" are %4 px apart")
                              .arg(pathOf(tabs[i]), tabs[i]->text(), tabs[i + 1]->text())
                              .arg(gap);
        }
    }
    return faults;
}

QStringList paintingsOnBorders(QWidget* root)
{
    QStringList faults;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        QFrame* box = framedBoxOf(w);
        // Labels and buttons have finders of their own; a frame's own
        // painting is its border or a dividing line, which meets the box's
        // border on purpose.
        if (!box || !shown(w) || qobject_cast<QFrame*>(w) || qobject_cast<QAbstractButton*>(w))
            continue;
        // Only what the widget paints itself: neither its background nor
        // its children.
        QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        QRect ink;
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0) {
                    ink |= QRect(x, y, 1, 1);
                    ++inked;
                }
            }
        }
        // A painting that covers most of where it lies is a surface (a
        // colour field) that may reach the border; marks (a title, ticks)
        // leave most of theirs empty.
        if (ink.isEmpty() || 2 * inked > ink.width() * ink.height())
            continue;
        const QRect drawn = ink.translated(w->pos());
        if (!box->contentsRect().adjusted(kBorderGap, kBorderGap, -kBorderGap, -kBorderGap).contains(drawn))
            faults << borderFault(w, QStringLiteral("its painting"), drawn, box);
    }
    return faults;
}

QStringList widerThanTheirPanel(QWidget* root)
{
    QStringList faults;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        QWidget* panel = w->parentWidget();
        if (!shown(w) || w->isWindow() || !panel || !panel->layout() || panel->layout()->indexOf(w) < 0)
            continue;
        if (w->x() < 0 || w->geometry().right() > panel->rect().right())
            faults << QStringLiteral("%1: %2 px wide from x %3 in a panel %4 px wide")
                          .arg(pathOf(w))
                          .arg(w->width())
                          .arg(w->x())
                          .arg(panel->width());
    }
    return faults;
}

QStringList overlappingSiblings(QWidget* root)
{
    QStringList faults;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* parent : all) {
        if (!shown(parent))
            continue;
        QList<QWidget*> children;
        for (QObject* o : parent->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            // A layer that lets every click through draws over its siblings
            // on purpose (the live colours over the keys).
            if (c && !c->isWindow() && shown(c) && !c->testAttribute(Qt::WA_TransparentForMouseEvents))
                children << c;
        }
        // A widget placed by hand over one the layout places (the keys over
        // the keyboard's picture, a toast over its page) is there on purpose;
        // two that the layout places, or two placed by hand, must not meet.
        const QLayout* layout = parent->layout();
        auto managed = [layout](QWidget* c) { return layout && layout->indexOf(c) >= 0; };
        for (int i = 0; i < children.size(); ++i) {
            for (int j = i + 1; j < children.size(); ++j) {
                if (managed(children[i]) != managed(children[j]))
                    continue;
                const QRect both = children[i]->geometry().intersected(children[j]->geometry());
                if (!both.isEmpty())
                    faults << QStringLiteral("%1 and %2 overlap in %3 x %4")
                                  .arg(pathOf(children[i]), children[j]->objectName().isEmpty()
                                                                      ? QLatin1String(children[j]->metaObject()->className())
                                                                      : children[j]->objectName())
                                  .arg(both.width())
                                  .arg(both.height());
            }
        }
    }
    return faults;
}

} // namespace layoutfit
