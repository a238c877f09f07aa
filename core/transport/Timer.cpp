#include "Timer.h"

#include <atomic>

namespace {
// Ids only tell a running timer (non-zero) from none; they are never reused
// within a run.
std::atomic<unsigned> g_nextTimerId{1};
}

Timer::Timer(QObject* parent)
    : QObject(parent)
{
}

Timer::~Timer()
{
    stop();
}

void Timer::start(int timeInterval)
{
    stop();
    if (!m_periodic.start(timeInterval, [this] { emit sigTimeout(); }))
        return;
    m_timerId = g_nextTimerId++;
    m_isCreate = true;
}

void Timer::stop()
{
    if (m_timerId == 0)
        return;
    m_periodic.stop();
    m_timerId = 0;
    m_isCreate = false;
}

bool Timer::GetIsCreateFlag()
{
    return m_isCreate;
}
