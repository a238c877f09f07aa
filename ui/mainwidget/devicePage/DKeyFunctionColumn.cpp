// The key-function column built from the table of kinds. See DKeyFunctionColumn.h.

#include "DKeyFunctionColumn.h"

#include "CustomButton.h"
#include "DKeyFunctionPageBase.h"
#include "DDevicePageSupport.h"
#include "keyFunctionPageRegistry.h"

#include <QBoxLayout>
#include <QFrame>
#include <QSpacerItem>
#include <QStackedWidget>

namespace {

// The form's button of the kind, or one made like the form's at the column's
// end (before its closing spacer).
CustomButton* kindButton(QFrame* buttonColumn, const keyFunctionKind& kind)
{
    // Only direct children of the frame are searched, so a button of the same name deeper in the
    // form is not reused. A new button is sized like the form's, 200 wide and 35 high.
    const QString name = QLatin1String(kind.buttonName);
    if (auto* button = buttonColumn->findChild<CustomButton*>(name, Qt::FindDirectChildrenOnly))
        return button;
    auto* button = new CustomButton(buttonColumn);
    button->setObjectName(name);
    button->setMinimumSize(200, 35);
    button->setMaximumHeight(35);
    button->setFocusPolicy(Qt::NoFocus);
    auto* column = qobject_cast<QBoxLayout*>(buttonColumn->layout());
    int at = column->count();
    // Steps back over every trailing spacer; a layout of [a, b, spacer] gives 2, so the new button
    // lands before the spacer.
    while (at > 0 && column->itemAt(at - 1)->spacerItem())
        --at;
    column->insertWidget(at, button);
    return button;
}

QWidget* kindHost(QStackedWidget* area, const keyFunctionKind& kind)
{
    const QString buttonName = QLatin1String(kind.buttonName);
    // The page name is "page_" plus everything after the first underscore of the button name, so
    // "toolButton_Macro" gives "page_Macro". With no underscore, indexOf gives -1 and the whole
    // button name follows "page_".
    const QString name = QStringLiteral("page_") + buttonName.mid(buttonName.indexOf(QLatin1Char('_')) + 1);
    if (QWidget* host = area->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        return host;
    auto* host = new QWidget(area);
    host->setObjectName(name);
    // The new host gets an empty vertical layout, which hostInLayout later fills with the page.
    new QVBoxLayout(host);
    area->addWidget(host);
    return host;
}

} // namespace

namespace keyFunctionColumn {

keyFunctionSlots build(QFrame* buttonColumn, QStackedWidget* area)
{
    keyFunctionSlots column{};
    for (const keyFunctionKind& kind : kKeyFunctionKinds) {
        // Each kind lands in the slot of its button id, so every id in the table must be below
        // kKeyFunctionKindCount.
        keyFunctionSlot& slot = column[std::size_t(kind.buttonId)];
        slot.pageCode = kind.pageCode;
        slot.button = kindButton(buttonColumn, kind);
        slot.host = kindHost(area, kind);
        slot.page = createKeyFunctionPage(kind.operateType, slot.host);
        // A kind without a page keeps its button and host, but the button is hidden and buttons()
        // reports null for it.
        if (!slot.page) {
            devicePage::diag(QStringLiteral("key function %1: no page").arg(QLatin1String(kind.buttonName)));
            slot.button->hide();
            continue;
        }
        hostInLayout(slot.page, slot.host);
    }
    return column;
}

QList<CustomButton*> buttons(const keyFunctionSlots& column)
{
    QList<CustomButton*> list;
    for (const keyFunctionSlot& slot : column)
        list.append(slot.page ? slot.button : nullptr);
    return list;
}

} // namespace keyFunctionColumn

void hostInLayout(QWidget* page, QWidget* host)
{
    host->layout()->setContentsMargins(0, 0, 0, 0);
    host->layout()->addWidget(page);
}
