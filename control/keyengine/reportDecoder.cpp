// The input report decoder; see reportDecoder.h.

#include "reportDecoder.h"

#include "diagnostics.h"
#include "keyFunctionHost.h"

namespace {

using namespace keyEventKind;
constexpr int kFirstKeySlot = 2;
constexpr int kSlotEnd = 8;

// The key-table code of each bit of the Media, Browser and Tools bitmaps.
constexpr int kConsumerCodes[3][8] = {
    {128, 129, 127, 8, 16, 32, 64, 128},
    {1, 2, 4, 8, 16, 32, 64, 128},
    {1, 2, 215, 8, 16, 32, 64, 128},
};

// Lines written for single input reports, which a flood can bring by the thousand.
constexpr auto& trace = diagnostics::reportTrace;

// Only key slots are searched, not the modifier byte, and an empty slot (0) is searched like any
// other value.
bool slotsHold(const KeyboardReport& report, unsigned char usage)
{
    for (int slot = kFirstKeySlot; slot < kSlotEnd; ++slot) {
        if (report[size_t(slot)] == usage)
            return true;
    }
    return false;
}

// Calls fn(usage, pressed) for every key change from `old` to `now`: all
// presses come before all releases, and a key that only moved to another
// slot is neither.
template <typename Fn>
void forEachKeyChange(const KeyboardReport& old, const KeyboardReport& now, Fn&& fn)
{
    // What `to` holds that `from` does not, modifiers first, told as `pressed`.
    const auto added = [&fn](const KeyboardReport& from, const KeyboardReport& to, int pressed) {
        for (int bit = 0; bit < 8; ++bit) {
            // Bits set in `to` and clear in `from`: for presses that is newly set modifiers, for
            // releases those cleared.
            if ((to[0] & ~from[0]) & (1 << bit))
                fn(keyUsage::kModifierFirst + bit, pressed);
        }
        for (int slot = kFirstKeySlot; slot < kSlotEnd; ++slot) {
            const unsigned char usage = to[size_t(slot)];
            // Empty slots are skipped. Example: old slots 4,5 and new slots 5,6 give a press of 6
            // and then a release of 4; usage 5 only moved, so it raises neither.
            if (usage != 0 && !slotsHold(from, usage))
                fn(usage, pressed);
        }
    };
    // Swapping the reports for the second call turns "added" into "removed", which is why every
    // press is told before any release.
    added(old, now, 1);
    added(now, old, 0);
}

// The same for one bitmap of the consumer report: fn(key code, pressed).
template <typename Fn>
void forEachConsumerChange(size_t group, unsigned char last, unsigned char now, Fn&& fn)
{
    for (int bit = 0; bit < 8; ++bit) {
        // Within one bitmap presses come first. Example: last 0x01 and now 0x02 give a press of
        // the bit-1 code, then a release of the bit-0 code.
        if ((now & ~last) & (1 << bit))
            fn(kConsumerCodes[group][bit], 1);
    }
    for (int bit = 0; bit < 8; ++bit) {
        if ((last & ~now) & (1 << bit))
            fn(kConsumerCodes[group][bit], 0);
    }
}

KeyboardReport keyStateOf(const unsigned char* report)
{
    KeyboardReport state;
    // Eight bytes are copied from the payload offset, so the report must hold at least that many
    // bytes past it; the length is not checked here.
    std::memcpy(state.data(), report + hidReport::kPayloadOffset, state.size());
    return state;
}

} // namespace

// The host may be null: capture is skipped then, as the checks on m_host show.
reportDecoder::reportDecoder(keyFunctionHost* host, keyFunctions& functions, outputReports& output)
    : m_host(host)
    , m_functions(functions)
    , m_output(output)
{
}

void reportDecoder::forget()
{
    // The next keyboard's first report (the same keyboard's, back after a
    // replug) is all presses: keys held through the change are answered anew.
    m_lastInputKeyReport = KeyboardReport{};
    // Clearing the assigned masks as well means no consumer bit stays withheld from the new
    // keyboard. The lit state is reset separately, by forgetLit.
    for (consumerGroup& group : m_consumerGroups) {
        group.lastBits = 0;
        group.assignedMask = 0;
    }
}

