// The switch-profile page (see the header). Each entry carries its profile's
// index, and the stored target is found by that index, never by the name that
// two profiles may share.

#include "DChangProfilePage.h"

#include "profileView.h"
#include "storeRecords.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

DChangProfilePage::DChangProfilePage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DChangProfilePage"));
    setStyleSheet(QStringLiteral("QLabel,QComboBox{color:rgb(175,175,175);font:75 10pt \"微软雅黑\";}"
                                 "QComboBox{background-color:rgb(35,35,35);padding-left:5px;padding-right:5px;"
                                 "border:1px solid rgb(209,209,209);}"
                                 "QComboBox:hover{border:1px solid rgb(255,49,53);}"));
    QFrame* content = createContentFrame("frame_4", "label_2", &m_title);
    m_profiles = new QComboBox(content);
    m_profiles->setObjectName(QStringLiteral("comboBox_Profile"));
    m_profiles->setMinimumHeight(26);
    content->layout()->addWidget(m_profiles);
    layOutPage({content});
    retranslate();
}

DChangProfilePage::~DChangProfilePage() = default;

void DChangProfilePage::retranslate()
{
    DKeyFunctionPageBase::retranslate();
    m_title->setText(tr("Assign proFile"));
}

void DChangProfilePage::loadKeyFunction()
{
    const QSignalBlocker blocker(m_profiles);
    m_profiles->clear();
    if (!m_state.store)
        return;
    for (const profileEntry& entry : m_state.store->profileEntries())
        m_profiles->addItem(QString::fromUtf8(entry.name), entry.number);
    m_profiles->setCurrentIndex(0);
    const std::optional<keyFunctionItem> item = ownItem(OperateSwitchProfile);
    if (!item)
        return;
    const int target = item->value;
    for (int i = 0; i < m_profiles->count(); ++i) {
        if (m_profiles->itemData(i).toInt() == target) {
            m_profiles->setCurrentIndex(i);
            break;
        }
    }
}

void DChangProfilePage::on_pushButton_OK_clicked()
{
    // An empty list reads as 0, as an index that is not a number does.
    const int target = m_profiles->currentData().toInt();
    saveKeyItem(OperateSwitchProfile, QByteArray::number(target));
}
