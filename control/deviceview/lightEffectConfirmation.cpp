/*
 * Pairs the send's outcome with the notice's request in either order: the first call stores its
 * part, the second returns the outcome and resets.
 */
#include "lightEffectConfirmation.h"

std::optional<bool> LightEffectConfirmation::sent(bool done)
{
    if (!m_asked) {
        m_sent = done;
        return std::nullopt;
    }
    m_asked = false;
    return done;
}

std::optional<bool> LightEffectConfirmation::asked()
{
    if (!m_sent) {
        m_asked = true;
        return std::nullopt;
    }
    const bool done = *m_sent;
    m_sent.reset();
    return done;
}
