#pragma once

#include <QWidget>

namespace Ui {
class proFileOperateMenuToolWidget;
}

// The profile menu's entries; a mouse release on an entry reports it.
class proFileOperateMenuToolWidget : public QWidget
{
    Q_OBJECT
public:
    explicit proFileOperateMenuToolWidget(QWidget* parent);
    ~proFileOperateMenuToolWidget() override;

signals:
    void sigCloseMenuWidow();
    void sigProfileExport();
    void sigProfileDelete();
    void sigProfileModifyNanme();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::proFileOperateMenuToolWidget* ui;
};
