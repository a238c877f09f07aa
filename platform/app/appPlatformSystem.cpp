/*
 * Answers system queries through Qt: a fixed version code and the primary screen's scale against
 * 96 DPI.
 */
#include "appPlatformSystem.h"

#include <QGuiApplication>
#include <QScreen>

int getSystemVersion()
{
    return 0;
}

float getDpiScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? float(screen->logicalDotsPerInchX() / 96.0) : 1.0f;
}
