#pragma once
// One analysed chunk of sound: for each frequency bin its frequency, its
// amplitude scaled to 0-1 and whether the unscaled amplitude went past 1.
// Registered as a meta type so it can travel in queued signals.

#include <QMetaType>

#include <vector>

class FrequencySpectrum
{
public:
    struct Element {
        double frequency = 0.0;   // hertz
        double amplitude = 0.0;   // 0.0-1.0
        double phase = 0.0;       // never filled
        bool clipped = false;     // the unclamped amplitude exceeded 1.0
    };

    explicit FrequencySpectrum(int numPoints = 0);

    void reset();
    int count() const { return static_cast<int>(m_elements.size()); }
    Element& operator[](int index) { return m_elements[static_cast<size_t>(index)]; }
    const Element& operator[](int index) const { return m_elements[static_cast<size_t>(index)]; }

    std::vector<Element>::iterator begin() { return m_elements.begin(); }
    std::vector<Element>::iterator end() { return m_elements.end(); }
    std::vector<Element>::const_iterator begin() const { return m_elements.begin(); }
    std::vector<Element>::const_iterator end() const { return m_elements.end(); }

private:
    std::vector<Element> m_elements;
};

Q_DECLARE_METATYPE(FrequencySpectrum)
