#include "DSettingsDia.h"

DSettingsDia::DSettingsDia(QWidget* parent)
    : QDialog(parent)
{
}

DSettingsDia::~DSettingsDia() = default;

void DSettingsDia::setFirmwareInfoMap(QMap<QString, QString> map)
{
    m_firmwareInfoMap = map;
}
