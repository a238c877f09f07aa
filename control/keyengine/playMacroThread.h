#pragma once
// Runs one macro play on a thread of its own. The key-function engine starts
// one for every play and keeps it until it has finished, so a stopped play
// that is still finishing its last step never holds up the next one.

#include "keyFunctionEngine.h"

#include <QThread>

#include <memory>

class playMacroThread : public QThread
{
    Q_OBJECT
public:
    playMacroThread(keyFunctionEngine* owner, std::shared_ptr<macroPlay> play, QObject* parent = nullptr);
    // The owner stops the play first; this only makes sure the thread is gone.
    ~playMacroThread() override;

protected:
    void run() override;

private:
    keyFunctionEngine* m_owner = nullptr;
    std::shared_ptr<macroPlay> m_play;
};
