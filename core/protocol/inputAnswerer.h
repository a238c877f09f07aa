#pragma once
// Answers a keyboard's input reports on the transport's reading thread, so a
// plain key press is answered without a trip through the GUI thread (where a
// paint or a file read may hold it). The transport offers every report it
// reads while an answerer is set (but not while reports read without one
// still wait for the GUI thread); the answerer keeps its answers in the order
// of the reports, those it leaves to the GUI thread included: it learns on
// the GUI thread when their decode is done.

#include "keyReportSink.h"

class inputAnswerer
{
public:
    virtual ~inputAnswerer() = default;

    // On the reading thread of `source`, for one input report (read during the
    // call only). Returns true when the answerer has taken the report: it is
    // answered to `out` now or, kept in order, on a later call on this thread;
    // the report then reaches the GUI thread marked as answered, for what has
    // to happen there (key capture, key-press lighting). False leaves the report to the GUI thread, untouched. Never
    // waits for the GUI thread.
    virtual bool answerOnReadingThread(const keyReportSink* source, const unsigned char* report, int length,
                                       keyReportSink& out) = 0;
    // On the reading thread of `source`, after a read that brought nothing:
    // what the answerer owes that thread without a report (work handed to it
    // meanwhile) is done now, answers to `out`. Never waits for the GUI thread.
    virtual void idleOnReadingThread(const keyReportSink* source, keyReportSink& out)
    {
        (void)source;
        (void)out;
    }
    // On the reading thread of `source`, after each call above: true while the
    // answerer holds reports this thread answers once the GUI thread is done
    // with something (a function only it runs). The thread then looks again
    // within a millisecond rather than waiting out its read.
    virtual bool owesReadingTurn(const keyReportSink* source) const
    {
        (void)source;
        return false;
    }
    // On the GUI thread, once the answerer has been set on `source` or taken
    // from it. After a detach the source's reading thread no longer calls it.
    virtual void answererAttached(const keyReportSink* source, bool attached)
    {
        (void)source;
        (void)attached;
    }
};
