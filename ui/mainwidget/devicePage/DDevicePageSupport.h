#pragma once
// Small helpers shared by the device page's source files.

#include "CustomButton.h"
#include "diagnostics.h"
#include "keyFunctionKinds.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QString>
#include <QWidget>

namespace devicePage {

// The page's debug lines, through the program's one diagnostics helper.
inline constexpr auto& diag = diagnostics::debug;

// A key-function or light-mode button's icon and caption, in the language now,
// shown not chosen.
inline void setCaption(CustomButton* button, const char* icon, const char* caption)
{
    if (!button)
        return;
    button->setIconAndText(QString::fromLatin1(icon), QCoreApplication::translate(kKeyFunctionCaptionContext, caption));
    button->setSelected(false);
}

// Empties one of the page's lists: every entry before the trailing spacer goes
// (deleted at the next return to the event loop); the spacer stays.
inline void clearListLayout(QBoxLayout* layout)
{
    const int entries = layout->count() - 1;
    for (int i = 0; i < entries; ++i) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* widget = item->widget()) {
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace devicePage
