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

std::optional<bool> keyEngineHost::refreshBoundMacro(const QByteArray& profileXmlPath, const QByteArray& profileKey,
                                                     const QByteArray& index, const QByteArray& name,
                                                     const QList<macroEventInfo>& events)
{
    // Only the store's own file: a profile file of another keyboard is not its to write.
    if (!m_store || !m_store->hasStore() || profileXmlPath.isEmpty() || profileXmlPath != m_session.profileXmlPath())
        return std::nullopt;
    return m_store->refreshBoundMacro(profileKey, index, name, events);
}

bool keyEngineHost::readGameModeSettings(functionSettingInfo* info) const
{
    if (!m_store || !m_store->hasStore())
        return false;
    m_store->gameModeSettings(info);
    return true;
}
