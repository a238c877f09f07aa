#include "DMacroPage.h"

DMacroPage::DMacroPage(QWidget* parent)
    : QWidget(parent)
{
}

DMacroPage::~DMacroPage() = default;

void DMacroPage::setMacroFile(const char* macroXmlPath, xmlInterface* xml)
{
    m_macroXmlPath = QByteArray(macroXmlPath);
    m_xmlInterface = xml;
}

void DMacroPage::loadKeyboardInfo()
{
}

void DMacroPage::reloadMacroList()
{
}

bool DMacroPage::isRecording() const
{
    return m_recording;
}

void DMacroPage::toggleRecording()
{
    m_recording = !m_recording;
}

void DMacroPage::retranslate()
{
}
