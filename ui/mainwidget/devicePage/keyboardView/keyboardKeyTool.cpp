/*
 * Wraps the designer form's label, so a tool tip can set and read the caption it shows.
 */
#include "keyboardKeyTool.h"

#include "ui_keyboardKeyTool.h"

keyboardKeyTool::keyboardKeyTool(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::keyboardKeyTool)
{
    ui->setupUi(this);
}

keyboardKeyTool::~keyboardKeyTool()
{
    delete ui;
}

void keyboardKeyTool::setText(const QString& text)
{
    ui->label->setText(text);
}

QString keyboardKeyTool::text() const
{
    return ui->label->text();
}
