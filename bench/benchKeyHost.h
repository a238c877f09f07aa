#pragma once
// The page the key-function engine asks, as the benchmarks need it: a profile
// file and nothing else, so only the engine's own work is measured.

#include "keyFunctionEngine.h"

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
