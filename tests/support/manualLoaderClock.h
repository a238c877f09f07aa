#pragma once
// The keyboard loader's clock moved by hand: its timers fire only when a test
// moves the time on, in the order they are due. Tests of the loader and of
// the device page wait for the keyboards' replies, not for the loader's real
// timeouts.

#include "keyboardLoader.h"

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class ManualLoaderClock : public LoaderClock
{
public:
    class ManualTimer : public Timer
    {
    public:
        explicit ManualTimer(ManualLoaderClock& clock)
            : m_clock(clock)
        {
            m_clock.m_timers.push_back(this);
        }
        ~ManualTimer() override
        {
            auto& timers = m_clock.m_timers;
            timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
        }
        void start(int ms, std::function<void()> due) override
        {
            m_dueAt = m_clock.m_now + ms;
            m_due = std::move(due);
        }
        void stop() override
        {
            m_dueAt = -1;
            m_due = nullptr;
        }
        bool isActive() const override { return m_dueAt >= 0; }

        ManualLoaderClock& m_clock;
        qint64 m_dueAt = -1;
        std::function<void()> m_due;
    };

    std::unique_ptr<Timer> createTimer() override { return std::make_unique<ManualTimer>(*this); }

    qint64 now() const { return m_now; }
    // Fires every timer due up to `ms`, each at its own time.
    void advanceTo(qint64 ms)
    {
        for (;;) {
            ManualTimer* next = nullptr;
            for (ManualTimer* t : m_timers) {
                if (t->isActive() && t->m_dueAt <= ms && (!next || t->m_dueAt < next->m_dueAt))
                    next = t;
            }
            if (!next)
                break;
            m_now = next->m_dueAt;
            std::function<void()> due = std::move(next->m_due);
            next->stop();
            due();
        }
        m_now = std::max(m_now, ms);
    }
    void advanceBy(qint64 ms) { advanceTo(m_now + ms); }

private:
    qint64 m_now = 0;
    std::vector<ManualTimer*> m_timers;
};
