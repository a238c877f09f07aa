// Content of a key's tool tip on the keyboard view: the key's caption.
#pragma once

#include <QWidget>

namespace Ui {
class keyboardKeyTool;
}

class keyboardKeyTool : public QWidget
{
    Q_OBJECT
public:
    explicit keyboardKeyTool(QWidget* parent = nullptr);
    ~keyboardKeyTool() override;

    void setText(const QString& text);
    QString text() const;

private:
    Ui::keyboardKeyTool* ui;
};
