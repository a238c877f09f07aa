#pragma once

#include <optional>

// The notice of the effect editor's OK: OK sends the effect and asks for the
// notice as two signals, and the notice must say how that send went whichever
// of the two arrives first.
class LightEffectConfirmation
{
public:
    // The OK's send went (done) or did not; returns the notice's outcome
    // once the notice was asked for too.
    std::optional<bool> sent(bool done);
    // The notice is asked for; returns its outcome once the send is known.
    std::optional<bool> asked();

private:
    std::optional<bool> m_sent;
    bool m_asked = false;
};
