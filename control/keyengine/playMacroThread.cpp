// The macro playback thread: runs one play of its owner; see
// playMacroThread.h.

#include "playMacroThread.h"
#include "appPlatformCrash.h"
#include "appPlatformQuitSignals.h"

#include <pthread.h>

playMacroThread::playMacroThread(macroPlayer* owner, std::shared_ptr<macroPlay> play)
    : m_owner(owner)
    , m_play(std::move(play))
{
}

playMacroThread::~playMacroThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

void playMacroThread::start()
{
    m_thread = std::thread([this] { run(); });
}

void playMacroThread::run()
{
    pthread_setname_np(pthread_self(), "playMacroThread");
    appPlatform::ThreadCrashStack crashStack;   // a stack overflow here still gets its report
    appPlatform::blockAsyncSignals();           // they go to the main thread
    m_owner->run(*m_play);
    m_finished = true;
}
