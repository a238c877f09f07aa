// The import's question about keys that start programs; see
// importLaunchKeysQuestion.h.

#include "importLaunchKeysQuestion.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What a window manager may add around the question (title bar, borders);
// the question's own room is the screen's less this.
constexpr int kFrameSide = 8;
constexpr int kFrameTop = 32;
// The list never shrinks below this many lines, so a few entries always show.
constexpr int kFewestLines = 4;
// Nor does the question grow narrower than this, nor wider for its longest
// entry than the widest; the list scrolls sideways through a longer one.
constexpr int kNarrowest = 420;
constexpr int kWidest = 960;

// A list that asks for room for all its entries; the question's layout gives
// it what the screen allows, and it scrolls through the rest.
class WholeList : public QListWidget
{
public:
    using QListWidget::QListWidget;

    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        const int lines = std::max(count(), 1);
        const int width = std::min(std::max(sizeHintForColumn(0), 0), kWidest) + frame
                          + verticalScrollBar()->sizeHint().width();
        const int height = lines * lineHeight() + frame + horizontalScrollBar()->sizeHint().height();
        return QSize(width, height);
    }

    QSize minimumSizeHint() const override
    {
        return QSize(kNarrowest / 2, kFewestLines * lineHeight() + 2 * frameWidth()
                                          + horizontalScrollBar()->sizeHint().height());
    }

private:
    int lineHeight() const { return std::max(count() > 0 ? sizeHintForRow(0) : 0, fontMetrics().height()); }
};

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The texts around the list are the program's, but never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

ImportLaunchKeysQuestion::ImportLaunchKeysQuestion(const QStringList& launchKeys, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Tip"));
    setModal(true);

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);

    m_count = wrappedLabel(countText(launchKeys.size()), this);
    m_list = new WholeList(this);
    m_list->setObjectName(QStringLiteral("launchKeyList"));
    // Each entry on one line, as it was escaped: a long path scrolls sideways
    // rather than wrapping into what could read as two entries.
    m_list->setWordWrap(false);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // List entries are plain text: a file's names are never read as markup.
    m_list->addItems(launchKeys);

    m_yes = new QPushButton(tr("Yes"), this);
    m_no = new QPushButton(tr("No"), this);
    m_yes->setAutoDefault(false);
    m_no->setDefault(true);
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);

    auto* text = new QVBoxLayout;
    text->addWidget(wrappedLabel(tr("The imported profile makes these keys start programs:"), this));
    text->addWidget(m_count);
    text->addWidget(m_list, 1);
    text->addWidget(
        wrappedLabel(tr("Import these keys too? Without them, the rest of the profile is imported."), this));

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    m_no->setFocus();
}

QString ImportLaunchKeysQuestion::countText(int count)
{
    return tr("Keys listed: %1").arg(count);
}

void ImportLaunchKeysQuestion::fitInto(const QRect& available)
{
    const QSize frame(2 * kFrameSide, kFrameTop + kFrameSide);
    const QSize room = available.size() - frame;
    setMaximumSize(room);
    layout()->activate();
    const QSize size = sizeHint().expandedTo(QSize(kNarrowest, 0)).expandedTo(minimumSizeHint()).boundedTo(room);
    resize(size);

    // A window's place is its frame's: the frame is placed inside the screen,
    // centred on the parent's window when there is one, kept inside whatever
    // the parent's place.
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    QRect outer(QPoint(0, 0), size + frame);
    outer.moveCenter(over && over->isVisible() ? over->frameGeometry().center() : available.center());
    outer.moveLeft(std::max(available.left(), std::min(outer.left(), available.right() - outer.width() + 1)));
    outer.moveTop(std::max(available.top(), std::min(outer.top(), available.bottom() - outer.height() + 1)));
    move(outer.topLeft());
}

bool ImportLaunchKeysQuestion::ask(QWidget* parent, const QStringList& launchKeys)
{
    ImportLaunchKeysQuestion question(launchKeys, parent);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        question.fitInto(screen->availableGeometry());
    return question.exec() == QDialog::Accepted;
}
