#pragma once
// The home page's keyboard cards: the list rebuilds one card per keyboard of
// each list it is given, in list order; a card shows the keyboard's picture
// above its display name (the model's name as the names handed in give it)
// and reports any mouse press with its device path.

#include "hidStructInfo.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class FlowLayout;
class QFrame;
class QLabel;

class DHomeDeviceListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DHomeDeviceListWidget(QWidget* parent = nullptr);

    // The name a model is shown by; without one, its own.
    using ModelNames = std::function<QString(const QString& model)>;
    void setModelNames(ModelNames names) { m_names = std::move(names); }
    void setHidDeviceList(QList<hidStructInfo> list);
    FlowLayout* flowLayout() const { return m_flowLayout; }

signals:
    void sigHidStructInfoListWidget(QString hidPath);

private:
    FlowLayout* m_flowLayout = nullptr;
    ModelNames m_names;
};

class Ui_DHomeDeviceListItem
{
public:
    QFrame* frame;
    QFrame* frame_2;
    QFrame* frame_DeviceLogo;
    QFrame* frame_3;
    QLabel* label_DeviceName;

    void setupUi(QWidget* item);
};

class DHomeDeviceListItem : public QWidget
{
    Q_OBJECT
public:
    explicit DHomeDeviceListItem(QWidget* parent = nullptr);
    ~DHomeDeviceListItem() override;

    void setDeviceInfo(int vendorId, int productId, const QString& path, const QString& manufacturer,
                       const QString& product, const QString& hidName, const QString& displayName);

    QString hidPath() const { return m_hidPath; }
    QString hidName() const { return m_hidName; }

signals:
    void sigHomeDeviceListItemMouseClicked(QString hidPath);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Ui_DHomeDeviceListItem* ui;
    QString m_hidPath;
    QString m_hidName;
};
