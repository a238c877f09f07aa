/*
 * Builds the on-screen keyboard from the US layout file. Each entry becomes a positioned key
 * button, and its caption is recorded in the usage-to-caption map. A click on a key is reported
 * with the key's usage and caption. The constructor loads the icon font before loadKeyboardInfo
 * runs, because every key is first given that font. In select mode 1 with multi-select on, clicked
 * keys stay highlighted and are collected until clearSelection restores their normal style and
 * hover behaviour.
 */
#include "DSoftKeyboardPage.h"

#include "ui_DSoftKeyboardPage.h"

#include "SoftKeyboardButCustom.h"
#include "keyLayoutFile.h"

#include <QDebug>
#include <QFontDatabase>

DSoftKeyboardPage::DSoftKeyboardPage(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::DSoftKeyboardPage)
{
    ui->setupUi(this);
    setFixedSize(700, 150);
    KeyLayout::ensureResources();
    // If the font resource cannot be added, the family list is empty and m_iconFont stays the
    // default font.
    const int fontId = QFontDatabase::addApplicationFont(QStringLiteral(":/images/fontawesome-webfont.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (!families.isEmpty())
        m_iconFont = QFont(families.first(), 12);
}

DSoftKeyboardPage::~DSoftKeyboardPage()
{
    delete ui;
}

void DSoftKeyboardPage::loadKeyboardInfo()
{
    KeyLayout::Layout layout;
    // A file that cannot be opened is logged. Any other result except Ok leaves the page without
    // keys and without the loaded signal.
    const KeyLayout::ReadResult result = KeyLayout::readLayout(QStringLiteral("softKeyInfoNormalUS.config"), &layout);
    if (result == KeyLayout::ReadResult::NotOpened) {
        qDebug() << KeyLayout::notOpenedMessage;
        return;
    }
    if (result != KeyLayout::ReadResult::Ok)
        return;
    for (int row = 0; row < KeyLayout::gridRows; ++row) {
        for (const KeyLayout::KeyEntry& entry : layout.rows[row]) {
            const QString caption = KeyLayout::caption(entry.dec, entry.printed);
            auto* key = new SoftKeyboardButCustom(this);
            key->setFont(m_iconFont);
            key->setKeySize(entry.width, entry.height);
            key->setGeometry(entry.posX, entry.posY, entry.width, entry.height);
            key->setKeyInfo(entry.dec, caption);
            // If the file repeats a usage, the map keeps the last caption, while a button is still
            // created for each entry.
            m_keyNameMap.insert(entry.dec, caption);
            connect(key, &QAbstractButton::clicked, this, &DSoftKeyboardPage::onKeyButtonClicked);
            key->show();
        }
    }
    emit sigSoftKeyboardAlreadyLoad();
}

void DSoftKeyboardPage::setSelectMode(int mode)
{
    m_selectMode = mode;
}

void DSoftKeyboardPage::setMultiSelect(bool on)
{
    m_multiSelect = on;
}

void DSoftKeyboardPage::clearSelection()
{
    // The leave reset is turned back on first, so that later hovers end in the normal style again.
    for (SoftKeyboardButCustom* key : qAsConst(m_selectedKeys)) {
        key->setLeaveResetsStyle(true);
        key->setStyleState(0);
    }
    m_selectedKeys.clear();
}

void DSoftKeyboardPage::onKeyButtonClicked()
{
    auto* key = qobject_cast<SoftKeyboardButCustom*>(sender());
    if (!key)
        return;
    // Only mode 1 with multi-select keeps the key highlighted after the pointer leaves; in every
    // mode the click is still reported.
    if (m_selectMode == 1 && m_multiSelect) {
        key->setLeaveResetsStyle(false);
        key->setStyleState(1);
        m_selectedKeys.append(key);
    }
    emit sigSoftKeyboardClicked(key->keyDec(), key->keyCharacter());
}

void DSoftKeyboardPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}
