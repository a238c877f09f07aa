// One key code's record of the current profile; see keyEventClass.h.

#include "keyEventClass.h"

keyEventClass::keyEventClass(QObject* parent)
    : QObject(parent)
{
}

void keyEventClass::setCustomKeyInfo(customKeyInfo info)
{
    m_customKeyInfo = info;
    if (m_changeListener)
        m_changeListener(m_customKeyInfo);
}

void keyEventClass::setChangeListener(std::function<void(const customKeyInfo&)> listener)
{
    m_changeListener = std::move(listener);
}
