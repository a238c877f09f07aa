// The macro playback thread: runs one play of its owner; see
// playMacroThread.h.

#include "playMacroThread.h"
#include "appPlatformCrash.h"

playMacroThread::playMacroThread(keyFunctionEngine* owner, std::shared_ptr<macroPlay> play, QObject* parent)
    : QThread(parent)
    , m_owner(owner)
    , m_play(std::move(play))
{
}

playMacroThread::~playMacroThread()
{
    wait();
}

void playMacroThread::run()
{
    appPlatform::ThreadCrashStack crashStack;   // a stack overflow here still gets its report
    m_owner->runMacroLoop(*m_play);
}
