/*
 * Defines keyEventClass's constructor, which only hands the parent on to QObject.
 */
#include "keyEventClass.h"

keyEventClass::keyEventClass(QObject* parent)
    : QObject(parent)
{
}
