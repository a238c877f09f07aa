#pragma once

#include <QWidget>

namespace Ui {
class DLinkagePage;
}

// Placeholder page; the main window keeps its button hidden.
class DLinkagePage : public QWidget
{
    Q_OBJECT
public:
    explicit DLinkagePage(QWidget* parent = nullptr);
    ~DLinkagePage() override;

private:
    Ui::DLinkagePage* ui;
};
