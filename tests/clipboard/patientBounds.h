#pragma once
// The bounds the clipboard tests read with. Their owners answer and send at
// once, but a loaded test machine may run them later than the program's
// bounds allow; timing goals are the benchmark's (bench_clipboard).

#include "clipboardSnapshot.h"

namespace clipboardtest {

inline clipboardSnapshot::bounds patient()
{
    clipboardSnapshot::bounds within;
    within.answerMs = 5000;
    within.replyMs = 2500;
    within.idleMs = 500;
    within.transferMs = 30000;
    return within;
}

} // namespace clipboardtest
