// One entry of the macro list: the macro's name, renamed in place (written to
// the library by the entry itself), and a menu to export, delete or rename.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include "ArrowWidget.h"
class macroLibraryView;

namespace Ui {
class DMacroListItem;
}

class DMacroListItem : public QWidget
{
    Q_OBJECT
public:
    explicit DMacroListItem(QWidget* parent);
    ~DMacroListItem() override;

    void setMacroFile(macroLibraryView* library);
    void setMacroInfo(QString index, QString name);
    void setSelected(bool on);

    QString macroIndex() const { return m_index; }
    QString macroName() const { return m_name; }
    bool isEditingName() const;
    ArrowWidget* menuPopup() const { return m_popup; }

signals:
    void sigMacroItemMouseClicked(QString strMacroIndex, QString strMacroName);
    void sigModifyMacroItemNameIsEmpty();
    void sigModifyMacroItemNameSuccess();
    // The library file could not be written; the entry keeps its old name.
    void sigModifyMacroItemNameFailed();
    void sigExportMacroChildList(QString strMacroIndex, QString strMacroName);
    void sigDeleteMacro(QString strMacroIndex, QString strMacroName);

public slots:
    void onCloseMenuWidow();
    void onMacroExport();
    void onMacroDelete();
    void onMacroModifyNanme();

private slots:
    void on_pushButton_MacroOperate_clicked();
    void on_pushButton_Save_clicked();
    void on_pushButton_Cancel_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Ui::DMacroListItem* ui;
    macroLibraryView* m_library = nullptr;
    QString m_name;
    QString m_index = QStringLiteral("-1");
    QPointer<ArrowWidget> m_popup;
};
