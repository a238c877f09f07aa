// The list of assigned keys (see the header). The old container goes through
// the event loop, so a rebuild started by a click on one of its own tiles
// never deletes the tile under the click.

#include "DCustomEventListPage.h"

#include "DCustomEventWidget.h"
#include "keyFunctionKinds.h"
#include "profileView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

// Builds a stack of two pages: a scrolling list that holds the current event widget, and a centred
// tip for a profile with no assigned keys.
DCustomEventListPage::DCustomEventListPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DCustomEventListPage"));
    setFixedSize(700, 150);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setStyleSheet(QStringLiteral(
        "#frame{border-radius:8px;border:1px solid rgb(33,33,33);background-color:rgb(25,25,25);}"));
    layout->addWidget(frame);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(5, 0, 5, 0);
    m_stack = new QStackedWidget(frame);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    frameLayout->addWidget(m_stack);

    m_listPage = new QWidget(m_stack);
    m_listPage->setObjectName(QStringLiteral("page_CustomList"));
    auto* listPageLayout = new QHBoxLayout(m_listPage);
    listPageLayout->setContentsMargins(0, 0, 0, 0);
    auto* scrollArea = new QScrollArea(m_listPage);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setStyleSheet(QStringLiteral("#scrollAreaWidgetContents{background-color:rgb(25,25,25);}"));
    m_listLayout = new QVBoxLayout(contents);
    m_listLayout->setSpacing(0);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    // The trailing stretch keeps the event widget at the top of the scroll area instead of spread
    // over its height.
    m_listLayout->addStretch();
    scrollArea->setWidget(contents);
    listPageLayout->addWidget(scrollArea);

    m_emptyPage = new QWidget(m_stack);
    m_emptyPage->setObjectName(QStringLiteral("page_NoHave"));
    auto* emptyLayout = new QHBoxLayout(m_emptyPage);
    m_tip = new QLabel(m_emptyPage);
    m_tip->setObjectName(QStringLiteral("label_Tip"));
    m_tip->setAlignment(Qt::AlignCenter);
    m_tip->setStyleSheet(QStringLiteral("color:rgb(255,49,53);font:75 16pt \"微软雅黑\";"));
    emptyLayout->addWidget(m_tip);

    m_stack->addWidget(m_listPage);
    m_stack->addWidget(m_emptyPage);
    // The list page shows first. The tip appears only when an event widget reports that it has no
    // entries.
    m_stack->setCurrentWidget(m_listPage);
    retranslate();
}

DCustomEventListPage::~DCustomEventListPage() = default;

void DCustomEventListPage::retranslate()
{
    m_tip->setText(tr("No custom features added"));
}

bool DCustomEventListPage::showsEmptyTip() const
{
    return m_stack->currentWidget() == m_emptyPage;
}

void DCustomEventListPage::onCustomEventListIsEmpty()
{
    m_stack->setCurrentWidget(m_emptyPage);
}

void DCustomEventListPage::showCustomEvents(const profileView* profile, const QByteArray& profileKey,
                                            QMap<int, QString> keyNameMap,
                                            const std::optional<QSet<int>>& keyboardKeys)
{
    if (!profile)
        return;
    m_stack->setCurrentWidget(m_listPage);
    // The old widget leaves the layout and is hidden at once, so it neither takes space nor shows
    // until its deferred deletion runs.
    if (m_eventWidget) {
        m_listLayout->removeWidget(m_eventWidget);
        m_eventWidget->hide();
        m_eventWidget->deleteLater();
    }
    m_eventWidget = new DCustomEventWidget(m_listLayout->parentWidget());
    // count() - 1 puts the widget just before the stretch added in the constructor.
    m_listLayout->insertWidget(m_listLayout->count() - 1, m_eventWidget);
    // Tile clicks and the empty report are forwarded from each new widget, because the old
    // widget's connections go with it.
    connect(m_eventWidget, &DCustomEventWidget::sigCustomEventItemMouseClicked, this,
            &DCustomEventListPage::sigCustomEventItemMouseClicked);
    connect(m_eventWidget, &DCustomEventWidget::sigCustomEventListIsEmpty, this,
            &DCustomEventListPage::onCustomEventListIsEmpty);
    // A file that is not there shows neither tiles nor the tip.
    const std::optional<QList<profileKeyEntry>> keys = profile->keyEntries(profileKey);
    if (!keys)
        return;
    const QList<profileEntry> profiles = profile->profileEntries();
    std::vector<DCustomEventWidget::Entry> entries;
    for (const profileKeyEntry& key : *keys) {
        // Keys absent from the given keyboard set are skipped. Without a set, every key in the
        // profile is listed.
        if (keyboardKeys && !keyboardKeys->contains(key.usage))
            continue;
        DCustomEventWidget::Entry entry;
        entry.info = key.item;
        // The target is matched by the profile's index against the stored value text. No match
        // leaves profileName empty.
        if (key.operateType == OperateSwitchProfile) {
            const auto target = std::find_if(profiles.begin(), profiles.end(),
                                              [&](const profileEntry& p) { return p.index == entry.info.valueText; });
            if (target != profiles.end())
                entry.profileName = QString::fromUtf8(target->name);
        }
        entries.push_back(std::move(entry));
    }
    // With no entries left, for example when every key was filtered out, the widget reports empty
    // and onCustomEventListIsEmpty switches to the tip.
    m_eventWidget->setCustomEvents(std::move(entries), std::move(keyNameMap));
}
