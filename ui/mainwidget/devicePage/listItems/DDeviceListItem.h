#pragma once
// One entry of the device page's strip of open keyboards: a keyboard icon and
// the keyboard's display name, a grey bar under the current keyboard's entry.
// It carries the keyboard's identity; a press on it asks the device page to
// make that keyboard current.

#include <QString>
#include <QWidget>

namespace Ui {
class DDeviceListItem;
}

class DDeviceListItem : public QWidget
{
    Q_OBJECT
public:
    explicit DDeviceListItem(QWidget* parent = nullptr);
    ~DDeviceListItem() override;

    // `displayName` is the name the model is shown by.
    void setDeviceInfo(int vendorId, int productId, QString path, QString manufacturer, QString product,
                       QString hidName, QString displayName);
    void setIndicatorVisible(bool visible);
    bool isIndicatorVisible() const;

    QString hidPath() const { return m_path; }
    QString hidName() const { return m_hidName; }
    QString displayName() const { return m_displayName; }
    int vendorId() const { return m_vendorId; }
    int productId() const { return m_productId; }

signals:
    void sigDeviceItemPressed();

private slots:
    void on_pushButton_DeviceLogo_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Ui::DDeviceListItem* ui;
    int m_vendorId = 0;
    int m_productId = 0;
    QString m_path;
    QString m_manufacturer;
    QString m_product;
    QString m_hidName;
    QString m_displayName;
    bool m_elided = false;
};
