#include "readingThreadRules.h"

#include <algorithm>
#include <cstring>

namespace {

hidReport::Frame frameOf(const unsigned char* report)
{
    hidReport::Frame frame;
    std::memcpy(frame.data(), report, frame.size());
    return frame;
}

} // namespace

bool readingThreadRules::mayAnswer(const unsigned char* report)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_left.empty() && m_guiDecodes == 0)
        return true;
    m_left.push_back(frameOf(report));
    return false;
}

void readingThreadRules::leave(const unsigned char* report)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_left.push_back(frameOf(report));
}

void readingThreadRules::beginGuiDecode()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_guiDecodes;
}

void readingThreadRules::endGuiDecode()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_guiDecodes = std::max(0, m_guiDecodes - 1);
}

void readingThreadRules::acknowledge(const unsigned char* report)
{
    const hidReport::Frame frame = frameOf(report);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Reports reach the GUI thread in the order they were read, so the one
    // decoded is the oldest left, unless older ones were lost on the way.
    // One that was never left (it came while no answerer was asked) matches
    // nothing and releases nothing.
    const auto found = std::find(m_left.begin(), m_left.end(), frame);
    if (found != m_left.end())
        m_left.erase(m_left.begin(), found + 1);
}

void readingThreadRules::forget()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_left.clear();
}

size_t readingThreadRules::waiting() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_left.size();
}
