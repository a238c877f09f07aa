// The macro playback thread: runs one play of its owner per start; see
// playMacroThread.h.

#include "playMacroThread.h"
#include "appPlatformCrash.h"

playMacroThread::playMacroThread(keyFunctionEngine* owner, QObject* parent)
    : QThread(parent)
    , m_owner(owner)
{
}

playMacroThread::~playMacroThread()
{
    // The owner stops the play first; this only makes sure the thread is gone.
    wait();
}

void playMacroThread::setMacroInfo(int mode, int count, int macroIndex)
{
    m_mode = mode;
    m_count = count;
    m_macroIndex = macroIndex;
}

void playMacroThread::setProfile(const macroPlayProfile& profile)
{
    m_profile = profile;
}

void playMacroThread::run()
{
    appPlatform::ThreadCrashStack crashStack;   // a stack overflow here still gets its report
    m_owner->runMacroLoop(m_mode, m_count, m_macroIndex, m_profile);
}
