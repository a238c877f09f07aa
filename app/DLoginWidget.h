#pragma once

#include <QWidget>

namespace Ui {
class DLoginWidget;
}

// The start step: it completes at once and is never shown.
class DLoginWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DLoginWidget(QWidget* parent = nullptr);
    ~DLoginWidget() override;

    void fadeOutAndHide();

signals:
    void sigLoginFinished(bool ok);

public slots:
    void on_pushButton_Login_clicked();

private:
    Ui::DLoginWidget* ui;
};
