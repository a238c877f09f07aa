// One row of the macro page's event list: the delay and the key or mouse
// action of one event, with a delete button that shows under the pointer. It
// only displays six texts and reports presses; the page decides everything.
#pragma once

#include <QWidget>

namespace Ui {
class DCatchKeyAndMouseItem;
}

class DCatchKeyAndMouseItem : public QWidget
{
    Q_OBJECT
public:
    DCatchKeyAndMouseItem(QString mark, QWidget* parent);
    ~DCatchKeyAndMouseItem() override;

    void setEventData(int delay, QString type, int keyCode, QString codeName, QString operateExplain);
    void setDelay(int delay);
    void setHighlight(bool on);
    void setCurrentHighlight(bool on);

    QString getDelay() const { return m_delay; }
    QString getMark() const { return m_mark; }
    QString getType() const { return m_type; }
    QString getCodeName() const { return m_codeName; }
    QString getKeyCode() const { return m_keyCode; }
    QString getOperateExplain() const { return m_operateExplain; }

    // The text shown for the action, and the icons in force (for tests).
    QString actionText() const;
    QString delayText() const;
    QString typeIconSheet() const;
    QString statusIconSheet() const;
    bool deleteButtonVisible() const;

signals:
    void sigKeyOrMouseEventClick(QString delay, QString type, QString keyCode, QString codeName,
                                 QString operateExplain);
    void sigDeleteKeyAndMouseEvent();

private slots:
    void on_pushButton_Delete_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void fitDelayColumn();
    void setFrameStyle(const char* background, bool redLabels);

    Ui::DCatchKeyAndMouseItem* ui;
    QString m_mark;
    QString m_delay;
    QString m_type;
    QString m_keyCode;
    QString m_codeName;
    QString m_operateExplain;
};
