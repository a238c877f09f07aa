#pragma once
// The 1 ms periodic timer of every transport object. Its ticks come from a
// thread of their own, so a receiver on another thread gets `sigTimeout`
// queued.

#include "periodicTimer.h"

#include <QObject>

class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

signals:
    void sigTimeout();

public slots:
    void start(int timeInterval);
    // Synchronous: no tick is emitted once this returns.
    void stop();
    bool GetIsCreateFlag();

private:
    PeriodicTimer m_periodic;
    unsigned m_timerId = 0;
    bool m_isCreate = false;
};
