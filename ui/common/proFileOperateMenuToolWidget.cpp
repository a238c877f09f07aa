/*
 * Turns mouse releases on the menu's labels into signals. The constructor makes this widget the
 * event filter of three labels. eventFilter maps the watched label to its signal and emits
 * sigCloseMenuWidow just before it.
 */
#include "proFileOperateMenuToolWidget.h"
#include "ui_proFileOperateMenuToolWidget.h"

#include <QEvent>

proFileOperateMenuToolWidget::proFileOperateMenuToolWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::proFileOperateMenuToolWidget)
{
    ui->setupUi(this);
    // The rename entry starts hidden, but its filter is still installed, so it would report
    // releases if it were shown.
    ui->label_ModifyNanme->hide();
    ui->label_Export->installEventFilter(this);
    ui->label_Delete->installEventFilter(this);
    ui->label_ModifyNanme->installEventFilter(this);
}

proFileOperateMenuToolWidget::~proFileOperateMenuToolWidget()
{
    delete ui;
}

bool proFileOperateMenuToolWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        void (proFileOperateMenuToolWidget::*entrySignal)() = nullptr;
        if (watched == ui->label_Export)
            entrySignal = &proFileOperateMenuToolWidget::sigProfileExport;
        else if (watched == ui->label_Delete)
            entrySignal = &proFileOperateMenuToolWidget::sigProfileDelete;
        else if (watched == ui->label_ModifyNanme)
            entrySignal = &proFileOperateMenuToolWidget::sigProfileModifyNanme;
        if (entrySignal) {
            emit sigCloseMenuWidow();
            emit (this->*entrySignal)();
        }
    }
    // The event is passed on and never consumed, so the labels still receive their release.
    return QWidget::eventFilter(watched, event);
}
