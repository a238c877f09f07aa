/*
 * Answers the key-function engine from the profile session and an optional profile store, and
 * passes the engine's notices on as signals. The path, index and profile key are read from the
 * session on every call. Key positions come from the grid callback. Macros come back as objects
 * that keep the path and keys of the moment they were bound, and read their events from the store
 * only when asked.
 */
#include "keyEngineHost.h"

#include "profileSession.h"
#include "profileStore.h"

keyEngineHost::keyEngineHost(const ProfileSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

QByteArray keyEngineHost::profileXmlPath() const
{
    return m_session.profileXmlPath();
}

int keyEngineHost::profileIndex() const
{
    return m_session.profileIndex();
}

void keyEngineHost::offerKeyReportToCapturePage(const unsigned char* report, int length)
{
    emit keyReportOffered(report, length);
}

bool keyEngineHost::keyGridPosition(int code, int* row, int* column) const
{
    // Without a grid set, every code reads as not shown.
    return m_grid && m_grid(code, row, column);
}

void keyEngineHost::deviceKeyPressed(int row, int column)
{
    emit keyPressLit(row, column);
}

void keyEngineHost::switchProfile(int profileIndex)
{
    emit profileSwitchRequested(profileIndex);
}

namespace {

// A copy bound into one profile of one file, named when its play starts.
class storeBoundMacro final : public playedMacro
{
public:
    storeBoundMacro(const ProfileStore& store, QByteArray path, QByteArray profileKey, QByteArray macroKey)
        : m_store(store)
        , m_path(std::move(path))
        , m_profileKey(std::move(profileKey))
        , m_macroKey(std::move(macroKey))
    {
    }
    QList<macroEventInfo> events() const override
    {
        // The events are read again on each call, from the file and profile captured when the
        // macro was bound.
        return m_store.readBoundMacro(m_path, m_profileKey, m_macroKey);
    }

private:
    const ProfileStore& m_store;
    const QByteArray m_path;
    const QByteArray m_profileKey;
    const QByteArray m_macroKey;
};

} // namespace

std::shared_ptr<const playedMacro> keyEngineHost::boundMacro(int macroNumber) const
{
    // Null when no store was set or the store has no store object behind it.
    if (!m_store || !m_store->hasStore())
        return nullptr;
    // The macro key is the number as decimal text, for example 7 becomes "7".
    return std::make_shared<storeBoundMacro>(*m_store, m_session.profileXmlPath(), m_session.profileKey(),
                                             QByteArray::number(macroNumber));
}

void keyEngineHost::gameModeSettings(functionSettingInfo* info) const
{
    if (m_store && m_store->hasStore())
        m_store->gameModeSettings(info);
}

unsigned long long keyEngineHost::changeCount() const
{
    // This is ProfileStore's class-wide count, so it answers even when no store was set.
    return ProfileStore::changeCount();
}
