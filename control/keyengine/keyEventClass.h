#pragma once
// The function assigned to one key code of the current profile; the key-function
// engine keeps one per key code 0-255 and looks it up for every key event.

#include "storeRecords.h"

#include <QObject>

#include <functional>

class keyEventClass : public QObject
{
    Q_OBJECT
public:
    explicit keyEventClass(QObject* parent = nullptr);

    void setCustomKeyInfo(customKeyInfo info);
    const customKeyInfo& keyInfo() const { return m_customKeyInfo; }
    // Told of every new record, before setCustomKeyInfo returns.
    void setChangeListener(std::function<void(const customKeyInfo&)> listener);

private:
    customKeyInfo m_customKeyInfo;
    std::function<void(const customKeyInfo&)> m_changeListener;
};
