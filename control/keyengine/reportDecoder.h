#pragma once
// The input report decoder: turns each input report of the current keyboard
// into key changes against the previous one (keys, the three consumer
// bitmaps), runs their functions and answers with the output report, and
// handles the replies that are no key state (the hand-shake's game mode, the
// light-mode lists, the full-key report's echo).
//
// The previous input state and the consumer bits withheld while their key's
// function runs are the key state's owner's (see keyStateHandOver.h): the
// reading thread answers from them, or the GUI thread decodes.

#include "hidReport.h"
#include "keyFunctions.h"
#include "outputReports.h"

#include <QList>

#include <array>
#include <cstring>
#include <functional>

class keyFunctionHost;

// The functions of one report that run on the GUI thread, in order, with the
// report's answer; later answers wait for it.
struct guiJob {
    int command = 0;
    const keyReportSink* source = nullptr;
    keySteps steps;
    std::array<unsigned char, 3> consumer{};
};

class reportDecoder
{
public:
    reportDecoder(keyFunctionHost* host, keyFunctions& functions, outputReports& output);

    // A keyboard or side light-mode list, and whether it is answered now
    // (false: its answer waits behind the reports before it).
    using lightModeReply = std::function<void(int command, const hidReport::LightModeList& list, bool answer)>;
    void setLightModeReply(lightModeReply reply) { m_lightModeReply = std::move(reply); }

    // ---- The GUI thread ------------------------------------------------------
    // One report decoded and answered.
    void decode(const unsigned char* data, int length, const decodeOutput& out);
    // One key change: lit, then its function run.
    void executeKeyFunction(int kind, int group, int code, int pressed, const decodeOutput& out);
    // A light-mode list that arrives while a decode waits: passed on now, its
    // answer later.
    void passOnLightModeList(const unsigned char* data);
    void echoFullKeyReport(const unsigned char* data);
    // Key capture and key-press lighting of a report answered elsewhere.
    void followAnswered(const unsigned char* data, int length);
    // Another keyboard is current: key-press lighting starts from nothing.
    void forgetLit();

    // ---- The key state's owner ------------------------------------------------
    // The reading thread's answer of a key, consumer or hand-shake report: the
    // steps taken and run now, or, when a function the GUI thread runs comes
    // first (or game mode's switches are not known), put in `job` for it.
    enum class Answer { Nothing, Answered, ForGuiThread };
    Answer answer(const unsigned char* report, const decodeOutput& out, guiJob* job);
    // A job's functions in order, then its report's answer.
    void runJob(const guiJob& job, const decodeOutput& out);
    // The job's answer once the GUI thread runs no more functions (the quit):
    // the functions that need it are left out, the rest run as in runJob().
    // Returns how many were left out.
    int answerWithoutGuiFunctions(const guiJob& job, const decodeOutput& out);
    // The previous input state, as if no key had been down.
    void forget();

private:
    struct consumerGroup {
        unsigned char lastBits = 0;   // the bitmap of the previous input report
        int assignedMask = 0;         // held bits whose key has a function of its own
    };
    void decodeKeyReport(const unsigned char* data, int length, const decodeOutput& out);
    void decodeConsumerReport(const unsigned char* data, const decodeOutput& out);
    void decodeLightModeList(const unsigned char* data, bool answer);
    void takeHandShake(const unsigned char* data);
    // A consumer key whose function runs is withheld while it is held.
    void updateAssignedMask(int group, int code, int pressed);
    std::array<unsigned char, 3> withheldConsumer(const unsigned char* data) const;
    keyStep take(int kind, int group, int code, int pressed, const answerSnapshot& answers);
    int runSteps(const guiJob& job, const decodeOutput& out, bool guiFunctions);

    keyFunctionHost* m_host = nullptr;
    keyFunctions& m_functions;
    outputReports& m_output;
    lightModeReply m_lightModeReply;

    KeyboardReport m_lastInputKeyReport{};
    std::array<consumerGroup, 3> m_consumerGroups{};
    // The key state key-press lighting last saw (GUI thread); answered reports
    // are lit by their difference to it.
    KeyboardReport m_litKeyReport{};
    std::array<unsigned char, 3> m_litConsumerBits{};
};
