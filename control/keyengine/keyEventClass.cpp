// One key code's record of the current profile; see keyEventClass.h.

#include "keyEventClass.h"

keyEventClass::keyEventClass(QObject* parent)
    : QObject(parent)
{
}
