#pragma once

#include <QToolButton>

// The painted tool button of the device page's side menus: an icon and a
// caption; the selected button shows the "Sel" twin of its "Def" icon.
class CustomButton : public QToolButton
{
    Q_OBJECT
public:
    explicit CustomButton(QWidget* parent = nullptr);

    void setIconAndText(QString iconPath, QString caption);
    void setSelected(bool selected);

    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    QString iconPath() const { return m_iconPath; }
    QString caption() const { return m_caption; }

    // The "Sel" twin of a "Def" icon path: the three characters in front of
    // the first "." become "Sel".
    static QString selectedIconPath(const QString& iconPath);

    // Where and in which font the caption is drawn: from the icon's column
    // to the right margin, so a wider button gives a long caption its room.
    QRect captionRect() const;
    static QFont captionFont();
    // As wide as the caption needs, so the list's column grows to fit it.
    QSize sizeHint() const override;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconPath = QStringLiteral(":/images/device/defaultDef.png");
    QString m_caption;
    bool m_selected = false;
    bool m_hovered = false;
};
