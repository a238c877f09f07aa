// The macro entry's menu. See macroMenuToolWidget.h.

#include "macroMenuToolWidget.h"

#include "ui_macroMenuToolWidget.h"

#include <QEvent>

macroMenuToolWidget::macroMenuToolWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::macroMenuToolWidget)
{
    // Each label gets this widget as event filter, so clicks on it reach eventFilter.
    ui->setupUi(this);
    ui->label_Export->installEventFilter(this);
    ui->label_Delete->installEventFilter(this);
    ui->label_ModifyNanme->installEventFilter(this);
}

macroMenuToolWidget::~macroMenuToolWidget()
{
    delete ui;
}

bool macroMenuToolWidget::eventFilter(QObject* watched, QEvent* event)
{
    // On a release over a label the close signal goes first, then the item's signal; the event
    // still goes on to the base filter, so the label receives it too.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == ui->label_Export) {
            emit sigCloseMenuWidow();
            emit sigMacroExport();
        } else if (watched == ui->label_Delete) {
            emit sigCloseMenuWidow();
            emit sigMacroDelete();
        } else if (watched == ui->label_ModifyNanme) {
            emit sigCloseMenuWidow();
            emit sigMacroModifyNanme();
        }
    }
    return QWidget::eventFilter(watched, event);
}