void reportDecoder::forgetLit()
{
    m_litKeyReport = KeyboardReport{};
    m_litConsumerBits = {};
}

keyStep reportDecoder::take(int kind, int group, int code, int pressed, const answerSnapshot& answers)
{
    keyStep step = m_functions.takeStep(kind, group, code, pressed, answers);
    // A consumer key with a function sets its bit on the press and clears it on the release, so
    // its bitmap bit is kept from the computer while it is held; a release without a function
    // clears the bit too.
    if (kind == KindConsumer && step.function.operateType != OperateNone)
        updateAssignedMask(group, code, pressed);
    else if (kind == KindConsumer && !pressed)
        // A bit left withheld would keep the key from the computer for good.
        updateAssignedMask(group, code, 0);
    return step;
}

void reportDecoder::updateAssignedMask(int group, int code, int pressed)
{
    // `group - 1` indexes m_consumerGroups and kConsumerCodes, matching the `g + 1` the decoders
    // pass; any other group is ignored.
    if (group < GroupMedia || group > GroupTools)
        return;
    consumerGroup& info = m_consumerGroups[size_t(group - 1)];
    // If a code appears at more than one bit of a row, only the first such bit is set or cleared.
    for (int bit = 0; bit < 8; ++bit) {
        if (kConsumerCodes[group - 1][bit] != code)
            continue;
        if (pressed)
            info.assignedMask |= 1 << bit;
        else
            info.assignedMask &= ~(1 << bit);
        return;
    }
}

std::array<unsigned char, 3> reportDecoder::withheldConsumer(const unsigned char* data) const
{
    std::array<unsigned char, 3> bits{};
    for (size_t g = 0; g < m_consumerGroups.size(); ++g)
        bits[g] = static_cast<unsigned char>(data[hidReport::kPayloadOffset + g] & ~m_consumerGroups[g].assignedMask);
    return bits;
}

void reportDecoder::takeHandShake(const unsigned char* data)
{
    // Nothing to send; the key reports after it see its game mode.
    if (const std::optional<bool> gameMode = hidReport::handShakeGameMode(data))
        m_functions.setGameMode(*gameMode);
}

// ---- The reading thread's answer ---------------------------------------------------------

reportDecoder::Answer reportDecoder::answer(const unsigned char* report, const decodeOutput& out, guiJob* job)
{
    // The reading thread's answer needs `out.answers` set, because it is read without a check.
    const answerSnapshot& answers = *out.answers;
    if (report[1] == hidReport::CmdHandShake) {
        takeHandShake(report);
        return Answer::Nothing;
    }
    const bool switchesUnknown = m_functions.switchesUnknown(answers);
    unsigned char userBefore = 0;
    // When the switches are unknown, the modifiers of the held keys are taken before any step, so
    // mayReadSwitches can compare them with the modifiers after the steps.
    if (switchesUnknown) {
        // Read on the GUI thread, off the path of this answer; only an answer
        // that may read them goes there.
        m_functions.refreshSwitchesLater();
        userBefore = m_functions.outputOfHeldKeys().modifiers;
    }

    // The job is filled in either way; when the answer goes to the GUI thread, these steps are
    // already taken and only need running.
    job->command = report[1];
    job->source = out.source;
    auto step = [&](int kind, int group, int code, int pressed) {
        // Codes outside 0 to 255 are dropped before they are taken, as executeKeyFunction does on
        // the GUI thread.
        if (code >= 0 && code < keyUsage::kCodes)
            job->steps.push_back(take(kind, group, code, pressed, answers));
    };
    if (report[1] == hidReport::CmdKeyboard) {
        const KeyboardReport now = keyStateOf(report);
        forEachKeyChange(m_lastInputKeyReport, now,
                         [&](int code, int pressed) { step(KindKey, GroupNone, code, pressed); });
        // The last input is updated here even when the job goes to the GUI thread, because the job
        // carries the steps and is not diffed again.
        m_lastInputKeyReport = now;
    } else {
        for (size_t g = 0; g < m_consumerGroups.size(); ++g) {
            consumerGroup& group = m_consumerGroups[g];
            const unsigned char now = report[hidReport::kPayloadOffset + g];
            forEachConsumerChange(g, group.lastBits, now,
                                  [&](int code, int pressed) { step(KindConsumer, int(g) + 1, code, pressed); });
            group.lastBits = now;
        }
        // The consumer bytes are masked after this report's steps were taken, so a bit assigned by
        // a press here is already withheld.
        job->consumer = withheldConsumer(report);
    }
    // Only a key report's answer goes through the game-mode filter.
    bool onGuiThread = switchesUnknown && job->command == hidReport::CmdKeyboard
                       && m_functions.mayReadSwitches(job->steps, userBefore,
                                                      m_functions.outputOfHeldKeys().modifiers);
    for (const keyStep& s : job->steps)
        onGuiThread = onGuiThread || keyFunctions::needsGuiJob(s);
    if (onGuiThread)
        return Answer::ForGuiThread;
    // Nothing left by then needs the GUI thread, so running the job with GUI functions allowed
    // runs every step here.
    runJob(*job, out);
    return Answer::Answered;
}

