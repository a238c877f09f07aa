#include "deviceSide.h"

#include "DDataManager.h"
#include "xmlInterface.h"

namespace {

QByteArray macroLibraryPath()
{
    return (DDataManager::instance()->userConfigDir() + QStringLiteral("/quorixMacro.xml")).toLocal8Bit();
}

} // namespace

DeviceSide::DeviceSide(std::unique_ptr<LoaderClock> loaderClock)
    : m_macroXmlPath(macroLibraryPath())
    , m_store(openProgramStore(m_macroXmlPath))
    , m_macroLibrary(m_macroXmlPath)
    , m_controller(std::move(loaderClock))
{
    m_controller.setStores(m_macroXmlPath, ProgramStore{m_store.get()});
}

DeviceSide::~DeviceSide()
{
    shutDown();
}
