#pragma once
// The page the key-function engine asks, as the benchmarks need it: a profile
// file and nothing else, so only the engine's own work is measured. What the
// engine reads of that file comes from the device side's profile source over
// it (`BenchProfile`), as in the program.

#include "keyEngineHost.h"
#include "keyFunctionEngine.h"
#include "profileSession.h"
#include "profileStore.h"

#include <QByteArray>

class BenchHost : public keyFunctionHost
{
public:
    QByteArray profileXmlPath() const override { return path; }
    int profileIndex() const override { return 1; }
    void offerKeyReportToCapturePage(const unsigned char*, int) override {}
    int keyboardLightType() const override { return -1; }
    bool isLightInfoLoading() const override { return false; }
    bool keyGridPosition(int, int*, int*) const override { return false; }
    void deviceKeyPressed(int, int) override {}
    void switchProfile(int) override {}
    QByteArray path;
};

// The profile file's owner over the benchmark's store and file, handed to
// the engine as its profile source.
struct BenchProfile {
    BenchProfile(xmlInterface& xml, const QByteArray& path)
    {
        session.setProfileXmlPath(path);
        session.setProfileIndex(1);
        store.setXml(&xml);
        source.setProfileStore(&store);
    }
    ProfileSession session;
    ProfileStore store{session};
    keyEngineHost source{session};
};