void reportDecoder::runJob(const guiJob& job, const decodeOutput& out)
{
    runSteps(job, out, true);
}

int reportDecoder::answerWithoutGuiFunctions(const guiJob& job, const decodeOutput& out)
{
    return runSteps(job, out, false);
}

int reportDecoder::runSteps(const guiJob& job, const decodeOutput& out, bool guiFunctions)
{
    // Steps needing the GUI thread are counted, not run, when GUI functions are off, and the count
    // is returned; the report goes out either way.
    int leftOut = 0;
    for (const keyStep& step : job.steps) {
        if (!guiFunctions && keyFunctions::needsGuiJob(step))
            ++leftOut;
        else
            m_functions.runStep(step, out);
    }
    if (job.command == hidReport::CmdKeyboard) {
        // The game-mode filter runs after every step and before the send, so the key report that
        // goes out has been filtered.
        if (m_functions.gameModeOn())
            m_functions.applyGameModeFilter(out);
        m_output.sendKeyReport(nullptr, out);
    } else {
        m_output.sendConsumerBits(job.consumer, out);
    }
    return leftOut;
}

// ---- The GUI thread's decode ------------------------------------------------------------

void reportDecoder::followAnswered(const unsigned char* data, int length)
{
    // Lighting follows its own last state (m_litKeyReport and m_litConsumerBits), separate from
    // the state the answers diffed against, so a report answered on the reading thread is lit here
    // only once.
    auto light = [this](int code, int pressed) {
        if (code >= 0 && code < keyUsage::kCodes)
            m_functions.keyPressLight(code, pressed);
    };
    if (data[1] == hidReport::CmdHandShake)
        return;
    if (data[1] == hidReport::CmdKeyboard) {
        if (m_host)
            m_host->offerKeyReportToCapturePage(data, length);
        const KeyboardReport now = keyStateOf(data);
        forEachKeyChange(m_litKeyReport, now, light);
        m_litKeyReport = now;
        return;
    }
    for (size_t g = 0; g < m_consumerGroups.size(); ++g) {
        const unsigned char now = data[hidReport::kPayloadOffset + g];
        forEachConsumerChange(g, m_litConsumerBits[g], now, light);
        m_litConsumerBits[g] = now;
    }
}

void reportDecoder::decode(const unsigned char* data, int length, const decodeOutput& out)
{
    // The command byte picks the decoder; an unknown command is ignored.
    switch (data[1]) {
    case hidReport::CmdHandShake:
        takeHandShake(data);
        break;
    case hidReport::CmdKeyboard:
        decodeKeyReport(data, length, out);
        break;
    case hidReport::CmdLightModeList:
    case hidReport::CmdSideLightModeList:
        decodeLightModeList(data, true);
        break;
    case hidReport::CmdFullKey:
        echoFullKeyReport(data);
        break;
    case hidReport::CmdConsumer:
        decodeConsumerReport(data, out);
        break;
    case hidReport::CmdWriteSerial:
        trace(QStringLiteral("-------------------------- *** 0x16 write Successful *** -----------------------"));
        break;
    default:
        break;
    }
}

