#pragma once
// Short pauses on the monotonic clock. A pause resumes after a signal handler
// interrupted it, so it never ends early.

namespace timing {

// Blocks the calling thread for at least `microseconds` (nothing for 0 or less).
void pauseMicroseconds(long microseconds);

} // namespace timing
