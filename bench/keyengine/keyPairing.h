#pragma once
// The key reports the key-answer benchmarks inject and how an answer is told
// apart: report i presses one of twenty letters (even i) or lets it go (odd
// i), and an answer is paired with a report by content, not by count, so a
// report lost or merged on the way does not shift every later pair.

#include "hidReport.h"
#include "hidsim.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace keyPairing {

constexpr int kLetters = 20;

// The letter report i presses (even i), or 0 (odd i: it lets the letter go).
inline uint8_t pressedUsage(int i)
{
    return i % 2 == 0 ? uint8_t(0x04 + (i / 2) % kLetters) : uint8_t(0);
}

// Signed: an answer may be written from another thread a moment before the
// read's own time stamp has been taken.
inline double microsecondsBetween(uint64_t fromNs, uint64_t toNs)
{
    return double(int64_t(toNs - fromNs)) / 1000.0;
}

// The usage an answer to the press of `usage` carries; a benchmark whose
// keys are remapped passes its own.
using AnswerUsage = std::function<uint8_t(uint8_t usage)>;

inline bool answerCarries(const hidsim::Report& answer, uint8_t usage)
{
    const auto keys = answer.begin() + hidReport::kPayloadOffset + 2;
    return std::find(keys, keys + 6, usage) != keys + 6;
}

// Pairs a written answer with the first report from `next` on that it can
// answer: a press answer carries the usage of its press, a release answer
// (no usage) belongs to a release; neither comes before its report was
// readable. Further than the keyboard's and the transport's queues together
// hold, nothing is searched. -1 when nothing pairs.
inline long pairedReport(const hidsim::Written& answer, const std::vector<uint64_t>& readableAt, size_t next,
                         const AnswerUsage& answerUsage)
{
    constexpr size_t kSearch = 64 + 256 + 2 * kLetters;
    const auto keys = answer.data.begin() + hidReport::kPayloadOffset + 2;
    const bool release = std::all_of(keys, keys + 6, [](uint8_t b) { return b == 0; });
    for (size_t j = next; j < readableAt.size() && j < next + kSearch; ++j) {
        if (readableAt[j] > answer.timeNs)
            break;
        const uint8_t usage = pressedUsage(int(j));
        if (release ? usage == 0 : usage != 0 && answerCarries(answer.data, answerUsage(usage)))
            return long(j);
    }
    return -1;
}

// Pairs the key answers among `written`, in order, with the reports they
// answer and calls paired(answer, report index) for each pair. Returns how
// many paired.
template <typename Paired>
size_t pairAnswers(const std::vector<hidsim::Written>& written, const std::vector<uint64_t>& readableAt,
                   const AnswerUsage& answerUsage, Paired&& paired)
{
    size_t next = 0;
    size_t count = 0;
    for (const hidsim::Written& w : written) {
        if (w.data[1] != hidReport::CmdKeyboard)
            continue;
        const long j = pairedReport(w, readableAt, next, answerUsage);
        if (j < 0)
            continue;
        ++count;
        next = size_t(j) + 1;
        paired(w, size_t(j));
    }
    return count;
}

} // namespace keyPairing
