// The key-function engine: its parts put together; see keyFunctionEngine.h.

#include "keyFunctionEngine.h"

#include "guiThreadHost.h"

keyFunctionEngine::keyFunctionEngine(keyFunctionHost* host, QObject* parent)
    : QObject(parent)
    , m_host(guiThreadChecked(host, m_checkedHost))
    , m_macros(m_output)
    , m_functions(this, m_host, m_output, m_macros)
    , m_decoder(m_host, m_functions, m_output)
    , m_handOver(this, *this, m_output)
{
    m_functions.setAnswersChanged([this] { publishAnswers(); });
    m_decoder.setLightModeReply(
        [this](int command, const hidReport::LightModeList& list, bool answer) { onLightModeList(command, list, answer); });
    // Every key plain until a profile's table comes; nothing is held yet.
    publishAnswers();
}

keyFunctionEngine::~keyFunctionEngine() = default;

void keyFunctionEngine::setProfileSource(const keyProfileSource* source)
{
    m_functions.setProfileSource(source);
    m_macros.setProfileSource(source);
}

void keyFunctionEngine::setLauncher(appLauncher* launcher)
{
    m_functions.setLauncher(launcher);
}

void keyFunctionEngine::setCurrentHid(keyReportSink* sink)
{
    keyReportSink* const previous = m_output.current();
    if (sink == previous)
        return;
    // Stopped while the old sink is still current: the play's release goes
    // to the keyboard it pressed keys on.
    m_macros.stop();
    m_handOver.forgetLeftReports();
    m_decoder.forgetLit();
    // Nothing stays held on a keyboard that is no longer answered for; the
    // keys' releases come from the next keyboard's reports and find nothing
    // left to take back. Without a keyboard nothing was told.
    keyStateHandOver::request leave;
    leave.run = [this, hadKeyboard = previous != nullptr](const decodeOutput& out) {
        if (!hadKeyboard)
            return;
        if (m_functions.releaseChangedHeldKeys(nullptr, out))
            m_output.sendKeyReport(nullptr, out);
        // Reports of the old keyboard still held back are not its to answer.
        m_decoder.forget();
        m_handOver.dropHeldBack();
    };
    leave.leavingSink = previous;
    const bool ranHere = m_handOver.changeKeyboard(std::move(leave), sink);
    m_output.setCurrent(sink);
    // The table stays until the new keyboard's profile hands its own over.
    if (ranHere)
        m_handOver.offerKeyStateToCurrent();
}

void keyFunctionEngine::endKeyPath()
{
    m_handOver.endKeyPath();
}

// ---- Key table ---------------------------------------------------------------------------

void keyFunctionEngine::loadKeyTable(const keyFunctionTable& table)
{
    // A count, toggle or hold play belongs to a key of the table being
    // replaced; a once play runs to its end.
    if (m_macros.runningBeyondOnce())
        m_macros.stop();
    handOverTable(table);
}

void keyFunctionEngine::updateKeyFunction(int code, const keyFunctionItem& item)
{
    keyFunctionTable table = m_functions.table();
    if (table.set(code, item))
        handOverTable(table);
}

void keyFunctionEngine::handOverTable(const keyFunctionTable& table)
{
    answerSnapshot next = m_functions.beginTable(table);
    // The held keys whose function the new table changes are released first,
    // against that table: handed to the key state's owner before the table
    // is published. The owner answers only from the table whose release it
    // ran last: not from this one before its release, and not from the one
    // before once its release has run. So no key is answered from a table
    // while what another table pressed is still held.
    next.generation = m_handOver.nextGeneration();
    const auto compareWith = std::make_shared<const functionTable>(next.table);
    keyStateHandOver::request release;
    release.run = [this, compareWith](const decodeOutput& out) {
        if (m_functions.releaseChangedHeldKeys(compareWith.get(), out))
            m_output.sendKeyReport(nullptr, out);
    };
    release.releasesTable = next.generation;
    m_handOver.handToOwner(std::move(release));
    m_functions.setAnswers(std::move(next));
    publishAnswers();
}

// ---- Input reports --------------------------------------------------------------------------

void keyFunctionEngine::onHidDataArrived(const unsigned char* data, int length, bool answered)
{
    if (!data || m_handOver.keyPathEnded())
        return;
    if (answered) {
        m_decoder.followAnswered(data, length);
        return;
    }
    const bool keyState = data[1] == hidReport::CmdKeyboard || data[1] == hidReport::CmdConsumer;
    if (keyState) {
        m_handOver.takeDelivered(data, length);
        return;
    }
    // No key state is touched (the game-mode flag is atomic): the handling
    // of a light-mode list keeps the reading thread out of nothing.
    if (!m_handOver.decoding()) {
        m_handOver.decodeNow(data, length);
        return;
    }
    // A key report that arrived earlier is still being answered (a function
    // of it runs an event loop): an answer of this one must not overtake its
    // answer or those of the key reports waiting behind it. A waiting profile
    // switch needs a light-mode list itself now; only the inquiry that
    // answers the keyboard's keeps its place.
    if (data[1] == hidReport::CmdLightModeList) {
        m_decoder.passOnLightModeList(data);
        m_handOver.deferAnswer([this] { emit sigKeyboardLightModeAnswerDue(); });
    } else if (data[1] == hidReport::CmdSideLightModeList) {
        m_decoder.passOnLightModeList(data);
    } else {
        m_handOver.defer(data, length);
    }
}

bool keyFunctionEngine::answerOnReadingThread(const keyReportSink* source, const unsigned char* report, int length,
                                              keyReportSink& out)
{
    return m_handOver.answerOnReadingThread(source, report, length, out);
}

void keyFunctionEngine::idleOnReadingThread(const keyReportSink* source, keyReportSink& out)
{
    m_handOver.idleOnReadingThread(source, out);
}

bool keyFunctionEngine::owesReadingTurn(const keyReportSink* source) const
{
    return m_handOver.owesReadingTurn(source);
}

void keyFunctionEngine::answererAttached(const keyReportSink* source, bool attached)
{
    m_handOver.answererAttached(source, attached);
}

bool keyFunctionEngine::answer(const unsigned char* report, const decodeOutput& out, guiJob* job)
{
    switch (m_decoder.answer(report, out, job)) {
    case reportDecoder::Answer::Answered:
        ++m_readingThreadAnswers;
        return false;
    case reportDecoder::Answer::ForGuiThread:
        return true;
    case reportDecoder::Answer::Nothing:
        return false;
    }
    return false;
}

void keyFunctionEngine::decode(const unsigned char* data, int length, const decodeOutput& out)
{
    // The switches the decode may need are read before it.
    if (data[1] == hidReport::CmdKeyboard)
        m_functions.readSwitches();
    m_decoder.decode(data, length, out);
}

void keyFunctionEngine::runJob(const guiJob& job)
{
    m_decoder.runJob(job, decodeOutput::kGuiThread);
}

int keyFunctionEngine::answerWithoutGuiFunctions(const guiJob& job, const decodeOutput& out)
{
    return m_decoder.answerWithoutGuiFunctions(job, out);
}

void keyFunctionEngine::followAnswered(const unsigned char* data, int length)
{
    m_decoder.followAnswered(data, length);
}

void keyFunctionEngine::onLightModeList(int command, const hidReport::LightModeList& list, bool answer)
{
    if (command == hidReport::CmdLightModeList)
        emit sigKeyboardLightModeReply(list.modes, list.speedMax, list.brightnessMax, answer);
    else
        emit sigSideLightModeReply(list.modes, list.speedMax, list.brightnessMax);
}
