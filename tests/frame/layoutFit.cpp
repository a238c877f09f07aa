#include "layoutFit.h"

#include "CustomButton.h"
#include "wrappingRadioButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QtMath>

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

void checkButton(QAbstractButton* button, QStringList& faults)
{
    if (auto* custom = qobject_cast<CustomButton*>(button)) {
        checkTextRoom(custom, custom->caption(), CustomButton::captionFont(),
                      custom->captionRect().intersected(custom->rect()), faults);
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

QStringList clippedButtonLabels(QWidget* root)
{
    QStringList faults;
    QList<QPushButton*> buttons = root->findChildren<QPushButton*>();
    if (auto* self = qobject_cast<QPushButton*>(root))
        buttons.prepend(self);
    for (QPushButton* button : buttons) {
        const QString text = button->text();
        if (!shown(button) || text.isEmpty())
            continue;
        // The same button drawn without its text: what differs is the text.
        // Its icon, placed with the text, is drawn blank in both.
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
        if (with.size() != without.size())
            continue;
        QRect ink;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) != without.pixel(x, y))
                    ink |= QRect(x, y, 1, 1);
            }
        }
        const qreal ratio = with.devicePixelRatio();
        ink = QRect(qFloor(ink.x() / ratio), qFloor(ink.y() / ratio), qCeil(ink.width() / ratio),
                    qCeil(ink.height() / ratio));
        QStyleOptionButton opt;
        opt.initFrom(button);
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        // A whole label keeps the button's padding; one that reaches the
        // room's edge runs past it or is cut there by the style.
        if (!ink.isEmpty() && (ink.left() <= room.left() || ink.right() >= room.right()))
            faults << QStringLiteral("%1: \"%2\" drawn over %3..%4, its room is %5..%6")
                          .arg(pathOf(button), text)
                          .arg(ink.left())
                          .arg(ink.right())
                          .arg(room.left())
                          .arg(room.right());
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
