#pragma once
// Plays one macro per start on its own thread. The key-function engine owns
// the one object and starts it again for every play; it never runs twice at
// once.

#include "keyFunctionEngine.h"

#include <QThread>

class playMacroThread : public QThread
{
    Q_OBJECT
public:
    explicit playMacroThread(keyFunctionEngine* owner, QObject* parent = nullptr);
    ~playMacroThread() override;

    // The parameters of the next run; set while the thread is not running.
    void setMacroInfo(int mode, int count, int macroIndex);
    void setProfile(const macroPlayProfile& profile);

protected:
    void run() override;

private:
    keyFunctionEngine* m_owner = nullptr;
    int m_mode = 0;
    int m_count = 0;
    int m_macroIndex = 0;
    macroPlayProfile m_profile;
};
