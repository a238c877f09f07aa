#pragma once

#include "hidStructInfo.h"

#include <QList>
#include <QWidget>

// The home page: one card per connected keyboard, and the shop links.
class DHomePage : public QWidget
{
    Q_OBJECT
public:
    explicit DHomePage(QWidget* parent = nullptr);
    ~DHomePage() override;

    // An empty list shows the no-device view; otherwise one card per entry.
    void updateDeviceList(QList<hidStructInfo> list);
    void retranslate();

signals:
    // A device card was clicked: the path of its keyboard.
    void sigHomePage(QString hidPath);
    void sigHidDeviceListUpdateHome(QList<hidStructInfo> list);

public slots:
    void onHidDeviceListUpdateHome(QList<hidStructInfo> list);
};
