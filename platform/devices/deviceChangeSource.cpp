/*
 * Keeps the error text that a source's start() leaves, and the one name filter that every source's
 * receiver uses.
 */
#include "deviceChangeSource.h"

#include "keyboardIdentity.h"

DeviceChangeSource::DeviceChangeSource(QObject* parent)
    : QObject(parent)
{
}

DeviceChangeSource::~DeviceChangeSource() = default;

QString DeviceChangeSource::errorString() const
{
    return m_errorString;
}

void DeviceChangeSource::setErrorString(const QString& text)
{
    m_errorString = text;
}

bool DeviceChangeSource::isKeyboardDeviceName(const QString& name)
{
    // Either id alone is not enough, and case is ignored.
    return name.contains(QLatin1String(keyboardIdentity::vendorIdText), Qt::CaseInsensitive)
        && name.contains(QLatin1String(keyboardIdentity::productIdText), Qt::CaseInsensitive);
}
