#include "keyFunctionHost.h"

keyFunctionHost::~keyFunctionHost() = default;

bool keyFunctionHost::readGameModeSettings(functionSettingInfo*) const
{
    return false;
}

std::optional<bool> keyFunctionHost::refreshBoundMacro(const QByteArray&, const QByteArray&, const QByteArray&,
                                                       const QByteArray&, const QList<macroEventInfo>&)
{
    return std::nullopt;
}
