#pragma once
// Small helpers shared by the device page's source files.

#include <QBoxLayout>
#include <QDebug>
#include <QString>
#include <QWidget>

namespace devicePage {

// One line of the debug output, as the page writes its diagnostics.
inline void diag(const QString& text)
{
    qDebug().noquote() << text;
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
