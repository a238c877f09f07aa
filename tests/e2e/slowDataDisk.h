#pragma once
// The program's data folder on a slow disk: a FUSE file system of the
// test's own mounted where the program keeps its data, whose syncs take the
// time the test sets on `disk` (none until then).

#include "fuseFolder.h"
#include "quorixProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

struct SlowDataDisk {
    QTemporaryDir backing;
    quorixtest::FuseFolder disk;

    // Before the program starts; false when no file system can be mounted.
    bool mountUnder(const QuorixProcess& program)
    {
        const QString dataHome = QFileInfo(program.dataFolder()).path();
        return QDir().mkpath(dataHome) && disk.mount(backing.path(), dataHome, {});
    }
};
