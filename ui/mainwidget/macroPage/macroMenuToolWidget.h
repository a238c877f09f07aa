// The small menu of a macro entry ("Export", "Delete", "Modify Name"), shown
// inside an arrow pop-up; a release over an item closes it and names the item.
#pragma once

#include <QWidget>

namespace Ui {
class macroMenuToolWidget;
}

class macroMenuToolWidget : public QWidget
{
    Q_OBJECT
public:
    explicit macroMenuToolWidget(QWidget* parent);
    ~macroMenuToolWidget() override;

signals:
    void sigCloseMenuWidow();
    void sigMacroExport();
    void sigMacroDelete();
    void sigMacroModifyNanme();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::macroMenuToolWidget* ui;
};
