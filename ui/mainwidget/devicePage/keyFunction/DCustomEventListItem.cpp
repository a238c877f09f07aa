#include "DCustomEventListItem.h"

#include "xmlInterface.h"

#include <QHBoxLayout>
#include <QLabel>

DCustomEventListItem::DCustomEventListItem(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(206, 32);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    m_keyLabel = new QLabel(this);
    m_keyLabel->setObjectName(QStringLiteral("label_Key"));
    layout->addWidget(m_keyLabel);
}

DCustomEventListItem::~DCustomEventListItem() = default;

// The description of the function comes with the tile's own form; the key
// and its caption are what a click hands back.
void DCustomEventListItem::setCustomKeyInfo(const customKeyInfo& info, QMap<int, QString> keyNameMap)
{
    m_info = info;
    m_keyNameMap = keyNameMap;
    m_keyDec = xmlReadNumber(recordText(info.keyCode).constData());
    m_keyCharacter = QString::fromUtf8(recordText(info.keyChar));
    m_keyLabel->setText(m_keyCharacter);
}

void DCustomEventListItem::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    emit sigCustomEventItemMouseClicked(m_keyDec, m_keyCharacter);
}
