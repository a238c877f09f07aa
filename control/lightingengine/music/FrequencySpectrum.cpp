// One analysed chunk of sound, handed from the analyser to the lighting engine.

#include "FrequencySpectrum.h"

FrequencySpectrum::FrequencySpectrum(int numPoints)
    : m_elements(static_cast<size_t>(numPoints > 0 ? numPoints : 0))
{
}

void FrequencySpectrum::reset()
{
    for (Element& e : m_elements)
        e = Element();
}