void reportDecoder::executeKeyFunction(int kind, int group, int code, int pressed, const decodeOutput& out)
{
    // An out-of-range code is neither lit nor run.
    if (code < 0 || code >= keyUsage::kCodes)
        return;
    // A report answered on the reading thread is lit by its follow-up.
    if (!out.followsUp())
        m_functions.keyPressLight(code, pressed);
    // Each change is taken and run as soon as it is found, so a press runs before the releases of
    // the same report.
    m_functions.runStep(take(kind, group, code, pressed, m_functions.answersFor(out)), out);
}

void reportDecoder::decodeKeyReport(const unsigned char* data, int length, const decodeOutput& out)
{
    // A report answered on the reading thread has had key capture and lighting.
    if (m_host && !out.followsUp())
        m_host->offerKeyReportToCapturePage(data, length);

    const KeyboardReport now = keyStateOf(data);
    // `old` is copied before the loop, so every change is diffed against the state before this
    // report.
    const KeyboardReport old = m_lastInputKeyReport;
    forEachKeyChange(old, now, [this, &out](int usage, int pressed) {
        executeKeyFunction(KindKey, GroupNone, usage, pressed, out);
    });
    m_lastInputKeyReport = now;
    // The lit state moves on only when this decode lit the keys; otherwise followAnswered does it.
    if (!out.followsUp())
        m_litKeyReport = now;

    if (m_functions.gameModeOn())
        m_functions.applyGameModeFilter(out);
    m_output.sendKeyReport(nullptr, out);
}

void reportDecoder::decodeConsumerReport(const unsigned char* data, const decodeOutput& out)
{
    // The groups run in the order of m_consumerGroups, with each group's presses before its
    // releases.
    for (size_t g = 0; g < m_consumerGroups.size(); ++g) {
        consumerGroup& group = m_consumerGroups[g];
        const unsigned char now = data[hidReport::kPayloadOffset + g];
        forEachConsumerChange(g, group.lastBits, now, [this, g, &out](int code, int pressed) {
            executeKeyFunction(KindConsumer, int(g) + 1, code, pressed, out);
        });
        group.lastBits = now;
        if (!out.followsUp())
            m_litConsumerBits[g] = now;
    }
    // The check keeps the trace string from being built when tracing is off.
    if (diagnostics::reportTraceEnabled()) {
        trace(QStringLiteral("------------------------- [Media] TemporaryNum:%1 [Browser]TemporaryNum:%2 "
                             "[Tools] TemporaryNum:%3")
                  .arg(m_consumerGroups[0].assignedMask)
                  .arg(m_consumerGroups[1].assignedMask)
                  .arg(m_consumerGroups[2].assignedMask));
    }
    // The bits are masked after every function of this report has run, so a bit assigned in this
    // report is already withheld in its own send.
    m_output.sendConsumerBits(withheldConsumer(data), out);
}

void reportDecoder::passOnLightModeList(const unsigned char* data)
{
    // The same parse as a decoded list, with `answer` false passed on to the reply.
    decodeLightModeList(data, false);
}

void reportDecoder::decodeLightModeList(const unsigned char* data, bool answer)
{
    trace(QStringLiteral("---------- *** Recvive [Light Mode Info] Successful *** ---------- "));
    const hidReport::LightModeList list = hidReport::parseLightModeList(data);
    if (diagnostics::reportTraceEnabled()) {
        for (int mode : list.modes) {
            trace(QStringLiteral("---------- *** Recvive [Light Mode Info]  *** ---------->>>>>>>>>>>>>> lightModeType:")
                  + QString::number(mode));
        }
    }
    // The reply callback is optional; without it the list is only traced.
    if (m_lightModeReply)
        m_lightModeReply(data[1], list, answer);
}

void reportDecoder::echoFullKeyReport(const unsigned char* data)
{
    // The echo goes with the default output, so it is queued on the current keyboard; with none,
    // nothing is logged.
    switch (m_output.queue(hidReport::fullKeyEcho(data))) {
    case outputReports::QueueResult::Refused:
        trace(QStringLiteral("USB serial port [Write Key] Failed ..."));
        break;
    case outputReports::QueueResult::Queued:
        trace(QStringLiteral("USB serial port [Write Full Key] Successful ..."));
        break;
    case outputReports::QueueResult::NoKeyboard:
        break;
    }
}
