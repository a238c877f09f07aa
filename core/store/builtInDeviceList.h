#pragma once
// The keyboards the program supports, from its built-in device list.

#include "storeRecords.h"

#include <QList>

// Read in place through the resource system: nothing is unpacked into a
// temporary folder that a kill would leave behind. A list that could not be
// read is said in the daily log, and supports no keyboard.
QList<hidListItem> readBuiltInDeviceList();
