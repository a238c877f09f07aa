/*
 * Writes the daily log through a C stdio stream. openLogFile closes any earlier file, turns
 * logging off and reopens only when enabled; writeLine stamps the text and writeText passes it
 * unchanged, both handing whole bytes to append, which writes and flushes. m_enable and m_file
 * together gate every write, so calls before a successful open, or after a failed one, do nothing.
 */
#include "LogCollectClass.h"

#include <QByteArray>
#include <QFile>

namespace {

// Year, month and day without leading zeros, joined by `sep`.
QByteArray dayText(const QDate& day, char sep)
{
    // For 2020-01-05 and '-' this gives "2020-1-5".
    return QByteArray::number(day.year()) + sep + QByteArray::number(day.month()) + sep
        + QByteArray::number(day.day());
}

} // namespace

LogCollectClass::LogCollectClass(QObject* parent)
    : QObject(parent)
{
}

LogCollectClass::~LogCollectClass()
{
    closeFile();
}

QString LogCollectClass::fileNameFor(const QDate& day)
{
    return QString::fromLatin1(dayText(day, '-')) + QStringLiteral("_Log.txt");
}

int LogCollectClass::openLogFile(const char* folder, bool enable)
{
    return openLogFile(folder, enable, QDate::currentDate());
}

int LogCollectClass::openLogFile(const char* folder, bool enable, const QDate& day)
{
    closeFile();
    // Off before the enable test, so a disabled or failed reopen leaves logging off.
    m_enable = false;
    if (!enable)
        return 0;

    // Folder "/d/LogCollect" on 2020-01-05 gives "/d/LogCollect/2020-1-5_Log.txt".
    const QString path = QFile::decodeName(folder) + QLatin1Char('/') + fileNameFor(day);
    // "e": the file must not leak into the programs that key functions launch.
    m_file = std::fopen(QFile::encodeName(path).constData(), "ab+e");
    if (!m_file) {
        std::fputs("The file can not be opened.\n", stdout);
        std::fflush(stdout);
        return kOpenFailed;
    }
    m_enable = true;
    return 0;
}

void LogCollectClass::writeLine(const char* text)
{
    writeLine(text, QDateTime::currentDateTime());
}

void LogCollectClass::writeLine(const char* text, const QDateTime& at)
{
    if (!m_enable || !m_file)
        return;
    // The line comes out as "2020-1-5 09:03:07__text" and a line feed.
    QByteArray line = dayText(at.date(), '-');
    line += ' ';
    line += at.time().toString(QStringLiteral("hh:mm:ss")).toLatin1();
    line += "__";
    line += text;
    line += '\n';
    append(line);
}

void LogCollectClass::writeText(const char* text)
{
    if (!m_enable || !m_file)
        return;
    append(QByteArray(text));
}

void LogCollectClass::append(const QByteArray& bytes)
{
    // One write per line, so lines written from two threads never interleave.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_file);
    std::fflush(m_file);
}

void LogCollectClass::closeFile()
{
    if (m_file) {
        std::fclose(m_file);
        // Cleared so the destructor's second close and later writes see no stream.
        m_file = nullptr;
    }
}
