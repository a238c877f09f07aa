#pragma once
// What the key-engine tests read that no report to the keyboard shows. The
// engine grants this struct its friendship; nothing in the program uses it.

#include "keyFunctionEngine.h"

#include <functional>
#include <utility>

struct keyEngineProbe {
    // Answers given on the reading thread so far: the written reports look
    // the same whichever thread answered them.
    static quint64 readingThreadAnswers(const keyFunctionEngine& engine) { return engine.m_readingThreadAnswers; }
    // A play has been started and has neither been stopped nor ended. A
    // play stopped in the middle of a long delay writes nothing at all, so
    // its end cannot be told from the reports alone.
    static bool macroRunning(const keyFunctionEngine& engine) { return engine.m_macros.running(); }
    // Called on the GUI thread each time a key table has just become the one
    // the reading thread answers from, so a test can stop the GUI thread at
    // that point; null for none.
    static void setPublishedTableProbe(keyFunctionEngine& engine, std::function<void()> probe)
    {
        engine.m_handOver.setPublishedProbe(std::move(probe));
    }
};
